// Trick puzzles 9 to 14 played in the free house through the headless host's finger: the giant,
// the fish tank, the frozen capybara, the cows, Grandma's race and the flashlight sky.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/level_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/light2d.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"
#include "platform/ui.h"
#include "puzzles/level11_controller_.h"
#include "puzzles/level16_controller_.h"
#include "puzzles/level17_controller_.h"
#include "puzzles/level20_controller_.h"
#include "puzzles/level21_controller.h"
#include "puzzles/level23_controller_.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/trick_fixture.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

using engine::Vector2;
using testing_support::TempDataDir;

namespace {
struct TrickNineToFourteen : trick_test::TrickFixture {
    // A wrong answer: the lose sound only, and the puzzle goes on.
    void ExpectOnlyTheLoseSound(const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Sounds("Sounds/lose"), 1);
        EXPECT_EQ(Sounds("Sounds/win"), 0);
        EXPECT_TRUE(lm()->isGameplaying);
        EXPECT_TRUE(endGames.empty());
        soundsBefore = engine::Audio::Silent()->events().size();
    }
    // The flashlight puzzle's own press area, under its question and number entry.
    engine::GameObject* Sky(engine::Component* puzzle) {
        engine::Transform* t = puzzle->transform()->Find("Backdrop");
        return t ? t->gameObject() : nullptr;
    }
    void Enter(int number) {
        for (int i = 0; i < number; ++i) ASSERT_TRUE(host->TapObject("Plus"));
        ASSERT_TRUE(host->TapObject("Accept"));
        host->StepSeconds(1);
    }
};
}  // namespace

TEST_F(TrickNineToFourteen, OnlyTheQuietGiantLiftsTheBox) {
    auto* c = Play<Level11Controller_>(9);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Question(), "Who can lift the heavy box?  ");
    Shot("trick_9.png");
    for (const char* wrong : {"Strongman", "HeavyBox"}) {
        ASSERT_TRUE(host->TapObject(wrong));
        host->StepSeconds(1);
        ExpectOnlyTheLoseSound(wrong);
    }

    engine::Transform* giant = c->hulk->transform();
    ASSERT_TRUE(host->TapObject("Giant"));
    EXPECT_FALSE(lm()->isGameplaying);  // at once: a second tap does nothing
    EXPECT_EQ(c->hulk->currentAnimation(), "Run");
    EXPECT_LT(giant->GetSiblingIndex(), int(giant->parent()->childCount()) - 1);
    host->StepSeconds(0.6);
    EXPECT_EQ(giant->GetSiblingIndex(), int(giant->parent()->childCount()) - 1);
    EXPECT_TRUE(endGames.empty());  // still growing
    host->StepSeconds(1.2);
    EXPECT_NEAR(giant->localScale.x, Level11Controller_::GROWN_SCALE, 1e-4);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    Shot("trick_9_won.png");
}

