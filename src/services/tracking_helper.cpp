/*
 * Logs a won level through the running tracking's sender, and zeroes the run-wide counters from a
 * hook registered during static initialisation.
 */
#include "services/tracking_helper.h"

#include "platform/world.h"
#include "services/analytics_names.h"
#include "services/base_tracking.h"

namespace {
// Each run of the app starts counting again.
const bool kResetsWithEachRun = (engine::World::AddNewRunHook([] {
                                     TrackingHelper::countRetry = 0;
                                     TrackingHelper::levelInPlay = 0;
                                 }),
                                 true);
}  // namespace

void TrackingHelper::ReportLevelWin(int levelId) {
    AnalyticsTrackingBase* events = BaseTracking::Events();
    // Level ids start at 1 and 0 means no level on screen, so a win without an id logs nothing.
    if (!events || levelId <= 0) return;
    events->EventLevelCheck(QuillmarkEventName::LEVEL_WIN, levelId, countRetry);
    events->EventLevelEnd(levelId, countRetry, "win");
    events->SetProperty_BestLevel(levelId);
}
