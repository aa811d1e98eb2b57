// The app started headless on a test's data folder, as after a restart of the phone app.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "support/temp_data_dir.h"

namespace testing_support {

// Straight in `scene`, or through the loading screen as a player starts it when `scene` is
// empty. What was not flushed to `data` is lost, as in a restart.
inline std::unique_ptr<app::HeadlessHost> StartApp(TempDataDir& data,
                                                   const std::string& scene = "") {
    data.Restart();
    app::Options o;
    o.headless = true;
    if (!scene.empty()) o.scene = scene;
    o.dataDir = data.dir().string();
    return std::make_unique<app::HeadlessHost>(o);
}

// The autoplay bot played on `host` to `goal`, written as on the command line ("story:9",
// "vl:15"); the line of each finished level goes to `lines`.
inline app::AutoplayResult PlayTo(app::HeadlessHost& host, const std::string& goal,
                                  std::vector<std::string>& lines) {
    auto parsed = app::ParseAutoplayGoal(goal);
    if (!parsed) {
        ADD_FAILURE() << "not a goal: " << goal;
        return {false, "not a goal: " + goal};
    }
    return app::Autoplay(host, *parsed, [&](const std::string& line) { lines.push_back(line); });
}

}  // namespace testing_support
