#include "platform/settings.h"

#include <cctype>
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
}  // namespace

std::filesystem::path DefaultFile() { return DataRoot::ShippedSettingsFile(); }

bool LoadFile(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        Debug::LogError("settings: cannot read " + file.string());
        return false;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Debug::LogError("settings: " + file.string() + " is not a JSON object");
        return false;
    }
    std::lock_guard lock(gMutex);
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it->is_string()) Values()[it.key()] = it->get<std::string>();
        else if (it->is_number() || it->is_boolean()) Values()[it.key()] = it->dump();
        else Debug::LogWarning("settings: " + file.string() + ": '" + it.key() + "' is not a plain value");
    }
    return true;
}

void Set(std::string_view key, std::string value) {
    std::lock_guard lock(gMutex);
    Values()[std::string(key)] = std::move(value);
}

void Clear() {
    std::lock_guard lock(gMutex);
    Values().clear();
}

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

int GetInt(std::string_view key, int fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    return end && *end == '\0' && !v->empty() ? int(n) : fallback;
}

}  // namespace engine::Settings