// The step to the front runs on real time: a window that stops game time does not hold it,
// while the growing (game time) waits.
TEST_F(TrickNineToFourteen, TheGiantStepsToTheFrontOnRealTimeEvenWithGameTimeStopped) {
    auto* c = Play<Level11Controller_>(9);
    ASSERT_NE(c, nullptr);
    engine::Transform* giant = c->hulk->transform();
    ASSERT_TRUE(host->TapObject("Giant"));
    engine::Time::SetTimeScale(0);
    host->StepSeconds(0.6);
    EXPECT_EQ(giant->GetSiblingIndex(), giant->parent()->childCount() - 1);
    EXPECT_NEAR(giant->localScale.x, 1, 1e-4);
    EXPECT_TRUE(endGames.empty());
    engine::Time::SetTimeScale(1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickNineToFourteen, TheFishBehindTheSuitCountOnlyOnceItIsDraggedAway) {
    auto* c = Play<Level16Controller_>(10);
    ASSERT_NE(c, nullptr);
    Shot("trick_10.png");
    auto digits = [&] { return host->Find("Digits")->GetComponent<engine::Text>()->text; };
    ASSERT_TRUE(host->TapObject("Minus"));
    EXPECT_EQ(digits(), "0");  // never below 0
    Enter(5);                  // the fish in plain sight
    EXPECT_EQ(digits(), "5");
    ExpectOnlyTheLoseSound("five");

    // Dragged off its air tube the suit stays where it was left and drifts there.
    Vector2 tube = At("Tube");
    Vector2 letGo = At("Suit") + Vector2{-300, -120};
    ASSERT_TRUE(host->DragObject("Suit", letGo, 0.4));
    // It followed the finger all the way: the drift waited for the release.
    EXPECT_NEAR(At("Suit").x, letGo.x, 2);
    EXPECT_NEAR(At("Suit").y, letGo.y, 2);
    EXPECT_TRUE(c->isSuitMove);
    EXPECT_TRUE(lm()->isActionCorrect);
    EXPECT_GE(LevelBaseController::Distance(At("Suit"), tube), c->deltaDistance);
    Vector2 left = At("Suit");
    host->StepSeconds(c->time * 0.5);
    EXPECT_GT(At("Suit").y, left.y + 5);  // drifting up
    EXPECT_NEAR(At("Suit").x, left.x, 1e-3);
    // A press stops the drift; the release lets it start again from there.
    ASSERT_TRUE(host->Press(host->Find("Suit"), At("Suit")));
    Vector2 held = At("Suit");
    host->StepSeconds(0.3);
    EXPECT_NEAR(At("Suit").y, held.y, 1e-3);
    host->Release(held);
    host->StepSeconds(0.3);
    EXPECT_GT(At("Suit").y, held.y + 1);
    Shot("trick_10_suit_away.png");

    ASSERT_TRUE(host->TapObject("Clear"));
    EXPECT_EQ(digits(), "0");
    Enter(9);
    ExpectOnlyTheLoseSound("nine");
    ASSERT_TRUE(host->TapObject("Clear"));
    Enter(Level16Controller_::ANSWER);
    EXPECT_EQ(digits(), "8");
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickNineToFourteen, TheCapybaraThawsOnlyWithBothCloudsOffTheSunAtOnce) {
    auto* c = Play<Level17Controller_>(11);
    ASSERT_NE(c, nullptr);
    Shot("trick_11.png");
    Vector2 sun = At("Sunbeam");
    Vector2 home1 = At("Cloud1");
    // One cloud away, then back over the sun, then the other away: never both at once.
    ASSERT_TRUE(host->DragObject("Cloud1", home1 + Vector2{-260, -380}, 0.3));
    host->StepSeconds(0.3);
    EXPECT_FALSE(c->isComplete);
    ASSERT_TRUE(host->DragObject("Cloud1", home1, 0.3));
    ASSERT_TRUE(host->DragObject("Cloud2", At("Cloud2") + Vector2{260, -380}, 0.3));
    host->StepSeconds(0.3);
    EXPECT_FALSE(c->isComplete);
    EXPECT_FALSE(Shown("Sunbeam"));
    EXPECT_EQ(Sounds("Sounds/lose"), 0);  // moving a cloud is never a wrong answer

    ASSERT_TRUE(host->DragObject("Cloud1", home1 + Vector2{-260, -380}, 0.3));
    EXPECT_GT(LevelBaseController::Distance(At("Cloud1"), sun), c->deltaDistance);
    EXPECT_TRUE(c->isComplete);
    EXPECT_TRUE(Shown("Sunbeam"));
    EXPECT_TRUE(Shown("CapybaraSleep"));  // the ice melts first
    host->StepSeconds(0.5);
    Shot("trick_11_melting.png");
    host->StepSeconds(1.2);
    EXPECT_TRUE(Shown("CapybaraAwake"));
    EXPECT_FALSE(Shown("CapybaraSleep"));
    EXPECT_FALSE(Shown("Ice"));
    EXPECT_NEAR(host->Find("Puddle")->transform()->localScale.x, 1, 1e-4);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickNineToFourteen, TheMilkGoesToTheMotherCowNotTheBull) {
    auto* c = Play<Level21Controller>(12);
    ASSERT_NE(c, nullptr);
    Shot("trick_12.png");
    ASSERT_EQ(c->cowChild.size(), 2u);
    engine::Transform* calf = c->cowChild[0]->transform();
    float still = calf->localEulerAngles.z;
    host->StepSeconds(0.2);
    EXPECT_EQ(calf->localEulerAngles.z, still);  // the calves wait, frozen

    Vector2 home = At("Milk");
    ASSERT_TRUE(host->DragObject("Milk", At("Bull"), 0.3));
    host->StepSeconds(1);
    ExpectOnlyTheLoseSound("the bull");
    EXPECT_NEAR(At("Milk").x, home.x, 1e-3);
    EXPECT_NEAR(At("Milk").y, home.y, 1e-3);

    ASSERT_TRUE(host->DragObject("Milk", At("Cow"), 0.3));
    EXPECT_TRUE(c->isComplete);
    EXPECT_TRUE(Shown("CowHappy"));
    EXPECT_TRUE(Shown("BullCry"));
    EXPECT_FALSE(Shown("CowSad"));
    EXPECT_FALSE(Shown("BullHappy"));
    EXPECT_TRUE(lm()->isGameplaying);  // the win comes half a second later
    host->StepSeconds(0.2);
    EXPECT_NE(calf->localEulerAngles.z, still);
    Shot("trick_12_won.png");
    host->StepSeconds(1);
    EXPECT_EQ(Sounds("Sounds/lose"), 0);  // let go after the right drag: no wrong move
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

namespace {
// Holds a runner down for a while, one press through the host's finger.
void HoldRunner(app::HeadlessHost& host, const engine::GameObject* runner, Vector2 at,
                double seconds) {
    ASSERT_TRUE(host.Press(runner, at));
    host.StepSeconds(seconds);
    host.Release(at);
}
}  // namespace

TEST_F(TrickNineToFourteen, TheRaceIsLostWhenTheBoyArrivesFirst) {
    auto* c = Play<Level20Controller_>(13);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Question(), "Help Grandma win the race!  ");
    Shot("trick_13.png");
    float startX = c->rootBoy->localPosition.x;
    host->StepSeconds(0.5);
    EXPECT_EQ(c->rootBoy->localPosition.x, startX);  // nobody runs before the start

    ASSERT_TRUE(host->TapObject("ButtonRun"));
    EXPECT_FALSE(Shown("ButtonRun"));
    // Holding the girl stops her body and her legs; the boy runs on and arrives first.
    Vector2 girl = At("Girl");
    ASSERT_TRUE(host->Press(host->Find("Girl"), girl));
    host->StepSeconds(0.5);
    EXPECT_EQ(c->speedGirl, 0);
    EXPECT_EQ(c->girl->timeScale, 0);
    float girlX = c->rootGirl->localPosition.x;
    host->StepSeconds(0.5);
    EXPECT_EQ(c->rootGirl->localPosition.x, girlX);
    host->Release(girl);
    EXPECT_EQ(c->speedGirl, c->speedGirlOrigin);
    EXPECT_EQ(c->girl->timeScale, 1);

    ASSERT_TRUE(host->StepUntil([&] { return !lm()->isGameplaying; }, 15));
    EXPECT_LE(LevelBaseController::Distance(c->rootBoy.Get(), c->destinationBoy.Get()),
              c->deltaDistance);
    EXPECT_GT(LevelBaseController::Distance(c->rootGranny.Get(), c->destinationGranny.Get()),
              c->deltaDistance);
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{false});  // lost outright: the end window opens
    EXPECT_EQ(c->speedBoy, 0);
    EXPECT_EQ(c->boy->timeScale, 0);
}

