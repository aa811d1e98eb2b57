// The end-of-level window driven through its buttons: coins for each answer, the arrow's
// multiplier paid once after a finished video, retry and skip, and the arrow's sweep.
#include "ui/hud_fixture.h"

#include "core/event_dispatcher.h"
#include "platform/world.h"
#include "services/tracking_helper.h"

using namespace hud_testing;

namespace {

// Opens the end window on a built HUD, presses its buttons and compares the coins, the level
// record and the level loads asked for. OpenEndWindow posts the event and runs one frame, a tap
// runs two more, and the video helpers carry an answer through the ad. The arrow turns while those
// frames run, so tests that need a still angle read it after a claim has stopped it.
struct EndGameWindowTest : HudFixture {
    float ArrowAngle() { return window->arrow->transform()->localEulerAngles.z; }
    void SetArrowAngle(float z) {
        engine::Vector3 e = window->arrow->transform()->localEulerAngles;
        e.z = z;
        window->arrow->transform()->localEulerAngles = e;
    }
    std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
};

}  // namespace

TEST_F(EndGameWindowTest, WinFormNextPaysFiftyAndCompletesTheLevelWithInterstitialsAllowed) {
    std::vector<bool> answers;
    window->onNextLevel.AddListener([&](bool showInter) { answers.push_back(showInter); });
    OpenEndWindow(true);
    ASSERT_TRUE(window->gameObject()->activeSelf());
    EXPECT_TRUE(window->titleWin->activeSelf());
    EXPECT_FALSE(window->titleLose->activeSelf());
    EXPECT_EQ(Shown(window->coinTextNormal), "50");
    EXPECT_TRUE(hud->coinBox->activeSelf());

    TapWidget(window->buttonNext.Get());
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 2);  // CompleteLevel ran through the HUD
    // The fixture's hook only records the load, so this is the level asked for; no level is built.
    EXPECT_EQ(loadedLevels, std::vector<int>{2});
    EXPECT_EQ(Shown(hud->coinText), "50");
    EXPECT_EQ(window->timerID, -1);  // the arrow stops with the window
}

TEST_F(EndGameWindowTest, ClaimPaysTheArrowsBandOnceAfterAFinishedVideoWithoutInterstitial) {
    struct Case {
        float angle;
        int coins;
    };
    std::vector<bool> answers;
    window->onNextLevel.AddListener([&](bool showInter) { answers.push_back(showInter); });
    // The arrow's place picks the multiplier of the normal 50 coins: 4 degrees gives 4 x 50 = 200,
    // -17 gives 3 x 50 = 150 and 25 gives 2 x 50 = 100.
    for (Case c : {Case{4, 200}, Case{-17, 150}, Case{25, 100}}) {
        SCOPED_TRACE(c.angle);
        // Coins pile up over the rounds (0, 200, then 350 beforehand), so the checks compare
        // differences.
        int64_t before = Gold();
        // The listener is added once and stays for all three rounds; without this the second round
        // would see two answers.
        answers.clear();
        SetArrowAngle(c.angle);
        OpenEndWindow(true);
        EXPECT_EQ(window->bonusGold, c.coins / 50) << ArrowAngle();
        TapWidget(window->claimButton.Get());
        // Read only after the tap, since the frames up to it still turn the arrow.
        float frozen = ArrowAngle();
        EXPECT_EQ(window->timerID, -1);
        WatchVideo();
        EXPECT_EQ(Gold() - before, c.coins);
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FLOAT_EQ(ArrowAngle(), frozen);
        EXPECT_FALSE(window->gameObject()->activeSelf());  // the HUD moved on
        tw.StepSeconds(1);
        EXPECT_EQ(Gold() - before, c.coins);  // paid once
        TakeEvents();
    }
}

TEST_F(EndGameWindowTest, AVideoClosedEarlyPaysNothingAndLeavesTheWindowOpenWithTheArrowFrozen) {
    OpenEndWindow(true);
    // A few frames of sweeping first, so the claim stops an arrow that was moving.
    tw.Step(5);
    TapWidget(window->claimButton.Get());
    float frozen = ArrowAngle();
    CloseVideoEarly();
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ArrowAngle(), frozen);
    EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 1);
    // The other answers still work.
    TapWidget(window->buttonNext.Get());
    // The normal reward alone: the broken-off claim adds nothing, even later.
    EXPECT_EQ(Gold(), 50);
}

