#include "data/utility_game_clock.h"

#include <optional>

#include "platform/clock.h"
#include "platform/world.h"

namespace UtilityGame {

namespace {
std::optional<engine::DateTime> gServerTime;

const bool kResetsWithEachRun = (engine::World::AddNewRunHook(&ResetServerClockForNewRun), true);

double RealSecondsSinceStart() {
    return engine::World::HasCurrent() ? engine::Time::realtimeSinceStartup() : 0.0;
}

engine::DateTime DeviceUtcNow() {
    if (engine::World::HasCurrent()) return engine::World::Current().clock().UtcNow();
    return engine::MakeSystemClock()->UtcNow();
}
}  // namespace

engine::DateTime CurrentTimeServerTimeZoneZero() {
    if (!gServerTime) {
        // Taken now, so it counts from now: otherwise "now" would run ahead of the device by
        // however long the app had been running before the first read.
        gServerTime = DeviceUtcNow();
        timeGetServerTimeSinceLevelLoad = float(RealSecondsSinceStart());
    }
    return *gServerTime;
}

void SetCurrentTimeServerTimeZoneZero(engine::DateTime value) {
    value.kind = engine::DateTimeKind::Utc;
    gServerTime = value;
}

engine::DateTime CurrentTimeServerNowTimeZoneZero() {
    engine::DateTime base = CurrentTimeServerTimeZoneZero();
    return base.AddSeconds(RealSecondsSinceStart() - double(timeGetServerTimeSinceLevelLoad));
}

void ResetServerClockForNewRun() {
    gServerTime.reset();
    timeGetServerTimeSinceLevelLoad = 0;
}

}  // namespace UtilityGame
