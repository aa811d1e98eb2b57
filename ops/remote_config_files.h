// Remote configuration as served: one JSON file per app version in a folder ("1.7.1.json",
// with "default.json" for versions that have none). A key holds a value for everyone, or a
// value with the share of installs that get it:
//
//   {"test_segment_id": {"value": "1711", "rollout": 0.25}, "welcome_text": "hello"}
//
// An install's place in a key's rollout comes from a hash of the key and its install id, so it
// stays the same from fetch to fetch and differs from key to key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ops {

struct ServedConfig {
    std::string body;  // one JSON object of key -> text
    std::string etag;  // quoted, strong
};

// True when `install` falls inside a rollout share in [0, 1] of `key`.
bool InRollout(const std::string& key, const std::string& install, double share);

// The configuration of `appVersion` for `install` (empty when unknown: then only keys rolled
// out to everyone). nullopt with `status` 400 for a version that is not a plain version text,
// 404 when neither its file nor "default.json" exists, 500 when the file is not valid.
std::optional<ServedConfig> ConfigFor(const std::filesystem::path& folder,
                                      const std::string& appVersion, const std::string& install,
                                      int& status, std::string& error);

// Whether an If-None-Match header names this ETag (or is "*").
bool EtagMatches(const std::string& ifNoneMatch, const std::string& etag);

}  // namespace ops
