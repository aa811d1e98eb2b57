// The HUD's hint, skip and retry as a player meets them in a trick puzzle: the hint panel goes
// with its level and on a tap off it, and none of the three takes a press once the puzzle is
// answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "house/level_manager.h"
#include "platform/ad_network.h"
#include "puzzles/trick_fixture.h"
#include "ui/hud_panel_controller.h"
#include "ui/ui_actions.h"
#include "ui/video_notice.h"

namespace {
struct TrickHud : trick_test::TrickFixture {
    TrickHud() { throughLoadingScreen = true; }  // the ad service comes up there
};
// Straight into the play scene: no video ever loads.
using TrickNoVideo = trick_test::TrickFixture;
}  // namespace

TEST_F(TrickHud, TheHintPanelGoesOnATapOffItAndWhenThePuzzleIsWon) {
    Play(1);
    TapForVideo("HintButton");
    ASSERT_TRUE(Shown("Hint"));
    // A wrong cat off the panel: the panel closes and the tap still counts as the wrong answer.
    ASSERT_TRUE(host->TapObject("CatA"));
    EXPECT_FALSE(Shown("Hint"));
    EXPECT_EQ(Loses(), 1);

    TapForVideo("HintButton");
    ASSERT_TRUE(Shown("Hint"));
    // A tap on the panel itself leaves it open.
    HUDPanelController* hud = HUDPanelController::Instance();
    engine::GameObject* panel = hud->textHint->transform()->parent()->Find("Panel")->gameObject();
    ASSERT_TRUE(host->Tap(panel, LevelBaseController::PointOf(hud->textHint->transform())));
    EXPECT_TRUE(Shown("Hint"));
    // The puzzle ends with no tap off the panel (as a binding of the puzzle calls it): the hint
    // does not stay over the house.
    lm()->currentLevel->GetComponent<LevelBaseController>()->ClickCorrect();
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_FALSE(Shown("Hint"));
}

TEST_F(TrickHud, NoHudButtonTakesAPressWhileARightAnswerIsResolved) {
    for (const char* button : {"SkipButton", "HintButton", "RetryButton"}) {
        SCOPED_TRACE(button);
        Boot();
        Play(1);
        ASSERT_TRUE(host->StepUntil([] { return ui_actions::HaveVideo(); }, 60));
        engine::GameObject* level = lm()->currentLevel.Get();
        ASSERT_TRUE(host->TapObject("CatC"));
        ASSERT_TRUE(Shown(button)) << "still on screen until the end window comes";
        ASSERT_TRUE(host->TapObject(button));
        for (int i = 0; i < 120; ++i) {
            host->StepFrame();
            EXPECT_FALSE(engine::AdNetwork::Current().IsShowingFullscreen());
        }
        EXPECT_EQ(lm()->currentLevel.Get(), level) << "not loaded again";
        EXPECT_FALSE(Shown("Hint"));
        EXPECT_EQ(endGames, std::vector<bool>{true});
    }
}

// The settings gear sits under the windows: with the end window open, its dim covers the gear,
// which a finger then cannot reach.
TEST_F(TrickHud, TheGearIsUnderTheEndWindow) {
    Play(1);
    engine::GameObject* gear = host->Find("OpenSettings");
    ASSERT_NE(gear, nullptr);
    engine::Vector2 at = *app::HeadlessHost::ScreenPointOf(gear);
    EXPECT_EQ(app::HeadlessHost::WhyNotPressable(gear, at), "") << "over the puzzle it is pressable";
    ASSERT_TRUE(host->TapObject("CatC"));
    ASSERT_TRUE(host->StepUntil([&] { return Shown("EndGameWindow"); }, 3));
    EXPECT_NE(app::HeadlessHost::WhyNotPressable(gear, at), "");
    EXPECT_FALSE(host->Tap(gear, at));
    EXPECT_FALSE(Shown("SettingsWindow"));
}

// A wrong tap's mark pops up on the thing tapped, over the puzzle's screen, for its half second.
TEST_F(TrickHud, AWrongTapShowsItsMarkOnTheThingTapped) {
    Play(1);
    engine::Vector2 cat = At("CatA");
    engine::Vector2 beside = cat + engine::Vector2{0, 40};
    uint32_t before = PixelAt(beside);
    ASSERT_TRUE(host->TapObject("CatA"));
    host->StepSeconds(0.25);
    ASSERT_TRUE(Shown("Fail"));
    engine::Vector2 mark = *app::HeadlessHost::ScreenPointOf(host->Find("Fail"));
    EXPECT_NEAR(mark.x, cat.x, 1);
    EXPECT_NEAR(mark.y, cat.y, 1);
    EXPECT_NE(PixelAt(beside), before) << "drawn over the puzzle";
    Shot("trick_wrong_mark.png");
    host->StepSeconds(0.4);
    EXPECT_FALSE(Shown("Fail"));
    EXPECT_TRUE(lm()->isGameplaying);
}

// Every HUD button that costs a video wears the video badge, and with no video ready a press
// says so instead of doing nothing.
TEST_F(TrickNoVideo, AVideoButtonWithNoVideoReadySaysSo) {
    Play(1);
    ASSERT_FALSE(ui_actions::HaveVideo());
    HUDPanelController* hud = HUDPanelController::Instance();
    ASSERT_NE(hud, nullptr);
    for (engine::Button* b : {hud->hintButton.Get(), hud->skipButton.Get(), hud->coinButton.Get()}) {
        ASSERT_NE(b, nullptr);
        engine::Transform* badge = b->transform()->Find("Video");
        EXPECT_TRUE(badge && badge->gameObject()->activeSelf()) << b->gameObject()->name;
    }
    for (const char* button : {"HintButton", "SkipButton"}) {
        SCOPED_TRACE(button);
        ASSERT_FALSE(VideoNotice::Instance()->Showing());
        ASSERT_TRUE(host->TapObject(button));
        EXPECT_TRUE(VideoNotice::Instance()->Showing());
        EXPECT_EQ(VideoNotice::Instance()->ShownText(), "No video right now, try again soon");
        EXPECT_FALSE(Shown("Hint"));
        Shot("no_video_notice.png");
        host->StepSeconds(VideoNotice::SHOW_SECONDS + 0.1);
        EXPECT_FALSE(VideoNotice::Instance()->Showing());
    }
    EXPECT_TRUE(lm()->isGameplaying);
    EXPECT_TRUE(endGames.empty());
}
