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

namespace {
struct TrickHud : trick_test::TrickFixture {
    TrickHud() { throughLoadingScreen = true; }  // the ad service comes up there
};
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
