// The game's settings: the shipped config/settings.json, the player's own settings file over
// it, then a --settings file, then environment variables over all (key "appVersion" is read from WH_APP_VERSION). Values are strings or
// numbers; no key or identifier lives in code, and values are never logged, except a number
// or version found malformed (a warning names it).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Settings {

// Loads a JSON object of settings over the current ones. False (logged) when unreadable.
bool LoadFile(const std::filesystem::path& file);
// The settings file shipped with the game, under the data root.
std::filesystem::path DefaultFile();
void Set(std::string_view key, std::string value);
void Clear();

std::optional<std::string> Find(std::string_view key);
std::string GetString(std::string_view key, std::string_view fallback = "");
int GetInt(std::string_view key, int fallback = 0);

// Checked reads. A value of the wrong kind or out of range, from the environment or a file, is
// warned about once (naming the key and the value) and passed over: the next source's value
// is used when it is good, else the shipped file's, else `fallback`.
// A number from `min` to `max`; JSON true and false read as 1 and 0.
double GetNumber(std::string_view key, double fallback, double min, double max);
// A whole number from `min` to `max` (any whole number in the two-argument GetInt).
int GetInt(std::string_view key, int fallback, int min, int max);
// A text that `valid` takes; `expected` says what was wanted, for the warning.
std::optional<std::string> FindChecked(std::string_view key,
                                       const std::function<bool(const std::string&)>& valid,
                                       std::string_view expected);

// The environment variable that overrides a key: "timeHostPrimary" -> "WH_TIME_HOST_PRIMARY".
std::string EnvironmentName(std::string_view key);

}  // namespace engine::Settings