// The boy and Grandma cross in the same frame: the boy was looked at first, so the race is lost,
// and only once.
TEST_F(TrickNineToFourteen, TheRaceHasOneResultWhenTwoArriveInTheSameFrame) {
    auto* c = Play<Level20Controller_>(13);
    ASSERT_NE(c, nullptr);
    // Both set just short of the line, in canvas units (the distances are screen pixels).
    float scale = LevelBaseController::CanvasOf(c->road.Get())->Scale();
    engine::Transform* granny = c->rootGranny.Get();
    auto placeShort = [&](engine::Transform* root, engine::Transform* goal, float by) {
        float gap = LevelBaseController::Distance(root, goal);
        root->localPosition.x += (gap - c->deltaDistance - by) / scale;
    };
    placeShort(c->rootBoy.Get(), c->destinationBoy.Get(), 1);
    placeShort(granny, c->destinationGranny.Get(), 0.5f);
    ASSERT_TRUE(host->TapObject("ButtonRun"));
    host->StepSeconds(1);
    EXPECT_LE(LevelBaseController::Distance(granny, c->destinationGranny.Get()), c->deltaDistance);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_EQ(Sounds("Sounds/win"), 0);
}

// A slow phone's frame (the longest the clock gives, 1/3 s) carries Grandma from short of her
// line to past it: she crossed it, and the race is hers.
TEST_F(TrickNineToFourteen, ALongFrameCannotCarryARunnerThroughTheLine) {
    auto* c = Play<Level20Controller_>(13);
    ASSERT_NE(c, nullptr);
    float scale = LevelBaseController::CanvasOf(c->road.Get())->Scale();
    engine::Transform* granny = c->rootGranny.Get();
    const float longFrame = host->world().time().maximumDeltaTime;
    float stride = c->speedGranny * longFrame;  // canvas units in that frame
    ASSERT_GT(stride, 2 * c->deltaDistance) << "the frame must be able to jump the band";
    // Short of the band by half of what the stride leaves over, so that she lands past it.
    float by = (stride - 2 * c->deltaDistance) / 2;
    ASSERT_GT(by, 3 * c->speedGranny * float(app::HeadlessHost::kStep));
    float gap = LevelBaseController::Distance(granny, c->destinationGranny.Get());
    granny->localPosition.x += (gap - c->deltaDistance - by) / scale;
    ASSERT_TRUE(host->TapObject("ButtonRun"));
    ASSERT_TRUE(lm()->isGameplaying);
    host->clock().Advance(longFrame - app::HeadlessHost::kStep);
    host->StepFrame();
    EXPECT_GT(LevelBaseController::Distance(granny, c->destinationGranny.Get()), c->deltaDistance)
        << "she is past the line";
    EXPECT_FALSE(lm()->isGameplaying);
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickNineToFourteen, TheRaceIsWonWhenGrandmaArrivesFirst) {
    auto* c = Play<Level20Controller_>(13);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(host->TapObject("ButtonRun"));
    // One finger, turn by turn: the boy, then the girl, then the boy again.
    HoldRunner(*host, host->Find("Boy"), At("Boy"), 2.5);
    HoldRunner(*host, host->Find("Girl"), At("Girl"), 2.5);
    Shot("trick_13_racing.png");
    HoldRunner(*host, host->Find("Boy"), At("Boy"), 1.0);
    ASSERT_TRUE(host->StepUntil([&] { return !lm()->isGameplaying; }, 15));
    EXPECT_LE(LevelBaseController::Distance(c->rootGranny.Get(), c->destinationGranny.Get()),
              c->deltaDistance);
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    float boyX = c->rootBoy->localPosition.x;
    host->StepSeconds(1);
    EXPECT_EQ(c->rootBoy->localPosition.x, boyX);  // game over: everyone stops
}

