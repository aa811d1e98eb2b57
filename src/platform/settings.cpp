/*
 * Keeps settings as text in one process-wide map and converts them to numbers only when they are
 * read. Loading a file or calling Set overwrites single keys, so the last call wins and other keys
 * survive. Lookups ask the environment first, then the map. Values of the shipped file are also
 * held apart, which lets checked reads step back to them when a later value is bad.
 */
#include "platform/settings.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/data_root.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace engine::Settings {

namespace {
std::mutex gMutex;  // read from worker threads too (HTTP hosts)
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}
// The values of the shipped file alone: what a bad value over them falls back to.
std::map<std::string, std::string, std::less<>>& Shipped() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}
// Bad values already warned about, so a setting read every frame warns once.
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}
}  // namespace

std::filesystem::path DefaultFile() { return DataRoot::ShippedSettingsFile(); }

bool LoadFile(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        Debug::LogError("settings: cannot read " + file.string());
        return false;
    }
    // With exceptions off, a syntax error gives a discarded value, so a bad file returns before
    // any setting changes.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Debug::LogError("settings: " + file.string() + " is not a JSON object");
        return false;
    }
    std::lock_guard lock(gMutex);
    std::error_code ec;
    // Compares the files themselves, not the spelling of their paths; an error counts as not
    // shipped.
    bool shipped = std::filesystem::equivalent(file, DefaultFile(), ec);
    for (auto it = json.begin(); it != json.end(); ++it) {
        std::string value;
        if (it->is_string()) value = it->get<std::string>();
        else if (it->is_number() || it->is_boolean()) value = it->dump();
        // Tests the type, not whether `value` is empty, so a JSON "" is stored and can blank an
        // earlier value.
        if (it->is_string() || it->is_number() || it->is_boolean()) {
            Values()[it.key()] = value;
            if (shipped) Shipped()[it.key()] = value;
        }
        else Debug::LogWarning("settings: " + file.string() + ": '" + it.key() + "' is not a plain value");
    }
    return true;
}

void Set(std::string_view key, std::string value) {
    std::lock_guard lock(gMutex);
    Values()[std::string(key)] = std::move(value);
}

// Also forgets past warnings, so the same bad value warns again; environment variables still
// apply.
void Clear() {
    std::lock_guard lock(gMutex);
    Values().clear();
    Shipped().clear();
    Warned().clear();
}

// Every capital after the first character gets its own underscore and other symbols become one:
// "ui.scaleX" gives WH_UI_SCALE_X, "hostURL" gives WH_HOST_U_R_L.
std::string EnvironmentName(std::string_view key) {
    std::string out = "WH_";
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : '_';
    }
    return out;
}

std::optional<std::string> Find(std::string_view key) {
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
    std::lock_guard lock(gMutex);
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end()) return std::nullopt;
    return it->second;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    auto v = Find(key);
    return v ? *v : std::string(fallback);
}

// Tries environment, merged value, then shipped value. For a whole number from 1 to 10, with "50"
// in the environment, "abc" merged and "3" shipped, it warns twice and returns "3".
std::optional<std::string> FindChecked(std::string_view key,
                                       const std::function<bool(const std::string&)>& valid,
                                       std::string_view expected) {
    auto warn = [&](const std::string& value, const std::string& from) {
        std::lock_guard lock(gMutex);
        // Source and value are part of the entry, so a different bad value for the same key still
        // warns.
        if (!Warned().insert(std::string(key) + '\n' + from + '\n' + value).second) return;
        Debug::LogWarning("settings: " + std::string(key) + " = \"" + value + "\" (" + from +
                          ") is not " + std::string(expected) + "; the default is used");
    };
    std::string envName = EnvironmentName(key);
    if (const char* env = std::getenv(envName.c_str())) {
        if (valid(env)) return std::string(env);
        warn(env, envName);
    }
    std::optional<std::string> file, shipped;
    {
        // The lock ends before `valid` and `warn` run: `warn` takes this same non-recursive mutex.
        std::lock_guard lock(gMutex);
        if (auto it = Values().find(key); it != Values().end()) file = it->second;
        if (auto it = Shipped().find(key); it != Shipped().end()) shipped = it->second;
    }
    if (file) {
        if (valid(*file)) return file;
        warn(*file, "settings");
    }
    // A shipped value equal to the merged one has already failed, so it is not tried again.
    if (shipped && shipped != file && valid(*shipped)) return shipped;
    return std::nullopt;
}

namespace {
std::optional<double> ReadNumber(const std::string& text) {
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "12px" fails, and "1e999" fails as infinite. Empty text
    // needs its own test because there the end pointer does match.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Stream output keeps bounds short in warnings: 0.5 stays "0.5", where std::to_string gives
// "0.500000".
std::string NumberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

double GetNumber(std::string_view key, double fallback, double min, double max) {
    auto text = FindChecked(
        key,
        [&](const std::string& t) {
            auto v = ReadNumber(t);
            return v && *v >= min && *v <= max;
        },
        "a number from " + NumberText(min) + " to " + NumberText(max));
    // Dereferencing is sound because the check above accepted this same text.
    return text ? *ReadNumber(*text) : fallback;
}

int GetInt(std::string_view key, int fallback, int min, int max) {
    auto text = FindChecked(
        key,
        [&](const std::string& t) {
            auto v = ReadNumber(t);
            // Judged by value, not spelling: "1e3" reads as 1000 and "2.5" is refused. The int
            // bounds also keep the later cast in range.
            return v && *v == std::floor(*v) && *v >= min && *v <= max;
        },
        min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max()
            ? std::string("a whole number")
            : "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return text ? int(*ReadNumber(*text)) : fallback;
}

int GetInt(std::string_view key, int fallback) {
    return GetInt(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

}  // namespace engine::Settings
