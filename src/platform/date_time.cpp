/*
 * Converts between tick counts and calendar fields, using the std::chrono calendar for dates and
 * plain remainders for the time of day. FromCivil does the validation, and Parse goes through it
 * as well. The getters work from the ticks on each call, so nothing cached can go stale. The kind
 * is carried along as a label; no conversion between UTC and local time happens here.
 */
#include "platform/date_time.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
using namespace std::chrono;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = 719162;

int64_t DaysFromCivil(int y, int m, int d) {
    return sys_days{year{y} / month{unsigned(m)} / day{unsigned(d)}}.time_since_epoch().count() +
           kEpochDays;
}

year_month_day CivilFromTicks(int64_t ticks) {
    // Needs ticks >= 0, as integer division rounds toward zero rather than down.
    int64_t days = ticks / DateTime::kTicksPerDay - kEpochDays;
    return year_month_day{sys_days{std::chrono::days{days}}};
}
}  // namespace

std::optional<DateTime> DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s,
                                            DateTimeKind kind) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    // The range check above lets through days that the month lacks, such as 2025-02-29; ok()
    // rejects those.
    if (!year_month_day{year{y} / month{unsigned(mo)} / day{unsigned(d)}}.ok()) return std::nullopt;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    int64_t t = DaysFromCivil(y, mo, d) * kTicksPerDay + (int64_t(h) * 3600 + mi * 60 + s) * kTicksPerSecond;
    return DateTime{t, kind};
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    // The cast drops any fraction of a tick, rounding toward zero.
    return {kEpochDays * kTicksPerDay + int64_t(seconds * kTicksPerSecond), kind};
}

double DateTime::ToUnixSeconds() const {
    return double(ticks - kEpochDays * kTicksPerDay) / kTicksPerSecond;
}

int DateTime::Year() const { return int(CivilFromTicks(ticks).year()); }
int DateTime::Month() const { return int(unsigned(CivilFromTicks(ticks).month())); }
int DateTime::Day() const { return int(unsigned(CivilFromTicks(ticks).day())); }
int DateTime::Hour() const { return int(ticks % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return int(ticks % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return int(ticks % (60 * kTicksPerSecond) / kTicksPerSecond); }
// For 1970-01-01 the day count is 719162, and 719163 % 7 = 4, a Thursday.
int DateTime::DayOfWeek() const { return int((ticks / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday

DateTime DateTime::AddSeconds(double seconds) const {
    return {ticks + int64_t(seconds * kTicksPerSecond), kind};
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind) {
    if (text.size() != 19) return std::nullopt;
    int y, mo, d, h, mi, s;
    char tail;
    std::string copy(text);
    // Exactly 6 conversions means all fields were read and nothing followed them; leftover text
    // would fill `tail` and make it 7.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s, kind);
}

}  // namespace engine
