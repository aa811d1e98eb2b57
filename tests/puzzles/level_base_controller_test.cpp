// The trick-puzzle frame on a reduced play scene: the question texts, right and wrong answers,
// the number entry and a draggable element going home.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "core/event_dispatcher.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "puzzles/hold_object.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/level_count_number.h"
#include "puzzles/level_drag_one_step.h"
#include "puzzles/question_text.h"
#include "puzzles/ui_handle_number.h"
#include "puzzles/vl_drag_object.h"
#include "support/game_fixture.h"

using testing_support::GameFixture;

namespace {
// Assembles just enough of the house for a LevelManager to run puzzle controllers. Tests add a
// level with MakeLevel, drive its controller directly, step the world, then check endGames, Sounds
// and the manager's flags.
struct TrickFrame : ::testing::Test {
    GameFixture game{true};
    engine::GameObject* house = nullptr;
    LevelManager* lm = nullptr;
    // One entry per ShowEndGame event, true for a win. Comparing the whole vector with {true}
    // checks both the result and that it came exactly once.
    std::vector<bool> endGames;
    size_t soundsBefore = 0;  // the silent device outlives a test

    void SetUp() override {
        // The finished story is set and saved before the LevelManager exists, so whatever it reads
        // while starting is already in place.
        game.gm->dataCreatePlayer.currentLevel = 21;  // the story is over
        game.gm->dataCreatePlayer.lastLevel = 21;
        PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1);
        game.gm->SaveDataCreatePlayer();
        house = engine::GameObject::Create("House");
        // Kept inactive until the manager's two parent transforms are set and the Center child
        // exists, so that activation finds a complete house.
        house->SetActive(false);
        lm = house->AddComponent<LevelManager>();
        lm->levelsParentTranform =
            engine::GameObject::Create("Levels", house->transform())->transform();
        lm->levelsParentRectTransform =
            engine::GameObject::Create("LevelsUI", house->transform())->transform();
        engine::GameObject::Create("Center", house->transform());
        house->SetActive(true);
        // The payload must be a bool: any_cast throws on any other type.
        EventDispatcherExtension::RegisterListener(lm, EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
        game.Step();
        // Set by hand because these levels are built directly rather than loaded through the
        // manager. The tests then read the flag to see that a wrong answer leaves the puzzle
        // running.
        lm->isGameplaying = true;
        // Taken last, so sounds from earlier tests and from this setup stay out of the counts.
        soundsBefore = engine::Audio::Silent()->events().size();
    }
    // Counts Effect events whose clip name matches exactly, starting at the soundsBefore mark.
    int Sounds(const std::string& clip) {
        int n = 0;
        const auto& events = engine::Audio::Silent()->events();
        for (size_t i = soundsBefore; i < events.size(); ++i)
            if (events[i].kind == engine::AudioEvent::Effect && events[i].clip == clip) ++n;
        return n;
    }
    // A level object with the question texts and a controller of type T.
    template <class T>
    T* MakeLevel(int puzzle) {
        // The counter has to be set before the level is activated, since it picks the question
        // row.
        PlayerDataPrefabs::VEXALUMO_LEVEL(puzzle);
        auto* level = engine::GameObject::Create("Level", lm->levelsParentRectTransform.Get());
        // The controller fills its texts during activation: callers read them straight after this
        // returns, with no frame in between. Activating before both Text fields are assigned would
        // leave it nothing to write to.
        level->SetActive(false);
        auto* q = engine::GameObject::Create("Question", level->transform());
        auto* d = engine::GameObject::Create("QuestionDrag", level->transform());
        T* c = level->AddComponent<T>();
        c->titleQuestion = q->AddComponent<engine::Text>();
        c->titleQuestionDrag = d->AddComponent<engine::Text>();
        level->SetActive(true);
        return c;
    }
};
}  // namespace

