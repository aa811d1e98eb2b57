/*
 * Runs a chain of callbacks: the dependency check, the defaults, the fetch, the activation, and
 * last the segment written to the player's data. Each step starts the next from its own callback,
 * so a failed check or fetch ends the chain and leaves the player's segment as it was. The state
 * kept between steps is dependencyStatus, which a new-run hook sets back to UnavailableOther.
 */
#include "services/remote_config_handler.h"

#include <climits>
#include <map>
#include <string>

#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/world.h"

using namespace engine::RemoteConfig;

namespace {
// Each run of the app asks the service again.
const bool kResetsWithEachRun = (engine::World::AddNewRunHook([] {
                                     RemoteConfigHandler::dependencyStatus = DependencyStatus::UnavailableOther;
                                 }),
                                 true);
}  // namespace

void RemoteConfigHandler::AttachTo(GameManager& gameManager) {
    gameManager.hooks.checkRemoteConfig = [](int segment) { CheckApp(segment); };
}

void RemoteConfigHandler::CheckApp(int segmented) {
    RemoteConfigService::Current().CheckAndFixDependenciesAsync([segmented](DependencyStatus status) {
        dependencyStatus = status;
        if (status != DependencyStatus::Available) {
            engine::Debug::LogError("Could not resolve all remote config dependencies: " +
                                    std::string(engine::Analytics::DependencyStatusName(status)));
            return;
        }
        InitializeRemoteConfig(segmented);
    });
}

void RemoteConfigHandler::InitializeRemoteConfig(int segmented) {
    // The player's own segment is the default, so with no server value ApplySegment reads the same
    // number back and changes nothing: 3 goes in as "3" and equals testSegment. A default of -1 is
    // refused there by the range check.
    std::map<std::string, std::string> defaults{{std::string(TEST_SEGMENT_ID), std::to_string(segmented)}};
    RemoteConfigService::Current().SetDefaultsAsync(std::move(defaults), [] { FetchDataAsync(); });
}

void RemoteConfigHandler::FetchDataAsync() {
    // A cache expiry of zero: always ask the server.
    RemoteConfigService::Current().FetchAsync(0, [](TaskStatus task) { FetchComplete(task); });
}

void RemoteConfigHandler::FetchComplete(TaskStatus fetchTask) {
    // The task's result is only logged; the service's lastFetchStatus below decides whether the
    // chain goes on.
    switch (fetchTask) {
        case TaskStatus::Canceled: engine::Debug::Log("Fetch canceled."); break;
        case TaskStatus::Faulted: engine::Debug::Log("Fetch encountered an error."); break;
        case TaskStatus::Completed: engine::Debug::Log("Fetch completed successfully!"); break;
    }
    RemoteConfigService& service = RemoteConfigService::Current();
    ConfigInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            engine::Debug::Log("Latest Fetch call still pending.");
            return;
        case LastFetchStatus::Failure:
            // Failure reasons other than these two end the chain without a log line.
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                engine::Debug::Log("Fetch throttled until " + info.throttledEndTime.ToString());
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                engine::Debug::Log("Fetch failed for unknown reason");
            return;
        case LastFetchStatus::Success:
            // The flag is ignored, so ApplySegment runs whatever the activation reports.
            service.ActivateAsync([](bool) { ApplySegment(); });
            return;
    }
}

std::string RemoteConfigHandler::GetData(std::string_view key) {
    return RemoteConfigService::Current().GetValue(key).StringValue;
}

void RemoteConfigHandler::ApplySegment() {
    ConfigValue value = RemoteConfigService::Current().GetValue(TEST_SEGMENT_ID);
    // An empty text means there is nothing to apply, so it ends without the warning that malformed
    // text gets.
    if (value.StringValue.empty()) return;
    std::optional<long long> number = value.LongValue();
    // -1 means "not drawn yet" and would redraw the player at the next start.
    if (!number || *number < 0 || *number > INT_MAX) {
        engine::Debug::LogWarning("Remote test_segment_id is not a segment number; segment unchanged");
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The cast loses nothing, because the check above kept the number within 0 and INT_MAX.
    int segment = int(*number);
    // An equal segment returns here, so the player's data is saved only on a change.
    if (gm->dataCreatePlayer.testSegment == segment) return;
    gm->dataCreatePlayer.testSegment = segment;
    engine::Debug::Log("Remote test segment: " + std::to_string(segment));
    gm->SaveDataCreatePlayer();
}
