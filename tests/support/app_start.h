// The app started headless on a test's data folder, as after a restart of the phone app.
#pragma once

#include <memory>
#include <string>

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

}  // namespace testing_support
