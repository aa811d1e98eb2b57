// The game's settings: the shipped config/settings.json, the player's own settings file over
// it, then a --settings file, then environment variables over all (key "appVersion" is read from WH_APP_VERSION). Values are strings or
// numbers; no key or identifier lives in code, and values are never logged.
#pragma once

#include <filesystem>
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

// The environment variable that overrides a key: "timeHostPrimary" -> "WH_TIME_HOST_PRIMARY".
std::string EnvironmentName(std::string_view key);

}  // namespace engine::Settings
