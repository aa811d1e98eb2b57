// The HUD panel built from its prefab on top of the ad stack of the ad tests: a fresh record,
// videos that fill, and taps injected on the panel's widgets the way a finger makes them.
#pragma once

#include <gtest/gtest.h>

#include "core/event_dispatcher.h"
#include "data/resources_util.h"
#include "platform/input.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "services/ads_fixture.h"
#include "ui/end_game_window.h"
#include "ui/hud_panel_controller.h"

namespace hud_testing {

struct HudApp : ads_testing::AdsApp {
    HUDPanelController* hud = nullptr;
    EndGameWindow* window = nullptr;
    std::vector<int> loadedLevels;  // what CompleteLevel asked to load, in order

    // The ad stack, then the panel; GameManager's level loads are recorded instead of made.
    void StartHud() {
        // The shipped settings give the app version that segment numbers are made from.
        if (!engine::Settings::Find("appVersion"))
            engine::Settings::LoadFile(engine::Settings::DefaultFile());
        StartAds();
        ResourcesUtil::Instance()->InitResources();
        gm->dataCreatePlayer.currentLevel = 1;
        gm->dataCreatePlayer.lastLevel = 1;
        gm->hooks.loadNormalLevel = [this](int level) { loadedLevels.push_back(level); };
        engine::GameObject* root =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Screens/HUDPanel"));
        ASSERT_NE(root, nullptr);
        hud = root->GetComponent<HUDPanelController>();
        ASSERT_NE(hud, nullptr);
        window = hud->_endGameWindow.Get();
        ASSERT_NE(window, nullptr);
        tw.Step();
    }
    int64_t Gold() { return ResourcesUtil::Instance()->GetResourceGold(); }
    // A finger tap in the middle of a widget of any canvas.
    void TapWidget(engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << widget->gameObject()->name;
        engine::Canvas* canvas = widget->GetComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        engine::UiFrame f;
        ASSERT_TRUE(canvas->FrameOf(widget->transform(), f));
        engine::Vector2 at = canvas->CanvasToScreen(f.toCanvas.Apply(f.rect.center()));
        engine::Input::InjectPointer(engine::PointerPhase::Down, at);
        Frame();
        engine::Input::InjectPointer(engine::PointerPhase::Up, at);
        Frame();
    }
    // One frame, drawn too when `drawFrames` is set (a test with a render target).
    bool drawFrames = false;
    void Frame() {
        tw.Step();
        if (drawFrames) tw.world.Render();
    }
    // A shown rewarded video watched to its reward and closed.
    void WatchVideo() {
        ASSERT_NE(Card(), nullptr);
        WatchToTheEnd();
        tw.Step(3);
        Tap(Card()->closeButton.Get());
        tw.StepSeconds(1.2);
    }
    // A shown rewarded video closed before its reward.
    void CloseVideoEarly() {
        ASSERT_NE(Card(), nullptr);
        tw.StepSeconds(0.5);
        Tap(Card()->skipButton.Get());
        tw.StepSeconds(1.2);
        ASSERT_EQ(Card(), nullptr);
    }
    void OpenEndWindow(bool win) {
        EventDispatcherExtension::PostEvent(nullptr, EventID::ShowEndGame, win);
        tw.Step();
    }
};

struct HudFixture : ::testing::Test, HudApp {
    void SetUp() override { StartHud(); }
};

}  // namespace hud_testing