TEST_F(TrickNineToFourteen, TheFlashlightFollowsTheFingerAndSevenStarsWin) {
    auto* c = Play<Level23Controller_>(14);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(lm()->objectAttachs.size(), 1u);
    engine::GameObject* sky = lm()->objectAttachs[0].Get();
    ASSERT_NE(sky, nullptr);
    int stars = 0;
    for (auto& child : sky->children()) stars += child->name.rfind("Star", 0) == 0;
    EXPECT_EQ(stars, c->result);
    EXPECT_EQ(c->result, 7);
    EXPECT_EQ(c->currentBomb.Get(), nullptr);

    // The light goes where the finger is, over the star, and away when the finger lifts.
    engine::GameObject* star = host->Find("Star2");
    ASSERT_NE(star, nullptr);
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Vector3 s = cam->WorldToScreenPoint(star->transform()->position());
    ASSERT_TRUE(host->Press(Sky(c), {s.x + 150, s.y}));  // the flashlight is a finger on the sky
    ASSERT_NE(c->currentBomb.Get(), nullptr);
    auto* light = c->currentBomb->GetComponent<engine::Light2D>();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->IsLit({star->transform()->position().x, star->transform()->position().y}));
    host->MoveTo({s.x, s.y});
    host->StepFrames(2);
    EXPECT_TRUE(light->IsLit({star->transform()->position().x, star->transform()->position().y}));
    Shot("trick_14.png");
    engine::GameObject* shown = c->currentBomb.Get();
    host->Release({s.x, s.y});
    EXPECT_EQ(c->currentBomb.Get(), nullptr);
    EXPECT_FALSE(shown->activeSelf());  // back in the pool

    Enter(6);
    ExpectOnlyTheLoseSound("six");
    ASSERT_TRUE(host->TapObject("Clear"));
    Enter(7);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    // The night sky goes with the level.
    lm()->DestroyLevel();
    host->StepFrames(1);
    EXPECT_TRUE(lm()->objectAttachs.empty());
    EXPECT_EQ(host->Find("NightSky"), nullptr);
}

