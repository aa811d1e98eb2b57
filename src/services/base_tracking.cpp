/*
 * Starts analytics and gives the rest of the game access to its single sender. Init creates the
 * sender, turns on collection and the uploader, then asks the service to check its dependencies;
 * events queue in the sender until the answer is Available. Events() finds the sender through
 * started_, which Init sets and OnDestroy clears.
 */
#include "services/base_tracking.h"

#include <string>

#include "core/game_manager.h"
#include "platform/analytics.h"
#include "platform/analytics_upload.h"
#include "platform/log.h"

bool BaseTracking::IsValidTracking() {
    return !GameManager::IsEditor();
}

void BaseTracking::Init() {
    // A second start would replace the sender and lose whatever was still waiting in it.
    if (analyticsTracking) {
        engine::Debug::LogWarning("BaseTracking: already started");
        return;
    }
    analyticsTracking = std::make_shared<QuillmarkAnalyticsTracking>(this, IsValidTracking());
    analyticsTracking->SetAnalyticsCollectionEnabled(true);
    started_ = this;
    // The store is the upload queue: what the game keeps reaches the collector when one is set.
    engine::Analytics::StartUploaderFromSettings(engine::Analytics::Service().file());
    // The answer may outlive us: it holds the sender weakly.
    std::weak_ptr<QuillmarkAnalyticsTracking> sender = analyticsTracking;
    engine::Analytics::Service().CheckAndFixDependenciesAsync(
        [sender](engine::Analytics::DependencyStatus status) {
            // On failure the sender never becomes ready through this call, so its events stay
            // queued in memory.
            if (status != engine::Analytics::DependencyStatus::Available) {
                engine::Debug::LogError(
                    "Could not resolve all analytics dependencies: " +
                    std::string(engine::Analytics::DependencyStatusName(status)));
                return;
            }
            if (auto s = sender.lock()) s->SetReady();
        });
}

// Returns null before Init and after the started instance is destroyed, so callers must check.
AnalyticsTrackingBase* BaseTracking::Events() {
    BaseTracking* t = started_.Get();
    return t ? t->analyticsTracking.get() : nullptr;
}

void BaseTracking::OnDestroy() {
    // Only the started instance shuts the uploader down; destroying another one leaves tracking
    // running.
    if (started_.Get() == this) {
        started_.Reset();
        engine::Analytics::StopUploader();
    }
    SingletonMonoDontDestroy<BaseTracking>::OnDestroy();
}
