// The A/B test segment from the remote configuration: on every start the game manager hands
// over the player's segment, and a "test_segment_id" configured on the server replaces it.
// Every step answers later on the main thread; nothing here waits on the network.
#pragma once

#include <string>
#include <string_view>

#include "platform/remote_config.h"

class GameManager;

class RemoteConfigHandler {
public:
    static constexpr std::string_view TEST_SEGMENT_ID = "test_segment_id";

    // The service's dependency check; UnavailableOther until it has answered.
    static inline engine::RemoteConfig::DependencyStatus dependencyStatus =
        engine::RemoteConfig::DependencyStatus::UnavailableOther;

    // Starts the whole flow with the player's segment as the default; returns at once.
    static void CheckApp(int segmented);
    static void InitializeRemoteConfig(int segmented);
    static void FetchDataAsync();
    static void FetchComplete(engine::RemoteConfig::TaskStatus fetchTask);
    // The text of a key in the activated configuration (its default when none came).
    static std::string GetData(std::string_view key);

    // Makes the game manager's first-frame check come here.
    static void AttachTo(GameManager& gameManager);

private:
    static void ApplySegment();
};
