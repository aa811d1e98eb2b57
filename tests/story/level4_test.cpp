// Chapter 4 played through the headless host: the MC's question, the carpet's add button, the
// dusty floor mopped clean by drags, the carpet choice and the end-of-level window.
#include "story/level4_controller.h"

#include "house/rooms/living_room_controller.h"
#include "platform/destructible.h"
#include "story/chapter_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

struct Chapter4 : story_test::ChapterFixture {
    Level4Controller* level() { return Level<Level4Controller>(); }

    void BootHere(int segment) {
        // A replay must start without the carpet of an earlier run.
        Boot(4, segment, PlayerDataPrefabs::SLOT_LIVINGROOM_CARPET);
    }
    // Sweeps the finger across the dust row by row; `midway` runs before the first row.
    void Mop(const std::function<void()>& midway = {}, int passes = 6) {
        engine::DestructibleSprite* dust = level()->destructible.Get();
        ASSERT_NE(dust, nullptr);
        Vector3 c = dust->transform()->position();
        Vector2 half = dust->DrawSize() * 0.5f;
        if (midway) midway();
        for (int pass = 0; pass < passes && dust->RemainingAlpha() >= 0.0001f; ++pass)
            for (float y = -half.y - 0.2f; y <= half.y + 0.25f; y += 0.4f) {
                // Once clean the finger lifts: more sweeps would tap the closing bubble away.
                if (dust->RemainingAlpha() < 0.0001f) return;
                Sweep({c.x - half.x - 0.8f, c.y + y, 0},
                      {c.x + half.x + 0.8f, c.y + y, 0}, 0.5);
            }
    }
    void PlayToTheMop() {
        Level4Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CARPET());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CARPET_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_FALSE(Shown("Cat"));
        EXPECT_FALSE(Shown("Dust"));
        CloseBubble("Ok, what is lacking here?");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CARPET());
        ASSERT_TRUE(host->StepUntil([&] { return Shown("AddCarpetButton"); }, 2));
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->TapObject("AddCarpetButton"));
        host->StepFrames(2);
        EXPECT_FALSE(Shown("AddCarpetButton"));
        EXPECT_EQ(l->stepIndex, Level4Controller::SCRUB_STEP);
        EXPECT_TRUE(Shown("Dust"));
        EXPECT_TRUE(l->isPlayable);
    }
};

}  // namespace

TEST_F(Chapter4, PlayedFromTheQuestionThroughTheMopToTheCarpetAndTheEndWindow) {
    BootHere(1710);
    PlayToTheMop();
    Level4Controller* l = level();
    engine::GameObject* mop = l->stampMop.Get();
    ASSERT_NE(mop, nullptr);
    Mop([&] {
        // The mop's place is where the finger is, without an offset.
        Vector2 at = ScreenOf({1.9f, -3.5f, 0});
        ASSERT_TRUE(host->Press(nullptr, at));
        host->StepFrames(2);
        Vector3 world = engine::Camera::main()->ScreenToWorldPoint({at.x, at.y, 0});
        EXPECT_NEAR(mop->transform()->position().x, world.x, 1e-3);
        EXPECT_NEAR(mop->transform()->position().y, world.y, 1e-3);
        Shot("chapter4");
        host->Release(at);
    });
    EXPECT_LT(l->destructible->RemainingAlpha(), 0.0001f);
    EXPECT_EQ(l->stepIndex, 3);
    EXPECT_FALSE(l->isPlayable);
    // Mopping on over the clean floor ends nothing a second time.
    host->Hold(nullptr, ScreenOf({0.2f, -2.9f, 0}), 0.3);
    EXPECT_EQ(l->stepIndex, 3);

    CloseBubble(" What a nice carpet here.");
    EXPECT_TRUE(endGames.empty()) << "the window waits for the carpet";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CARPET_USED(), 1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter4, TheFloorIsNotMoppedWhileTheCarpetsButtonShows) {
    BootHere(1710);
    PlayToTheMop();
    Level4Controller* l = level();
    // The button back on screen (the room showing it again): mopping must wait for it to go.
    LivingRoomController::Instance()->addCarpetButton->SetActive(true);
    float before = l->destructible->RemainingAlpha();
    Mop({}, 1);
    EXPECT_FLOAT_EQ(l->destructible->RemainingAlpha(), before);
    EXPECT_EQ(l->stepIndex, Level4Controller::SCRUB_STEP);
    LivingRoomController::Instance()->addCarpetButton->SetActive(false);
    Mop();
    EXPECT_EQ(l->stepIndex, 3);
}

TEST_F(Chapter4, InSegment1711TheWindowComesFirstAndTheCarpetAfter) {
    BootHere(1711);
    PlayToTheMop();
    Mop();
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    int before = GameManager::Instance()->dataCreatePlayer.currentLevel;
    Next();
    CloseBubble(" What a nice carpet here.");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CARPET_USED(), 1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, before + 1);
}

using Chapter4Bot = story_test::BotRun;

TEST_P(Chapter4Bot, PlaysItFromASaveAtIt) {
    PlaysThrough(4, &PlayerDataPrefabs::LIVINGROOM_CARPET_USED);
}

INSTANTIATE_TEST_SUITE_P(Segments, Chapter4Bot, ::testing::Values(1710, 1711, 1712));
