/*
 * Builds the configuration one install receives. ConfigFor picks the version's file or the
 * default, keeps the keys whose rollout includes the install and flattens their values to text.
 * The ETag is a hash of that finished body, so it changes with the install's rollouts as well as
 * with the file. EtagMatches then tells whether a client already holds that body.
 */
#include "remote_config_files.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ops {

namespace {

// Both rollout places and ETags come from this hash, so changing a constant would move installs in
// and out of running rollouts.
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A version names a file, so it may hold only what a version needs: no separators, no leading
// dot.
bool IsPlainVersion(const std::string& v) {
    if (v.empty() || v.size() > 32 || v[0] == '.') return false;
    for (char c : v)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

// Strings go out without extra quotes; other values become their JSON text, so 5 turns into "5".
std::string AsText(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

bool InRollout(const std::string& key, const std::string& install, double share) {
    if (share >= 1.0) return true;
    if (share <= 0.0 || install.empty()) return false;
    // The hash gives a place from 0 to 9999, and a share of 0.25 admits places 0 to 2499. Raising
    // the share only adds installs; those already in stay in.
    return double(Fnv1a(key + ":" + install) % 10000) < share * 10000.0;
}

std::optional<ServedConfig> ConfigFor(const std::filesystem::path& folder,
                                      const std::string& appVersion, const std::string& install,
                                      int& status, std::string& error) {
    if (!IsPlainVersion(appVersion)) {
        status = 400;
        error = "app_version: a version such as 1.7.1 expected";
        return std::nullopt;
    }
    std::filesystem::path file = folder / (appVersion + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) file = folder / "default.json";
    std::ifstream in(file);
    if (!in) {
        status = 404;
        error = "no configuration for " + appVersion;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON yields a discarded value, which also fails the object test
    // below.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        status = 500;
        error = file.filename().string() + " is not a JSON object";
        return std::nullopt;
    }
    nlohmann::json out = nlohmann::json::object();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_object()) {
            auto value = v.find("value");
            if (value == v.end()) continue;
            double share = 1.0;
            // A missing or non-numeric rollout leaves the share at 1, so everyone gets the value.
            if (auto r = v.find("rollout"); r != v.end() && r->is_number()) share = r->get<double>();
            if (InRollout(it.key(), install, share)) out[it.key()] = AsText(*value);
        } else {
            out[it.key()] = AsText(v);
        }
    }
    ServedConfig c;
    c.body = out.dump();
    char tag[24];
    std::snprintf(tag, sizeof tag, "\"%016llx\"", (unsigned long long)Fnv1a(c.body));
    c.etag = tag;
    status = 200;
    return c;
}

bool EtagMatches(const std::string& ifNoneMatch, const std::string& etag) {
    if (ifNoneMatch.empty()) return false;
    std::stringstream list(ifNoneMatch);
    std::string item;
    while (std::getline(list, item, ',')) {
        size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        if (a == std::string::npos) continue;
        item = item.substr(a, b - a + 1);
        // Weak and strong forms compare alike: W/"ab" matches "ab".
        if (item.rfind("W/", 0) == 0) item = item.substr(2);
        if (item == "*" || item == etag) return true;
    }
    return false;
}

}  // namespace ops