// Rows run from 1 to 20 and the counter wraps as (puzzle - 1) % 20 + 1: 24 gives row 4, 21 gives
// row 1, and 40 gives row 20, where a plain remainder would give 0.
TEST_F(TrickFrame, TheQuestionComesFromTheRowOfThePuzzleWrappedPastTwenty) {
    struct Case {
        int puzzle;
        // The colour's last two digits are its alpha, so ff000000 is fully transparent. The
        // question hides the word "dog" and the drag text hides everything else, so together they
        // show the sentence once while the word can move alone.
        const char* question;
        const char* drag;  // nullptr: the drag text is hidden
    } cases[] = {
        {4, "Give the <color=#ff000000>dog</color> a bone.",
         "<color=#ff000000>Give the</color> dog <color=#ff000000>a bone.</color>"},
        {24, "Give the <color=#ff000000>dog</color> a bone.",
         "<color=#ff000000>Give the</color> dog <color=#ff000000>a bone.</color>"},
        {40, "Turn on the <color=#ff000000>light</color> in the room.",
         "<color=#ff000000>Turn on the</color> light <color=#ff000000>in the room.</color>"},
        {21, "Find the odd one out.  ", nullptr},  // two blanks: empty middle and end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        auto* level = MakeLevel<LevelBaseController>(c.puzzle);
        EXPECT_EQ(level->titleQuestion->text, c.question);
        EXPECT_EQ(level->titleQuestionDrag->gameObject()->activeSelf(), c.drag != nullptr);
        if (c.drag) EXPECT_EQ(level->titleQuestionDrag->text, c.drag);
    }
}

TEST_F(TrickFrame, TwoRightTapsWinOnceWithTwoWinSoundsAndAWrongTapOnlyPlaysTheLoseSound) {
    auto* level = MakeLevel<LevelBaseController>(1);
    level->ClickInCorrect();
    game.world->StepSeconds(1);
    EXPECT_TRUE(lm->isGameplaying);
    EXPECT_TRUE(endGames.empty());
    EXPECT_EQ(Sounds("Sounds/lose"), 1);

    level->ClickCorrect();
    // Tapped again with no frame in between: the second tap still plays its sound, but the level
    // ends only once.
    level->ClickCorrect();
    game.world->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_EQ(Sounds("Sounds/win"), 3);  // two taps, then the end-of-level result
}

