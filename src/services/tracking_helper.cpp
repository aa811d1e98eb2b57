#include "services/tracking_helper.h"

#include "platform/world.h"

namespace {
// Each run of the app starts counting again.
const bool kResetsWithEachRun =
    (engine::World::AddNewRunHook([] { TrackingHelper::countRetry = 0; }), true);
}  // namespace
