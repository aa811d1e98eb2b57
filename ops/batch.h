// One upload from the game: an install id, the app version and rows of the game's analytics
// store, each with the sequence number (the store's row id) that makes it unique per install.
//
//   {"install": "<32 hex digits>", "app_version": "1.7.1",
//    "events": [{"seq": 7, "time": "2026-01-05T09:00:01.033Z", "kind": "event",
//                "name": "level_start", "params": {"level_id": "01", "level_retry": "00"}},
//               {"seq": 8, "time": "...", "kind": "user_property", "name": "test_segment",
//                "value": "1711"}]}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ops {

struct Row {
    std::string install;
    uint64_t seq = 0;
    std::string day;   // "yyyy-MM-dd", from the time
    std::string time;  // "yyyy-MM-ddTHH:mm:ss.fffZ", when the game made the row
    std::string kind;  // "event", "user_property", "user_id", "screen"
    std::string name;
    std::string value;   // properties, user id, screen class; empty for events
    std::string params;  // events: the parameters as one compact JSON object; else empty
    std::string appVersion;
};

struct Limits {
    size_t maxEvents = 1000;
    size_t maxParams = 64;
    size_t maxText = 1024;  // any name or value
};

// The rows of a batch, or why it is refused (nullopt, with `error` set). Nothing of a refused
// batch is stored.
std::optional<std::vector<Row>> ParseBatch(std::string_view body, const Limits& limits,
                                           std::string& error);

// 32 lowercase hexadecimal digits.
bool IsInstallId(std::string_view id);

}  // namespace ops
