// Our analytics service: named events with typed parameters, and user properties, kept with the
// time they were made in an SQLite file in the data folder ("analytics.sqlite"; the tables are
// described in docs/analytics-store.md). Like a remote service, it first has to be asked whether
// it can be used; that answer comes asynchronously, on a worker thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/date_time.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::Analytics {

// A named event parameter: a text, a 64-bit integer or a double.
struct Parameter {
    using Value = std::variant<std::string, int64_t, double>;
    std::string name;
    Value value;

    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    bool operator==(const Parameter&) const = default;
};

// The answer of the dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// The service's own standard names, for reports that expect them.
namespace StandardEvent {
inline constexpr std::string_view kAppOpen = "app_open";
inline constexpr std::string_view kCampaignDetails = "campaign_details";
inline constexpr std::string_view kLevelStart = "level_start";
inline constexpr std::string_view kLevelEnd = "level_end";
inline constexpr std::string_view kLevelUp = "level_up";
inline constexpr std::string_view kTutorialBegin = "tutorial_begin";
inline constexpr std::string_view kTutorialComplete = "tutorial_complete";
inline constexpr std::string_view kEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr std::string_view kSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr std::string_view kPostScore = "post_score";
inline constexpr std::string_view kScreenView = "screen_view";
inline constexpr std::string_view kSelectContent = "select_content";
inline constexpr std::string_view kShare = "share";
inline constexpr std::string_view kUnlockAchievement = "unlock_achievement";
}  // namespace StandardEvent
namespace StandardParameter {
inline constexpr std::string_view kMedium = "medium";
inline constexpr std::string_view kSource = "source";
inline constexpr std::string_view kCampaign = "campaign";
inline constexpr std::string_view kAdGroupId = "ad_group_id";
inline constexpr std::string_view kCreativeName = "creative_name";
inline constexpr std::string_view kContent = "content";
inline constexpr std::string_view kTerm = "term";
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kLevelName = "level_name";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kSuccess = "success";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kVirtualCurrencyName = "virtual_currency_name";
inline constexpr std::string_view kItemName = "item_name";
inline constexpr std::string_view kScreenName = "screen_name";
inline constexpr std::string_view kScreenClass = "screen_class";
}  // namespace StandardParameter

// One stored row, as read back.
struct StoredRecord {
    int64_t id = 0;
    std::string time;  // UTC, "yyyy-MM-ddTHH:mm:ss.fffZ"
    std::string kind;  // "event", "user_property", "user_id", "screen"
    std::string name;
    std::string value;  // properties, user id, screen class; empty for events
    std::vector<Parameter> params;
};

class AnalyticsService {
public:
    AnalyticsService() = default;
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Checks that the store can be opened. `done` runs once, on a worker thread, with
    // Available or, when the file cannot be made, UnavailableOther.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    // Any thread. `utc` is when the thing happened. Nothing is kept while collection is off.
    void LogEvent(std::string_view name, const std::vector<Parameter>& params, DateTime utc);
    void SetUserProperty(std::string_view name, std::string_view value, DateTime utc);
    void SetUserId(std::string_view userId, DateTime utc);
    void SetCurrentScreen(std::string_view screenName, std::string_view screenClass, DateTime utc);
    void SetAnalyticsCollectionEnabled(bool enabled);
    // The install id kept in the store (made with it; see analytics_upload.h); empty when the
    // store cannot be opened.
    std::string InstallId();

    // The store file; by default "analytics.sqlite" in the data folder, resolved on first use.
    void SetFile(std::filesystem::path file);
    std::filesystem::path file();
    // Waits until every dependency answer asked for so far has been delivered.
    void WaitForAnswers();
    // Waits for pending answers and closes the file; the next use opens it again, in the data
    // folder of that moment unless SetFile() named one.
    void Close();

private:
    bool EnsureOpenLocked();
    void CloseLocked();
    bool Insert(std::string_view kind, std::string_view name, std::string_view value,
                const std::vector<Parameter>* params, DateTime utc);

    std::mutex mutex_;
    std::filesystem::path file_;
    bool fileChosen_ = false;
    bool collectionEnabled_ = true;
    bool openFailed_ = false;  // logged once per open attempt
    bool settingAside_ = false;  // a damaged file is being replaced: no second try
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertRecord_ = nullptr;
    sqlite3_stmt* insertParam_ = nullptr;
    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
};

// The app's service.
AnalyticsService& Service();
std::filesystem::path DefaultFile();

// Every stored row of a store file, oldest first; nullopt (logged) when it cannot be read.
std::optional<std::vector<StoredRecord>> ReadAll(const std::filesystem::path& file);
// One JSON object per row, oldest first:
//   {"id":1,"time":"...","kind":"event","name":"level_start","params":{"level_id":"03"}}
//   {"id":2,"time":"...","kind":"user_property","name":"test_segment","value":"1711"}
// Parameters keep their order and their JSON type (text, integer, real). False when the file
// cannot be read.
bool DumpJsonLines(const std::filesystem::path& file, std::ostream& out);

}  // namespace engine::Analytics
