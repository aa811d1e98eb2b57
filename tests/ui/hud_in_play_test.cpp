// The HUD's shop button and coin box in the play scene, as a player finds them when the game
// starts or resumes in a chapter, and after a look into the shop.
#include <gtest/gtest.h>

#include "app/headless_host.h"
#include "house/bubble_controller.h"
#include "house/level_manager.h"
#include "platform/ui.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/hud_panel_controller.h"

namespace {

// A null object counts as hidden, and so does an active one under an inactive parent.
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// Members are destroyed in reverse order, so the host goes down before the data folder it runs on
// is removed.
struct Resumed {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    HUDPanelController* hud = nullptr;

    // The save has to be written before the app starts, so that the game resumes in the given
    // chapter. Call this before anything that uses `hud`, which is null until then.
    void At(int level) {
        testing_support::WriteStorySave({.level = level, .segment = 1710, .rated = true});
        host = testing_support::StartApp(data, "ModePlay");
        host->StepSeconds(0.5);
        hud = HUDPanelController::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->catShopButton.Get(), nullptr);
    }
    bool ButtonShown() { return Shown(hud->catShopButton->gameObject()); }
};

}  // namespace

TEST(HudInPlay, TheShopButtonWaitsForChapterSixWhereverTheGameStarts) {
    struct Case {
        int level;
        // 5 and 6 sit on either side of the limit, so a shift by one chapter in either direction
        // fails here.
        bool shown;
    } cases[] = {{1, false}, {3, false}, {5, false}, {6, true}, {9, true}};
    for (const Case& c : cases) {
        // A new folder and host for each case, both gone at the end of the pass, so no chapter's
        // save reaches the next.
        Resumed r;
        r.At(c.level);
        EXPECT_EQ(r.ButtonShown(), c.shown) << "chapter " << c.level;
        if (!c.shown) EXPECT_FALSE(r.host->TapObject("ShopButton")) << "chapter " << c.level;
        // Checked for the shown button too: starting in chapter 6 or 9 must not open the shop by
        // itself.
        EXPECT_FALSE(r.hud->shopOpen()) << "chapter " << c.level;
    }
}

TEST(HudInPlay, TheCoinBoxShowsWithTheShopOnlyAndThenAsBefore) {
    Resumed r;
    r.At(7);
    ASSERT_TRUE(r.ButtonShown());
    EXPECT_FALSE(Shown(r.hud->coinBox.Get())) << "a chapter hides the coin box";
    ASSERT_TRUE(r.host->TapObject("ShopButton"));
    ASSERT_TRUE(r.hud->shopOpen());
    EXPECT_TRUE(Shown(r.hud->coinBox.Get()));
    r.hud->OpenShop(false);
    // The box is looked at only after a second of frames, which leaves the closing time to finish.
    r.host->StepSeconds(1);
    EXPECT_FALSE(Shown(r.hud->coinBox.Get())) << "closing the shop gives the chapter its look back";
}

TEST(HudInPlay, TheShopsAndTheHudDrawOverTheSpeechBubbles) {
    Resumed r;
    r.At(7);
    auto* bubbles = BubbleController::Instance();
    ASSERT_NE(bubbles, nullptr);
    auto* bubbleCanvas = bubbles->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(bubbleCanvas, nullptr);
    for (engine::GameObject* window : {r.hud->catShopWindow.Get(), r.hud->shopWindow.Get(),
                                       r.hud->gameObject()}) {
        ASSERT_NE(window, nullptr);
        auto* canvas = window->GetComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr) << window->name;
        // Strictly greater: a window whose canvas has the same order as the bubbles' fails too.
        EXPECT_GT(canvas->sortingOrder, bubbleCanvas->sortingOrder) << window->name;
    }
}
