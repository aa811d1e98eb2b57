/*
 * Turns the Date header of a web answer into the game's server time, within one coroutine started
 * when the manager wakes. UpdateTime starts GetTime, which waits on a shared slot until the HTTP
 * callback fills it, then passes the header through ParseHttpDate for its form and Plausible for
 * its range. A date that passes both is stored here and in UtilityGame, and check turns true with
 * it. Success stores the time before it calls back, because the callback in UpdateTime reads
 * currentTime.
 */
#include "core/time_manager.h"

#include <memory>
#include <string>
#include <utility>

#include "core/scene_load_data.h"
#include "data/utility_game_clock.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace {
constexpr float kSettleSeconds = 0.1f;

struct PendingAnswer {
    bool done = false;
    engine::HttpResponse response;
};

// The slot is shared with the HTTP callback, so the answer has somewhere to go even if this
// manager is gone by the time it arrives.
std::shared_ptr<PendingAnswer> Request(const std::string& url) {
    auto slot = std::make_shared<PendingAnswer>();
    engine::Http::Get(url, [slot](const engine::HttpResponse& r) {
        slot->response = r;
        // Set last: GetTime waits on this flag alone and reads the response as soon as it is true.
        slot->done = true;
    });
    return slot;
}

// Builds the number digit by digit, so "1994" goes through 1, 19, 199 and 1994. A sign or a space
// fails like any other non-digit. The caller must make sure that at + count lies within s.
bool ReadDigits(std::string_view s, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Index of a three-letter English name in `names`, case-insensitively; -1 when none.
int FindName(std::string_view word, const char* const* names, int count) {
    auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    for (int i = 0; i < count; ++i) {
        std::string_view n = names[i];
        // Reads three characters of word without a length check, so the caller must pass at least
        // three.
        if (lower(word[0]) == lower(n[0]) && lower(word[1]) == lower(n[1]) &&
            lower(word[2]) == lower(n[2]))
            return i;
    }
    return -1;
}
}  // namespace

std::optional<engine::DateTime> TimeManager::ParseHttpDate(std::string_view s) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Tue, 15 Nov 1994 08:12:31 GMT": every field has a fixed width.
    if (s.size() != 29) return std::nullopt;
    // The length test above makes these fixed positions valid. Between the separators lie the day
    // at 5, the month at 8, the year at 12, the hour at 17, the minute at 20 and the second at 23.
    if (s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' ||
        s[22] != ':' || s.substr(25) != " GMT")
        return std::nullopt;
    int weekday = FindName(s.substr(0, 3), kDays, 7);
    // "Nov" is found at index 10 and becomes month 11; an unknown name gives -1 + 1 = 0, which the
    // month < 1 test below refuses.
    int month = FindName(s.substr(8, 3), kMonths, 12) + 1;
    int day, year, hour, minute, second;
    if (weekday < 0 || month < 1 || !ReadDigits(s, 5, 2, day) || !ReadDigits(s, 12, 4, year) ||
        !ReadDigits(s, 17, 2, hour) || !ReadDigits(s, 20, 2, minute) ||
        !ReadDigits(s, 23, 2, second))
        return std::nullopt;
    auto t = engine::DateTime::FromCivil(year, month, day, hour, minute, second,
                                         engine::DateTimeKind::Utc);
    // The comparison needs DayOfWeek to count from Sunday as 0, the order of kDays: 15 Nov 1994
    // must give 2 to match "Tue".
    if (!t || t->DayOfWeek() != weekday) return std::nullopt;
    return t;
}

void TimeManager::Awake() {
    SingletonMono<TimeManager>::Awake();
    if (IsPendingDestroy()) return;  // a second manager in the scene: the first one asks
    check = false;
    UpdateTime();
}

bool TimeManager::Plausible(engine::DateTime utc) {
    static const engine::DateTime kEarliest =
        *engine::DateTime::FromCivil(EARLIEST_YEAR, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
    static const engine::DateTime kLatest =
        *engine::DateTime::FromCivil(LATEST_YEAR, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
    // The range is half open: the first second of EARLIEST_YEAR passes, the first second of
    // LATEST_YEAR does not.
    return !(utc < kEarliest) && utc < kLatest;
}

void TimeManager::UpdateTime() {
    engine::Ref<TimeManager> self = this;
    startTime = StartCoroutine(GetTime([self](bool ok) {
        if (!ok || !self) return;
        engine::Debug::Log("Current time " + self->currentTime.ToString());
        // The loading scene checked for a new day before the answer came: again, by this time.
        if (!SceneLoadData::newDayCheck.Empty()) SceneLoadData::CheckNewDayNow();
    }));
}

engine::Routine TimeManager::GetTime(std::function<void(bool)> callBack) {
    // Capturing by reference works because callBack is a by-value parameter, which the coroutine
    // frame keeps across every wait.
    auto finish = [&callBack](bool ok) {
        if (callBack) callBack(ok);
    };
    std::optional<std::string> date;
    auto first = Request(engine::Settings::GetString("timeHostPrimary"));
    // Named waits: GCC 12 destroys a temporary aggregate operand of co_await twice.
    engine::WaitUntil firstArrived{[answer = first.get()] { return answer->done; }};
    co_await std::move(firstArrived);
    // A network error ends the attempt at once; the fallback host is asked just when the primary
    // answered with an HTTP error.
    if (first->response.isNetworkError) {
        finish(false);
        co_return;
    }
    if (first->response.isHttpError) {
        auto second = Request(engine::Settings::GetString("timeHostFallback"));
        engine::WaitUntil secondArrived{[answer = second.get()] { return answer->done; }};
        co_await std::move(secondArrived);
        if (second->response.isNetworkError || second->response.isHttpError) {
            finish(false);
            co_return;
        }
        date = second->response.GetResponseHeader("date");
    } else {
        date = first->response.GetResponseHeader("date");
    }
    co_await engine::WaitForSecondsRealtime{kSettleSeconds};
    // A missing header and an unreadable one both end as nullopt and share the warning below.
    auto parsed = date ? ParseHttpDate(*date) : std::nullopt;
    if (!parsed) {
        engine::Debug::LogWarning("TimeManager: the time host sent no readable Date header");
        finish(false);
        co_return;
    }
    if (!Plausible(*parsed)) {
        engine::Debug::LogWarning("TimeManager: the time host's date " + parsed->ToString() +
                                  " cannot be now; the device clock stands");
        finish(false);
        co_return;
    }
    currentTime = *parsed;
    check = true;
    UtilityGame::timeGetServerTimeSinceLevelLoad = float(engine::Time::realtimeSinceStartup());
    UtilityGame::SetCurrentTimeServerTimeZoneZero(currentTime);
    finish(check);
}

// Placed in the loading scene, so the clock asks once per start; it has no content fields.
WH_REGISTER_COMPONENT(TimeManager, f) {
    (void)f;
}
