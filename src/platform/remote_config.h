// Our remote-configuration service: defaults, fetch, activation and values by key.
//
// A fetch GETs one JSON object of key -> value from the address in the setting
// "remoteConfigUrl" (empty: nothing to fetch from, and every fetch fails) within
// "remoteConfigTimeoutSeconds" of real time (default 5). Values may be texts, numbers or
// booleans and are kept as text. An answer of 429 with Retry-After (seconds) throttles further
// fetches until then. Activated values are kept in "remote_config.json" in the data folder and
// are the active ones at the next start; a key with no active value reads as its default.
//
// Every answer comes on the main thread, on a later frame; the game never waits on the network.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics.h"
#include "platform/date_time.h"
#include "platform/world.h"

namespace engine {
struct HttpResponse;
}

namespace engine::RemoteConfig {

// The same answer as the analytics service's dependency check.
using DependencyStatus = Analytics::DependencyStatus;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How an asynchronous task ended.
enum class TaskStatus { Completed, Faulted, Canceled };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    DateTime throttledEndTime;  // UTC
    DateTime fetchTime;         // UTC, of the last successful fetch
};

enum class ValueSource { Static, Default, Remote };
struct ConfigValue {
    std::string StringValue;
    ValueSource source = ValueSource::Static;
    // The value read as a whole number (surrounding spaces allowed); nullopt otherwise.
    std::optional<long long> LongValue() const;
};

class RemoteConfigService final : public Subsystem {
public:
    static RemoteConfigService& Current();

    // The data folder can hold the activated values: Available, else UnavailableOther.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
    // Asks the server unless the last successful fetch is younger than `cacheExpirationSeconds`
    // (then it completes at once with the fetched values as they are).
    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done);
    // Makes the last fetched values the active ones and keeps them; `done(true)` when they were
    // new, `done(false)` when there was nothing new to activate.
    void ActivateAsync(std::function<void(bool)> done);

    ConfigInfo Info() const { return info_; }
    ConfigValue GetValue(std::string_view key);

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

private:
    struct Pending {
        uint64_t id = 0;
        double deadline = 0;  // real seconds
        std::function<void(TaskStatus)> done;
    };
    void EnsureLoaded();
    bool SaveActive() const;
    void Fail(FetchFailureReason reason);
    void Handle(uint64_t id, const HttpResponse& r);

    bool loaded_ = false;
    std::map<std::string, std::string> defaults_, active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    ConfigInfo info_;
    std::optional<Pending> pending_;
    std::optional<DateTime> lastSuccessUtc_;
    uint64_t nextFetchId_ = 1;
};

}  // namespace engine::RemoteConfig
