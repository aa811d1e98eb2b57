// Calendar date-times counted in 100-nanosecond ticks from 0001-01-01 00:00:00, with a kind
// telling whether the value is UTC or the device's local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // nullopt when the fields do not form a valid date and time.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 0 = Sunday
    DateTime Date() const { return {ticks - ticks % kTicksPerDay, kind}; }

    DateTime AddSeconds(double seconds) const;
    // Seconds from `other` to this.
    double SecondsSince(const DateTime& other) const {
        return double(ticks - other.ticks) / kTicksPerSecond;
    }
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;
    // Round trip of ToString(); nullopt on anything else.
    static std::optional<DateTime> Parse(std::string_view text,
                                         DateTimeKind kind = DateTimeKind::Unspecified);
};

}  // namespace engine
