/*
 * Reads the machine's clocks: elapsed time comes from the steady clock and calendar time from the
 * system clock, so setting the device's time moves UtcNow() but not RealSeconds().
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
class SystemClock final : public ClockSource {
public:
    double RealSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    DateTime UtcNow() const override {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        return DateTime::FromUnixSeconds(std::chrono::duration<double>(now).count(), DateTimeKind::Utc);
    }
    int64_t UtcOffsetSeconds() const override {
        // Worked out anew on each call, so a daylight saving switch during play shows in the next
        // reading.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_gmtoff;
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
}  // namespace

std::unique_ptr<ClockSource> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace engine
