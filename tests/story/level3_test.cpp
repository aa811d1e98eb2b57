// Chapter 3 played through the headless host: the hungry MC's bubbles, the find-cat button, hide
// and seek won (or lost, retried and won), the cabinet choice and the end-of-level window.
#include "story/level3_controller.h"

#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

namespace {

// The tests share one path: boot at the chapter, play up to the board, then win or lose the board
// the segment brings. What differs afterwards is whether the cabinet choice or the end window
// comes first.
struct Chapter3 : story_test::ChapterFixture {
    Level3Controller* level() { return Level<Level3Controller>(); }

    void BootHere(int segment) {
        // A replay must start without the cabinet of an earlier run.
        Boot(3, segment, PlayerDataPrefabs::SLOT_LIVINGROOM_CABINET);
    }
    // From the start to the board behind the find-cat button.
    void PlayToTheBoard() {
        Level3Controller* l = level();
        ASSERT_NE(l, nullptr);
        // These starting values give the later checks their meaning: the unlock flag turning true
        // and the used slot turning 1 must then come from this run.
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CABINET());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CABINET_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_FALSE(Shown("Cat")) << "the cat is hiding";
        CloseBubble("Oh, I'm hungry now. It's time for a cheat meal.");
        const std::string findCat = "Kitty, where are you? Come out, come out, wherever you are~";
        auto* bubbles = BubbleController::Instance();
        // This bubble is read while it is still open and not closed like the one before, because
        // the find-cat button is what answers it.
        ASSERT_TRUE(host->StepUntil([&] { return Shown("FindCatButton"); }, 10));
        EXPECT_EQ(bubbles->currentContent, findCat);
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CABINET());
        EXPECT_TRUE(l->isPlayable);
        // A tap on the bubble itself does not answer it.
        ASSERT_TRUE(TapBubbleLayer());
        // Half a second gives a wrongly accepted tap time to show, so the unchanged text and step
        // prove it was ignored.
        host->StepSeconds(0.5);
        EXPECT_EQ(bubbles->currentContent, findCat);
        EXPECT_EQ(l->stepIndex, 1);

        ASSERT_TRUE(host->TapObject("FindCatButton"));
        host->StepFrames(3);
        EXPECT_EQ(bubbles->curentType, BubbleType::None);
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_FALSE(l->isPlayable);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(MCShown()) << "the MC steps aside for the chase";
    }
    // Null means either that there is no Game object or that its board is of another kind, as in
    // segment 1711, where the board is a marshmallow sort.
    HnSGameplay* Chase() {
        engine::GameObject* game = host->Find("Game");
        return game ? game->GetComponentInChildren<HnSGameplay>() : nullptr;
    }
};

}  // namespace

TEST_F(Chapter3, PlayedFromTheHiddenCatToTheCabinetAndTheEndWindow) {
    BootHere(1710);
    PlayToTheBoard();
    host->StepFrames(2);
    PlayHideAndSeek(true, [this] { Shot("chapter3"); });
    CloseBubble("Oh, you hid in the cabinet? Go out and have your meal now!");
    EXPECT_TRUE(MCShown());
    // endGames holds one entry per finished level, true for a win, so empty means no result has
    // been reported yet.
    EXPECT_TRUE(endGames.empty()) << "the window waits for the cabinet";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CABINET_USED(), 1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter3, ACaughtCatOpensTheLoseWindowAndItsRetryRunsTheChaseAgain) {
    BootHere(1710);
    PlayToTheBoard();
    host->StepFrames(2);
    // A Ref is kept because it turns false once its object is destroyed, which is checked after
    // the retry. A raw pointer would stay non-null and dangle.
    engine::Ref<HnSGameplay> first = Chase();
    PlayHideAndSeek(false, {}, first.Get());
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_TRUE(WindowOpenAs(false));
    EXPECT_EQ(level()->stepIndex, 2) << "a lost chase does not move the chapter on";
    // Read before the retry to show that neither the retry nor the win changes the level number.
    // Only the next button does, here from 3 to 4.
    int currentLevel = GameManager::Instance()->dataCreatePlayer.currentLevel;

    Retry();
    host->StepFrames(3);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(first) << "the caught chase is gone";
    // The board has to be looked up again, since the retry builds a new one that has not started
    // yet.
    HnSGameplay* again = Chase();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->start);
    EXPECT_EQ(level()->stepIndex, 2);

    PlayHideAndSeek(true, {}, again);
    CloseBubble("Oh, you hid in the cabinet? Go out and have your meal now!");
    PickFree();
    host->StepSeconds(1.5);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // A one-element list needs none.
    EXPECT_EQ(endGames, (std::vector<bool>{false, true}));
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, currentLevel);
    Next();
    host->StepSeconds(0.5);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, currentLevel + 1);
}

TEST_F(Chapter3, InSegment1711TheChaseIsAMarshmallowSortAndTheWindowComesFirst) {
    BootHere(1711);
    PlayToTheBoard();
    EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type, InitGameplay::MARSHMALLOW);
    EXPECT_EQ(Chase(), nullptr);
    PlayMarshmallow(host->Find("Game")->GetComponentInChildren<MarshmallowGameplay>());
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 5));
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    // Read while the window is still open, so the last check covers the next button and the choice
    // together: the level rises by exactly one, not once for each.
    int before = GameManager::Instance()->dataCreatePlayer.currentLevel;
    Next();
    CloseBubble("Oh, you hid in the cabinet? Go out and have your meal now!");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CABINET_USED(), 1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, before + 1);
}

// The board is that of 1711 but the order is that of 1710: closing bubble, choice, then window.
TEST_F(Chapter3, InSegment1712TheMarshmallowSortComesBeforeTheChoice) {
    BootHere(1712);
    PlayToTheBoard();
    PlayMarshmallow(host->Find("Game")->GetComponentInChildren<MarshmallowGameplay>());
    CloseBubble("Oh, you hid in the cabinet? Go out and have your meal now!");
    EXPECT_TRUE(endGames.empty());
    PickFree();
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

using Chapter3Bot = story_test::BotRun;

TEST_P(Chapter3Bot, PlaysItFromASaveAtIt) {
    // The accessor is passed uncalled, so the slot can be read after the run and not before it.
    PlaysThrough(3, &PlayerDataPrefabs::LIVINGROOM_CABINET_USED);
}

// The suite name must match the one in TEST_P. Each segment becomes its own test, with index 0 for
// 1710 and 2 for 1712.
INSTANTIATE_TEST_SUITE_P(Segments, Chapter3Bot, ::testing::Values(1710, 1711, 1712));
