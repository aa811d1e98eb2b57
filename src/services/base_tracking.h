// The analytics singleton: it makes the event sender at start-up and asks the service whether
// it can be used; every other part of the game logs through its sender.
#pragma once

#include <memory>

#include "core/singleton.h"
#include "services/analytics_tracking.h"

class BaseTracking : public SingletonMonoDontDestroy<BaseTracking> {
public:
    // The service has answered that it can be used.
    bool IsReady() const { return analyticsTracking && analyticsTracking->IsReady(); }
    // False only inside the engine's editor, where nothing is sent or kept.
    static bool IsValidTracking();

    // The start-up, called once by the loading scene: makes the sender (collection on), then
    // asks the service. Its answer may come on a worker thread: "available" sends the waiting
    // events; anything else is logged and they keep waiting.
    virtual void Init();

    // The sender of the running app's tracking, or nullptr before its start-up (the call is then
    // skipped, as an unready service would have dropped it).
    static AnalyticsTrackingBase* Events();

    void OnDestroy() override;

    std::shared_ptr<QuillmarkAnalyticsTracking> analyticsTracking;

private:
    static inline engine::Ref<BaseTracking> started_;
};
