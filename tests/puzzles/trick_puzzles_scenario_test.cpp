// The first trick puzzles played in the free house through the headless host: taps only, the
// right one wins, a wrong one only costs the lose sound.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "data/locale.h"
#include "data/localization.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/level_manager.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/trick_fixture.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

namespace {
using TrickScenario = trick_test::TrickFixture;
}  // namespace

// Each case is a whole run of its own: a fresh boot, a wrong tap that must leave the puzzle open,
// then the right tap in that same run. This also proves that a mistake doesn't block the win that
// follows it.
TEST_F(TrickScenario, EachOfTheFirstPuzzlesIsWonByItsRightTapAfterAWrongOne) {
    struct Case {
        int puzzle;
        const char* question;
        const char* wrong;
        const char* right;
    } cases[] = {
        {1, "Find the odd one out.  ", "CatA", "CatC"},
        {2, "Two of them are impostors. Find them!  ", "Blue", "Yellow"},
        {3, "Who is the impostor?  ", "Green", "Red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        // The boot has to come before each case. The last check wants exactly one recorded end, so
        // a win carried over from the case before would make the list {true, true}.
        Boot();
        Play(c.puzzle);
        // The two trailing spaces belong to the expected text. The parts are joined with a space
        // between them, so an empty middle and end leave start + " " + "" + " " + "".
        EXPECT_EQ(Question(), c.question);
        EXPECT_FALSE(Shown("QuestionDrag"));  // no middle word to drag
        Shot("trick_" + std::to_string(c.puzzle) + ".png");

        // Asserted rather than expected, because a tap that lands on nothing would also leave the
        // puzzle running and the checks below would pass for the wrong reason.
        ASSERT_TRUE(host->TapObject(c.wrong));
        host->StepSeconds(1);
        EXPECT_TRUE(lm()->isGameplaying) << "a wrong tap leaves the puzzle running";
        EXPECT_TRUE(endGames.empty());

        ASSERT_TRUE(host->TapObject(c.right));
        // Play has to stop with the tap itself, so this is read before the extra second. The
        // recorded end is read only after it.
        EXPECT_FALSE(lm()->isGameplaying);
        host->StepSeconds(1);
        EXPECT_EQ(endGames, std::vector<bool>{true});
    }
}

TEST_F(TrickScenario, TheShadowlessPairAndTheExtraLegTurnIntoSkeletons) {
    Play(2);
    // Checked before the tap, so that the skeleton seen afterwards is known to come from the tap
    // and not from the template.
    EXPECT_FALSE(Shown("SkeletonRed"));
    ASSERT_TRUE(host->TapObject("Red"));
    EXPECT_TRUE(Shown("SkeletonRed"));
    // One tap uncovers both impostors. The test above wins by tapping Yellow and this one by
    // tapping Red, so either of the pair has to be accepted.
    EXPECT_TRUE(Shown("SkeletonYellow"));
    EXPECT_FALSE(lm()->isGameplaying);

    Boot();
    Play(3);
    ASSERT_TRUE(host->TapObject("Red"));
    EXPECT_TRUE(Shown("SkeletonRed"));
    EXPECT_FALSE(lm()->isGameplaying);
}

TEST_F(TrickScenario, PuzzleTwentyOneIsPuzzleOneAgain) {
    Play(21);
    // A prefix check: rfind with position 0 can match only at the start of the name, so whatever
    // follows "Level101" is allowed.
    EXPECT_EQ(lm()->currentLevel->name.rfind("Level101", 0), 0u);
    EXPECT_EQ(Question(), "Find the odd one out.  ");
}

TEST_F(TrickScenario, TheWordDogDraggedOutOfTheQuestionOntoTheBoneWins) {
    Play(4);
    EXPECT_TRUE(Shown("QuestionDrag"));
    // The last two hex digits of the colour are its alpha. At 00 the word is invisible but still
    // takes its room in the line, while the separate QuestionDrag object is the one the finger
    // moves.
    EXPECT_EQ(Question(), "Give the <color=#ff000000>dog</color> a bone.");
    Shot("trick_4.png");
    auto* word = host->Find("QuestionDrag");
    // Taken before the first drag, since it is the place the word must come back to after a wrong
    // drop.
    engine::Vector2 home = LevelBaseController::PointOf(word->transform());

    // Let go over the dog instead: the lose sound, and the word slides home.
    auto dogPoint = app::HeadlessHost::ScreenPointOf(host->Find("Head"));
    // The point has to be checked before it is dereferenced below; an object without a screen
    // point ends the test here.
    ASSERT_TRUE(dogPoint);
    ASSERT_TRUE(host->DragObject("QuestionDrag", *dogPoint, 0.3));
    // The slide home takes time, so the position is compared only after this second.
    host->StepSeconds(1);
    EXPECT_TRUE(lm()->isGameplaying);
    EXPECT_NEAR(LevelBaseController::PointOf(word->transform()).x, home.x, 1e-3);
    EXPECT_NEAR(LevelBaseController::PointOf(word->transform()).y, home.y, 1e-3);

    // The second drag starts from where the failed one left the word, so it also shows that a
    // wrong drop leaves the word free to be picked up again.
    auto bonePoint = app::HeadlessHost::ScreenPointOf(host->Find("Bone"));
    ASSERT_TRUE(bonePoint);
    ASSERT_TRUE(host->DragObject("QuestionDrag", *bonePoint, 0.3));
    host->StepSeconds(1);
    EXPECT_FALSE(lm()->isGameplaying);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickScenario, TheLegCountIsEnteredWithTheButtonsAndOnlyTenWins) {
    Play(5);
    Shot("trick_5.png");
    // Looks the text up anew on each call, so every check reads the count as it stands at that
    // moment.
    auto digits = [&] { return host->Find("Digits")->GetComponent<engine::Text>()->text; };
    // Zero is the lower bound. If the count went to -1 here, the eight presses below would show 7
    // instead of 8.
    ASSERT_TRUE(host->TapObject("Minus"));  // stays at 0
    EXPECT_EQ(digits(), "0");
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(host->TapObject("Plus"));
    EXPECT_EQ(digits(), "8");  // four cat legs twice, the bird forgotten
    ASSERT_TRUE(host->TapObject("Accept"));
    host->StepSeconds(1);
    EXPECT_TRUE(lm()->isGameplaying);
    EXPECT_TRUE(endGames.empty());

    // Clearing first makes the ten presses count from 0. Added to a count still at 8 they would
    // give 18, and the answer would be wrong.
    ASSERT_TRUE(host->TapObject("Clear"));
    EXPECT_EQ(digits(), "0");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(host->TapObject("Plus"));
    ASSERT_TRUE(host->TapObject("Accept"));
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickScenario, AfterTheClockStrikesTwelveCinderellaIsTheRightTap) {
    Play(6);
    EXPECT_EQ(Question(), "Which one is Cinderella?  ");
    Shot("trick_6.png");
    ASSERT_TRUE(host->TapObject("Princess"));  // before midnight she is only a princess
    host->StepSeconds(1);
    EXPECT_TRUE(lm()->isGameplaying);

    ASSERT_TRUE(host->TapObject("Clock"));
    // The clock swaps the scene: the princess goes and the dark and the midnight face appear.
    // Cinderella is tapped only after this change, in the same run as the wrong tap.
    EXPECT_FALSE(Shown("Princess"));
    EXPECT_TRUE(Shown("Dark"));
    EXPECT_TRUE(Shown("FaceMidnight"));
    EXPECT_TRUE(lm()->isGameplaying);  // the clock alone does not win
    ASSERT_TRUE(host->TapObject("Cinderella"));
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(TrickScenario, TheQuarrellingKidsArePulledApart) {
    Play(7);
    Shot("trick_7.png");
    // Reads the position at each call, so the same helper gives the girl's home before the drag
    // and her place after it.
    auto at = [&](const char* name) {
        return LevelBaseController::PointOf(host->Find(name)->transform());
    };
    engine::Vector2 girlHome = at("Girl");
    // A small pull is not enough: the lose sound, and the girl goes back.
    ASSERT_TRUE(host->DragObject("Girl", girlHome + engine::Vector2{-100, 0}, 0.3));
    host->StepSeconds(1);
    EXPECT_TRUE(lm()->isGameplaying);
    // Only x is compared, because the short pull went straight to the left by 100 and y was never
    // changed.
    EXPECT_NEAR(at("Girl").x, girlHome.x, 1e-3);

    // Far enough is measured every frame: won while the girl is still being pulled.
    ASSERT_TRUE(host->DragObject("Girl", {4, girlHome.y}, 0.3));  // to the screen's left edge
    host->StepSeconds(1);
    EXPECT_FALSE(lm()->isGameplaying);
    // The win replaces the quarrelling picture with the calm one, so both sides of the swap are
    // checked.
    EXPECT_TRUE(Shown("Calm"));
    EXPECT_FALSE(Shown("Quarrel"));
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

// The two neighbours of the right number come first and 29 last, because the win ends the puzzle
// and no answer could follow it.
TEST_F(TrickScenario, TheLeapYearFebruaryTakesExactlyTwentyNine) {
    for (int answer : {28, 30, 29}) {
        SCOPED_TRACE(answer);
        // The puzzle is opened only on the first pass. 30 and 29 are entered in the same run,
        // after the wrong answers before them.
        if (answer == 28) {
            Play(8);
            Shot("trick_8.png");
        }
        // Without this the presses would add up over the passes: 28 and then 30 more would read
        // 58.
        ASSERT_TRUE(host->TapObject("Clear"));
        for (int i = 0; i < answer; ++i) ASSERT_TRUE(host->TapObject("Plus"));
        ASSERT_TRUE(host->TapObject("Accept"));
        host->StepSeconds(1);
        EXPECT_EQ(lm()->isGameplaying, answer != 29);
    }
    // A single entry also proves that neither 28 nor 30 was recorded as an end.
    EXPECT_EQ(endGames, std::vector<bool>{true});
}

// Typed on a keyboard: the first digit replaces the 0 shown, and the edit ends (and counts) with
// the answer button, Return, a tap off the field, or another of the entry's buttons.
TEST_F(TrickScenario, ATypedNumberIsTheOneAnswered) {
    // The rows trace the field's rules: "2a9-" keeps only its digits and gives 29, "2999" is cut
    // to three digits and gives 299, and 28 with Plus or 30 with Minus is committed first and then
    // stepped to 29.
    struct Case {
        const char* typed;
        // "Accept" stands for no separate step: the edit is still open when the answer button is
        // pressed below.
        const char* end;  // how the edit ends before the answer
        const char* shown;
        bool wins;
    } cases[] = {
        {"29", "Accept", "29", true},     {"29", "Return", "29", true},
        {"29", "Calendar", "29", true},   {"28", "Plus", "29", true},
        {"2a9-", "Return", "29", true},   {"2999", "Return", "299", false},
        {"30", "Minus", "29", true},      {"29", "Clear", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then " + c.end);
        Boot();
        Play(8);
        auto* field = host->Find("Field")->GetComponent<engine::InputField>();
        EXPECT_EQ(field->text, "0");
        ASSERT_TRUE(host->TapObject("Field"));
        ASSERT_TRUE(field->isFocused());
        engine::UiKeyboard::InjectText(c.typed);
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not letters.
        if (std::string(c.end) == "Return")
            engine::UiKeyboard::InjectKey(engine::UiKeyboard::Key::Return);
        else if (std::string(c.end) == "Calendar")
            ASSERT_TRUE(host->Tap(nullptr, At("Calendar")));  // the picture takes no press: a tap outside
        else if (std::string(c.end) != "Accept")
            ASSERT_TRUE(host->TapObject(c.end));
        // Read before the answer is given, so a wrong number is told apart from a wrong verdict on
        // it.
        EXPECT_EQ(field->text, c.shown);
        ASSERT_TRUE(host->TapObject("Accept"));
        host->StepSeconds(1);
        EXPECT_EQ(lm()->isGameplaying, !c.wins);
        EXPECT_EQ(endGames, c.wins ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

// The question in scripts far from English, each drawn with the fonts at hand.
TEST_F(TrickScenario, QuestionsShowInJapaneseChineseKoreanRussianAndThai) {
    struct Case {
        SystemLanguage language;
        const char* table;
    } languages[] = {{SystemLanguage::Japanese, "ja"},
                     {SystemLanguage::ChineseSimplified, "zhcn"},
                     {SystemLanguage::Korean, "ko"},
                     {SystemLanguage::Russian, "ru"},
                     {SystemLanguage::Thai, "th"}};
    for (const Case& l : languages) {
        std::ifstream in(std::string(WH_SOURCE_DIR "/assets/Localization/") + l.table +
                         "/localize.json");
        // Parsing throws on a missing or broken table, which fails the test at once. The expected
        // text comes from the tables themselves, so a reworded translation needs no change here.
        nlohmann::json table = nlohmann::json::parse(in);
        for (int puzzle : {1, 4, 5, 12}) {
            SCOPED_TRACE(std::string(l.table) + " " + std::to_string(puzzle));
            Boot();
            // Set after the boot and before the puzzle opens, so that the question is put together
            // in this language.
            Kelvo::Localization::Localization::Current().SetLocalCultureInfo(
                Locale::GetCultureInfoByLanguage(l.language));
            Play(puzzle);
            std::string n = std::to_string(puzzle);
            std::string start = table["vl_" + n + "_start"];
            if (puzzle == 4) {
                std::string mid = table["vl_4_mid"], end = table["vl_4_end"];
                EXPECT_EQ(Question(), start + " <color=#ff000000>" + mid + "</color> " + end);
            } else {
                EXPECT_EQ(Question(), start + "  ");
            }
            // The default style sets no box, since only the glyphs matter here and not the fit.
            engine::TextStyle style;
            EXPECT_EQ(engine::LayoutText(Question(), style).missingGlyphs, 0);
            Shot("trick_" + n + "_" + l.table + ".png");
        }
    }
}
