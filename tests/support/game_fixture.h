// One run of the game's core on a simulated clock, with its data in a throw-away folder: the
// game manager as the loading scene starts it, the resource store and, when asked, analytics
// with the service's readiness already delivered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "data/resources_util.h"
#include "platform/analytics.h"
#include "platform/app_quit.h"
#include "platform/settings.h"
#include "services/quillmark_tracking.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

namespace testing_support {

class GameFixture {
public:
    // The device's clock at start; the segment draw's number is fixed to `segmentRate`.
    explicit GameFixture(bool tracking = true, int segmentRate = 10)
        : tracking_(tracking), rate_(segmentRate) {
        Begin();
    }
    ~GameFixture() { End(); }

    // The app quits (quit notice, then teardown) and starts again on the same data folder,
    // `hoursLater` hours later on the device's clock.
    void Restart(double hoursLater = 0) {
        engine::DateTime now = world->clock().UtcNow();
        End();
        data.Restart();
        Begin(now.AddSeconds(hoursLater * 3600));
    }

    void Step(int frames = 1) { world->Step(frames); }
    // Every analytics row stored so far.
    std::vector<engine::Analytics::StoredRecord> Stored() {
        auto rows = engine::Analytics::ReadAll(engine::Analytics::Service().file());
        return rows ? *rows : std::vector<engine::Analytics::StoredRecord>{};
    }
    std::vector<engine::Analytics::StoredRecord> Stored(const std::string& kind,
                                                        const std::string& name) {
        std::vector<engine::Analytics::StoredRecord> out;
        for (auto& r : Stored())
            if (r.kind == kind && r.name == name) out.push_back(r);
        return out;
    }
    AnalyticsTrackingBase* events() { return BaseTracking::Events(); }

    TempDataDir data;
    std::unique_ptr<TestWorld> world;
    GameManager* gm = nullptr;

private:
    void Begin(engine::DateTime utcStart = engine::SimulatedClock::DefaultStart()) {
        // The shipped settings give the app version that segment numbers are made from.
        if (!engine::Settings::Find("appVersion"))
            engine::Settings::LoadFile(engine::Settings::DefaultFile());
        world = std::make_unique<TestWorld>();
        world->clock().SetUtcNow(utcStart);
        gm = GameManager::Instance();
        gm->segmentRate = [this] { return rate_; };
        gm->Init();
        if (tracking_) {
            QuillmarkTracking::Instance()->Init();
            engine::Analytics::Service().WaitForAnswers();
        }
        gm->LoadPlayerCreated();
    }
    void End() {
        if (!world) return;
        engine::SendApplicationQuit(world->world);
        world.reset();
        gm = nullptr;
    }

    bool tracking_;
    int rate_;
};

}  // namespace testing_support
