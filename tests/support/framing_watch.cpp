// Every headless host of the suite runs the framing watcher: a breach fails the test that made
// it, except the breaches listed as awaiting their mend (the same list the whole-game runs use).
#include <gtest/gtest.h>

#include "app/framing_watcher.h"

namespace {
const bool watching = [] {
    app::FramingWatcher::LoadWaivers(std::string(WH_SOURCE_DIR) + "/tools/framing-waivers.txt");
    app::FramingWatcher::SetOnBreach([](const std::string& breach) { ADD_FAILURE() << breach; });
    return true;
}();
}  // namespace
