// A calendar time kept in the player record as six plain numbers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/date_time.h"

struct TimeInGame {
    int Day = 0;
    int Month = 0;
    int Year = 0;
    int Minutes = 0;
    int Hours = 0;
    int Second = 0;

    TimeInGame() = default;
    explicit TimeInGame(engine::DateTime t)
        : Day(t.Day()),
          Month(t.Month()),
          Year(t.Year()),
          Minutes(t.Minute()),
          Hours(t.Hour()),
          Second(t.Second()) {}

    // The time these fields name (UTC); the device's local now when they name no valid time.
    engine::DateTime DateTime() const;

    void WriteJson(nlohmann::ordered_json& out) const;
    void ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                  const std::string& where);
    bool operator==(const TimeInGame&) const = default;
};