// A finger put down on the HUD or the number entry is no flashlight, even when it
// slides on over the sky; a finger put down on the sky is.
TEST_F(TrickNineToFourteen, OnlyAFingerPutDownOnTheSkyHoldsTheFlashlight) {
    auto* c = Play<Level23Controller_>(14);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(Sky(c), nullptr);
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Vector3 star = host->Find("Star2")->transform()->position();
    engine::Vector3 s = cam->WorldToScreenPoint(star);
    Vector2 onStar{s.x, s.y};
    for (const char* part :
         {"HintButton", "SkipButton", "RetryButton", "OpenSettings", "Plus", "Clear"}) {
        SCOPED_TRACE(part);
        engine::GameObject* go = host->Find(part);
        ASSERT_NE(go, nullptr);
        Vector2 at = *app::HeadlessHost::ScreenPointOf(go);
        ASSERT_TRUE(host->Press(go, at));
        EXPECT_EQ(c->currentBomb.Get(), nullptr);
        EXPECT_FALSE(c->isPressDown);
        // Slid off the button onto a star and let go there: no click, and still no light.
        for (int i = 1; i <= 10; ++i) host->MoveTo(Vector2::Lerp(at, onStar, i / 10.0f));
        EXPECT_EQ(c->currentBomb.Get(), nullptr);
        host->Release(onStar);
        host->StepSeconds(0.5);
        EXPECT_TRUE(lm()->isGameplaying);
        EXPECT_EQ(lm()->currentLevel.Get(), c->gameObject()) << "the puzzle was left or reloaded";
    }
    ASSERT_TRUE(host->Press(Sky(c), onStar));
    ASSERT_NE(c->currentBomb.Get(), nullptr);
    auto* light = c->currentBomb->GetComponent<engine::Light2D>();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->IsLit({star.x, star.y}));
    host->Release(onStar);
    EXPECT_EQ(c->currentBomb.Get(), nullptr);
}

// The bot from a finished story: it walks to the TV and solves the first fourteen puzzles in
// order with the finger alone, then the counter stands at 15.
TEST(TrickPuzzlesAutoplay, TheBotSolvesTheFirstFourteenPuzzles) {
    TempDataDir data;
    testing_support::WriteFinishedStory({.tv = 2});
    auto host = testing_support::StartApp(data);
    std::vector<std::string> lines;
    app::AutoplayResult r = testing_support::PlayTo(*host, "vl:15", lines);
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::VEXALUMO_LEVEL(), 15);
    ASSERT_EQ(lines.size(), 14u);
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(lines[size_t(n - 1)].rfind("vl level " + std::to_string(n) + " finished", 0), 0u)
            << lines[size_t(n - 1)];
}