TEST_F(EndGameWindowTest, LoseFormRetryPaysTenAndRetriesThroughTheHud) {
    // The counter is static and outlives a test, so it starts from zero for the check of exactly
    // one retry.
    TrackingHelper::countRetry = 0;
    OpenEndWindow(false);
    EXPECT_TRUE(window->titleLose->activeSelf());
    EXPECT_FALSE(window->buttonNext->gameObject()->activeSelf());
    // activeInHierarchy also covers a claim button hidden through its parent, whose own activeSelf
    // would still be true.
    EXPECT_FALSE(window->claimButton->gameObject()->activeInHierarchy());
    EXPECT_EQ(Shown(window->coinTextNormal), "10");
    int restarts = 0;
    window->onRestart.AddListener([&] { ++restarts; });

    TapWidget(window->retryButton.Get());
    EXPECT_EQ(Gold(), 10);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(TrackingHelper::countRetry, 1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 1);
}

TEST_F(EndGameWindowTest, LoseFormSkipWithAFinishedVideoMovesOnWithoutCoins) {
    OpenEndWindow(false);
    TapWidget(window->skipButton.Get());
    WatchVideo();
    EXPECT_EQ(Gold(), 0);
    // Skipping advances the record and asks for level 2 just as a win does; only the coins differ.
    EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 2);
    EXPECT_EQ(loadedLevels, std::vector<int>{2});
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

TEST_F(EndGameWindowTest, TheArrowTurnsBackAtThirtyDegreesEitherSide) {
    SetArrowAngle(27);
    OpenEndWindow(true);
    float highest = -100, lowest = 100;
    // 120 frames are two seconds, enough to reach both ends from a start 3 degrees short of the
    // upper one.
    for (int i = 0; i < 120; ++i) {
        tw.Step();
        // Wrapping makes the two sides comparable: an angle held as 330 counts as -30.
        float a = EndGameWindow::WrapAngle(ArrowAngle());
        highest = std::max(highest, a);
        lowest = std::min(lowest, a);
    }
    // The tick that finds 30 turns it back to 29, and likewise at -30.
    EXPECT_FLOAT_EQ(highest, 30);
    EXPECT_FLOAT_EQ(lowest, -30);
    EXPECT_GE(window->bonusGold, 2);
    EXPECT_LE(window->bonusGold, 4);
}

TEST(EndGameWindowWrap, AnglesFoldIntoTheHalfOpenRange) {
    struct Case {
        float in, out;
    };
    // Full turns drop out first (370 gives 10, -370 gives -10), then anything above 180 loses 360,
    // so 181 gives -179 while 180 stays. A negative remainder is kept as it is: -190 stays -190.
    for (Case c : {Case{0, 0}, Case{30, 30}, Case{180, 180}, Case{181, -179}, Case{359, -1},
                   Case{370, 10}, Case{-30, -30}, Case{-190, -190}, Case{-370, -10}}) {
        EXPECT_FLOAT_EQ(EndGameWindow::WrapAngle(c.in), c.out) << c.in;
    }
}

TEST_F(EndGameWindowTest, AWinMarkReportsTheLevelWhenItsAppearEnds) {
    gm->dataCreatePlayer.currentLevel = 3;
    TrackingHelper::countRetry = 2;
    for (Result r : {Result::False, Result::True}) {
        engine::GameObject* mark = engine::GameObject::Create("Mark");
        auto* appear = mark->AddComponent<ResultAppear>();
        appear->result = r;
        // Takes what earlier steps reported, so the names read below come from the animation event
        // alone.
        TakeEvents();
        appear->OnAnimationEvent("CompleteAppear");
        EXPECT_FALSE(mark->activeSelf());
        auto names = TakeNames();
        if (r == Result::False) {
            EXPECT_TRUE(names.empty());
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{"level_win", "level_end"}));
        }
    }
    // Static state again: left at 2, it would carry into later tests.
    TrackingHelper::countRetry = 0;
}