TEST_F(TrickFrame, TheNumberEntryCountsFromZeroAndOnlyTheResultWins) {
    auto* level = MakeLevel<LevelCountNumber>(5);
    level->result = 10;
    auto* entryObject = engine::GameObject::Create("Entry", level->transform());
    auto* field = entryObject->AddComponent<engine::InputField>();
    auto* entry = entryObject->AddComponent<UIHandleNumber>();
    entry->ifTextNumber = field;
    level->uiHandleNumber = entry;
    game.Step();  // Start: the answer is wired, the field shows 0
    EXPECT_EQ(field->text, "0");

    // Decreasing at 0 leaves the number at 0 instead of going negative.
    entry->ClickDecrease();
    EXPECT_EQ(entry->currentNumber, 0);
    for (int i = 0; i < 3; ++i) entry->ClickIncrease();
    EXPECT_EQ(field->text, "3");
    field->onEndEdit.Invoke("twelve");  // not a number: unchanged
    EXPECT_EQ(entry->currentNumber, 3);
    // A typed number replaces the count, so 3 becomes 9 rather than 39 or 12.
    field->onEndEdit.Invoke("9");
    EXPECT_EQ(entry->currentNumber, 9);
    // 9 is not the result of 10, so this is a wrong answer: one lose sound, and play goes on.
    entry->ClickAccept();
    game.world->StepSeconds(1);
    EXPECT_TRUE(lm->isGameplaying);
    EXPECT_EQ(Sounds("Sounds/lose"), 1);

    // Without this reset the ten increases below would run from 9 to 19 and miss the result.
    entry->ClickDelete();
    EXPECT_EQ(field->text, "0");
    for (int i = 0; i < 10; ++i) entry->ClickIncrease();
    entry->ClickAccept();
    game.world->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickFrame, ADraggedElementGoesHomeAndIsAWrongMoveOnlyBeforeTheRightDrag) {
    auto* level = MakeLevel<LevelDragOneStep>(20);
    // The reach around the lamp at (400, 600). The first drag ends at (300, 300), about 316 away,
    // and the second at (390, 610), about 14 away, so only the second counts.
    level->deltaDistance = 50;
    auto* word = engine::GameObject::Create("Word", level->transform());
    word->transform()->SetPosition({100, 100, 0});
    auto* lamp = engine::GameObject::Create("Lamp", level->transform());
    lamp->transform()->SetPosition({400, 600, 0});
    auto* drag = word->AddComponent<VLDragObject>();
    level->from = word->transform();
    level->to = lamp->transform();
    game.Step();

    engine::PointerEventData e;
    e.position = {300, 300};
    drag->OnDragDelegate(e);
    drag->OnDragReleaseFail();  // let go short of the lamp
    // Long enough for the word to travel back to its starting point at (100, 100).
    game.world->StepSeconds(0.6);
    EXPECT_EQ(Sounds("Sounds/lose"), 1);
    EXPECT_NEAR(word->transform()->position().x, 100, 1e-3);
    EXPECT_NEAR(word->transform()->position().y, 100, 1e-3);

    e.position = {390, 610};
    drag->OnDragDelegate(e);
    // The distance is checked in the frame update, not in the drag call, so a frame must pass
    // before the release for isActionCorrect to be set.
    game.Step();  // the rule sees the word at the lamp
    EXPECT_TRUE(lm->isActionCorrect);
    // The same call as after the first drag. With isActionCorrect already set it is no longer a
    // wrong move, so the lose count stays at 1.
    drag->OnDragReleaseFail();
    game.world->StepSeconds(0.6);
    EXPECT_EQ(Sounds("Sounds/lose"), 1);  // no second lose sound
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

// Parse returns the text without its tags and reports each coloured stretch as offsets into that
// plain text, with the end exclusive.
TEST(QuestionTextMarkup, ColouredStretchesAreFoundAndOtherTextIsLeftAsItIs) {
    std::vector<QuestionText::Span> spans;
    EXPECT_EQ(QuestionText::Parse(
                  "<color=#ff000000>Give the</color> dog <color=#ff000000>a bone.</color>", &spans),
              "Give the dog a bone.");
    // An ASSERT, because the lines below index both spans and must not run if one is missing.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].begin, 0u);
    EXPECT_EQ(spans[0].end, 8u);
    EXPECT_EQ(spans[0].color.a, 0);
    // "Give the" takes 0 to 8 and " dog " the next five characters, so the second stretch starts
    // at 13 and its seven characters end at 20.
    EXPECT_EQ(spans[1].begin, 13u);
    EXPECT_EQ(spans[1].end, 20u);

    // Emptied so that the spans found above cannot be mistaken for results of the malformed texts.
    spans.clear();
    // "zz" is not a hex colour, so the opening tag and its closing partner both stay in the text
    // as typed.
    EXPECT_EQ(QuestionText::Parse("a <color=#zz>b</color> c", &spans), "a <color=#zz>b</color> c");
    // Here the colour is valid but the closing tag is absent, which also leaves the text whole and
    // yields no span.
    EXPECT_EQ(QuestionText::Parse("open <color=#ff0000ff>never closed", &spans),
              "open <color=#ff0000ff>never closed");
    EXPECT_TRUE(spans.empty());
}

TEST(HoldObjectPress, TellsItsCallbackOfEachPressAndRelease) {
    // A plain TEST has no fixture to supply a world, so one is made before any object is created.
    engine::World world(std::make_unique<engine::SimulatedClock>());
    auto* go = engine::GameObject::Create("Runner");
    auto* hold = go->AddComponent<HoldObject>();
    std::vector<bool> seen;
    engine::PointerEventData e;
    hold->OnPointerDown(e);  // no callback yet: nothing happens
    hold->SetCallback([&](bool held) { seen.push_back(held); });
    hold->OnPointerDown(e);
    hold->OnPointerUp(e);
    // Exactly two entries: the press made before the callback was set is dropped, not delivered
    // later.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
