// The server clock: the last time the network gave us (UTC) and the real running time at which
// it came, so that "now" keeps moving between answers. Without an answer it runs on the
// device's UTC time.
#pragma once

#include "platform/date_time.h"

namespace UtilityGame {

// The last server time received (UTC); on first use, the device's UTC time at that moment.
engine::DateTime CurrentTimeServerTimeZoneZero();
void SetCurrentTimeServerTimeZoneZero(engine::DateTime value);

// Real seconds since app start at which CurrentTimeServerTimeZoneZero was taken; 0 at first.
// The first use of the device's time sets it to that moment, so "now" reads the device's time.
inline float timeGetServerTimeSinceLevelLoad = 0;

// CurrentTimeServerTimeZoneZero plus the real seconds since timeGetServerTimeSinceLevelLoad.
engine::DateTime CurrentTimeServerNowTimeZoneZero();

// Forgets the server time: a whole new run of the app. Every new World calls it.
void ResetServerClockForNewRun();

}  // namespace UtilityGame
