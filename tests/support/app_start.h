// The app started headless on a test's data folder, as after a restart of the phone app.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "platform/ad_network.h"
#include "platform/ad_network_card.h"
#include "support/temp_data_dir.h"

namespace testing_support {

// Straight in `scene`, or through the loading screen as a player starts it when `scene` is
// empty. What was not flushed to `data` is lost, as in a restart.
inline std::unique_ptr<app::HeadlessHost> StartApp(TempDataDir& data,
                                                   const std::string& scene = "",
                                                   int width = 720, int height = 1280) {
    data.Restart();
    app::Options o;
    o.headless = true;
    o.width = width;
    o.height = height;
    if (!scene.empty()) o.scene = scene;
    o.dataDir = data.dir().string();
    return std::make_unique<app::HeadlessHost>(o);
}

// A full-screen ad on screen (the app-open ad at the play scene's load, say) closed as a player
// closes it: wait for its close button, then tap it. True when no card is left showing.
inline bool CloseAdCard(app::HeadlessHost& host, double maxSeconds = 30) {
    engine::TestAdCard* card = engine::AdNetwork::Current().showingCard();
    if (!card) return true;
    auto closeShown = [&] {
        engine::TestAdCard* c = engine::AdNetwork::Current().showingCard();
        return !c || (c->closeButton && c->closeButton->gameObject()->activeInHierarchy());
    };
    if (!host.StepUntil(closeShown, maxSeconds)) return false;
    if ((card = engine::AdNetwork::Current().showingCard())) {
        auto point = app::HeadlessHost::ScreenPointOf(card->closeButton->gameObject());
        if (!point) return false;
        if (!host.Tap(card->closeButton->gameObject(), *point)) return false;
        host.StepFrames(2);
    }
    return engine::AdNetwork::Current().showingCard() == nullptr;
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
