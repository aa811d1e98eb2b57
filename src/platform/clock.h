// The one clock source every time in the game is read from: real seconds since start and the
// device's UTC and local "now". The desktop reads the machine; the headless host simulates it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/date_time.h"

namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Monotonic real seconds since the clock was made.
    virtual double RealSeconds() const = 0;
    virtual DateTime UtcNow() const = 0;
    // Local time minus UTC, in seconds.
    virtual int64_t UtcOffsetSeconds() const = 0;
    DateTime LocalNow() const {
        DateTime t = UtcNow().AddSeconds(double(UtcOffsetSeconds()));
        t.kind = DateTimeKind::Local;
        return t;
    }
};

std::unique_ptr<ClockSource> MakeSystemClock();

// A clock that moves only when told to: the device's "now" advances with the simulated real time.
class SimulatedClock final : public ClockSource {
public:
    explicit SimulatedClock(DateTime utcStart = DefaultStart(), int64_t utcOffsetSeconds = 0)
        : start_(utcStart), offset_(utcOffsetSeconds) {}
    static DateTime DefaultStart() { return *DateTime::FromCivil(2026, 1, 5, 9, 0, 0, DateTimeKind::Utc); }

    void Advance(double seconds) { seconds_ += seconds; }
    void SetUtcNow(DateTime utc) { start_ = utc.AddSeconds(-seconds_); }
    void SetUtcOffset(int64_t seconds) { offset_ = seconds; }

    double RealSeconds() const override { return seconds_; }
    DateTime UtcNow() const override {
        DateTime t = start_.AddSeconds(seconds_);
        t.kind = DateTimeKind::Utc;
        return t;
    }
    int64_t UtcOffsetSeconds() const override { return offset_; }

private:
    DateTime start_;
    int64_t offset_;
    double seconds_ = 0;
};

}  // namespace engine
