// Every headless host of the suite runs the framing watcher: a breach fails the test that made
// it, except the breaches listed as awaiting their mend (the same list the whole-game runs use).
#include "support/framing_watch.h"

#include <gtest/gtest.h>

#include "app/framing_watcher.h"

namespace testing_support {

namespace {
void FailTheTest(const std::string& breach) { ADD_FAILURE() << breach; }

const bool watching = [] {
    app::FramingWatcher::LoadWaivers(std::string(WH_SOURCE_DIR) + "/tools/framing-waivers.txt");
    app::FramingWatcher::SetOnBreach(FailTheTest);
    return true;
}();
}  // namespace

CollectFramingBreaches::CollectFramingBreaches() {
    app::FramingWatcher::SetOnBreach([this](const std::string& breach) { seen.push_back(breach); });
}

CollectFramingBreaches::~CollectFramingBreaches() { app::FramingWatcher::SetOnBreach(FailTheTest); }

}  // namespace testing_support
