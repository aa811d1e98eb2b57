// Asks the network for the time once per wake-up, from the Date header of an ordinary web
// request to one of two hosts (settings "timeHostPrimary" and "timeHostFallback"), and hands it
// to the server clock. Without an answer the server clock keeps the device's UTC time.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/singleton.h"
#include "platform/date_time.h"
#include "platform/routine.h"

class TimeManager : public SingletonMono<TimeManager> {
public:
    engine::DateTime currentTime;  // UTC, valid when `check`
    bool check = false;
    engine::RoutineHandle startTime;

    void Awake() override;
    // Starts the request; on success logs "Current time " and the time.
    void UpdateTime();
    // The request: primary host, the fallback on an HTTP error, then the Date header. Calls
    // `callBack(true)` once the time is stored, `callBack(false)` when there is none.
    engine::Routine GetTime(std::function<void(bool)> callBack);

    // A server date outside these years is refused (logged) and the device clock stands: none
    // can come before this version of the game was made, and one past the end is a broken host.
    static constexpr int EARLIEST_YEAR = 2026;
    static constexpr int LATEST_YEAR = 2100;
    static bool Plausible(engine::DateTime utc);

    // Reads an HTTP date exactly as "ddd, dd MMM yyyy HH:mm:ss 'GMT'" (English names) as UTC;
    // nullopt for anything else, a weekday that does not match the date included.
    static std::optional<engine::DateTime> ParseHttpDate(std::string_view text);
};
