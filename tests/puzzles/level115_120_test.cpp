// Trick puzzles 15-20 played from the free house through the headless host's finger: each is won
// by its own gesture, and each wrong gesture only costs the lose sound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <any>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "data/locale.h"
#include "data/localization.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/level_manager.h"
#include "platform/ad_network.h"
#include "platform/ad_network_card.h"
#include "platform/audio.h"
#include "platform/finger.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "puzzles/level25_controller_.h"
#include "puzzles/level28_controller_.h"
#include "puzzles/level30_controller_.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/trick_fixture.h"
#include "support/temp_data_dir.h"
#include "ui/hud_panel_controller.h"
#include "ui/ui_actions.h"

using engine::Vector2;
using testing_support::TempDataDir;

namespace {
struct LateTricks : trick_test::TrickFixture {
    LateTricks() { throughLoadingScreen = true; }
    void Play(int puzzle) {
        TrickFixture::Play(puzzle);
        if (HasFatalFailure()) return;
        ASSERT_EQ(lm()->currentLevel->name.rfind("Level" + std::to_string(100 + puzzle), 0), 0u);
    }
    // Still playing, no end window, and `loses` lose sounds so far.
    void ExpectRunning(int loses) {
        EXPECT_TRUE(lm()->isGameplaying);
        EXPECT_TRUE(endGames.empty());
        EXPECT_EQ(Loses(), loses);
    }
    void ExpectWon() {
        host->StepSeconds(1.5);
        EXPECT_FALSE(lm()->isGameplaying);
        EXPECT_EQ(endGames, std::vector<bool>{true});
    }
    // The screen of a puzzle, under its pictures.
    engine::GameObject* Backdrop(engine::Component* puzzle) {
        engine::Transform* t = puzzle->transform()->Find("Backdrop");
        return t ? t->gameObject() : nullptr;
    }
    std::string HintText() {
        HUDPanelController* hud = HUDPanelController::Instance();
        return hud && hud->textHint ? hud->textHint->text : "<none>";
    }
    // Moves the finger from where it is to `to` in small steps, one frame each.
    void Slide(Vector2 from, Vector2 to, int frames = 20) {
        for (int i = 1; i <= frames; ++i) host->MoveTo(Vector2::Lerp(from, to, float(i) / frames));
    }
};
}  // namespace

TEST_F(LateTricks, TheQuestionsReadInEnglish) {
    struct Case {
        int puzzle;
        const char* question;
    } cases[] = {
        {15, "Save the man from the bull!  "},
        {16, "Help her put on the mask.  "},
        {17, "Help the doctor beat the germs!  "},
        {18, "Get rid of the viruses!  "},
        {19, "Find the wolf!  "},
        {20, "Turn on the <color=#ff000000>light</color> in the room."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        Play(c.puzzle);
        EXPECT_EQ(Question(), c.question);
        EXPECT_EQ(Shown("QuestionDrag"), c.puzzle == 20);
        Shot("trick_" + std::to_string(c.puzzle) + ".png");
        lm()->DestroyLevel();
        host->StepFrame();
    }
}

// Every language's question is the table's own text, and every letter of it can be drawn.
TEST_F(LateTricks, TheQuestionsReadInAllTwelveLanguages) {
    struct Language {
        SystemLanguage language;
        const char* table;
    } languages[] = {
        {SystemLanguage::English, "en"},
        {SystemLanguage::Spanish, "es"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::Indonesian, "id"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Korean, "ko"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Thai, "th"},
        {SystemLanguage::Vietnamese, "vi"},
        {SystemLanguage::ChineseSimplified, "zhcn"},
        {SystemLanguage::ChineseTraditional, "zhtw"},
    };
    for (int puzzle = 15; puzzle <= 20; ++puzzle) {
        Play(puzzle);
        auto* c = lm()->currentLevel->GetComponent<LevelBaseController>();
        ASSERT_NE(c, nullptr);
        std::string n = std::to_string(puzzle);
        for (const Language& l : languages) {
            SCOPED_TRACE(std::string(l.table) + " " + n);
            std::ifstream in(std::string(WH_SOURCE_DIR "/assets/Localization/") + l.table +
                             "/localize.json");
            nlohmann::json table = nlohmann::json::parse(in);
            Kelvo::Localization::Localization::Current().SetLocalCultureInfo(
                Locale::GetCultureInfoByLanguage(l.language));
            c->RefreshQuestion();
            std::string start = table["vl_" + n + "_start"];
            std::string want = start + "  ";
            if (puzzle == 20)
                want = start + " <color=#ff000000>" + std::string(table["vl_20_mid"]) +
                       "</color> " + std::string(table["vl_20_end"]);
            EXPECT_EQ(Question(), want);
            EXPECT_EQ(engine::LayoutText(Question(), engine::TextStyle{}).missingGlyphs, 0);
        }
        lm()->DestroyLevel();
        host->StepFrame();
    }
    Kelvo::Localization::Localization::Current().SetLocalCultureInfo(
        Locale::GetCultureInfoByLanguage(SystemLanguage::English));
}

TEST_F(LateTricks, TheRedShirtTakenOffTheManCalmsTheBull) {
    Play(15);
    auto* c = host->Find("Level115")->GetComponent<Level25Controller_>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(Shown("Shirt"));
    Vector2 man = At("ManScared"), bull = At("Bull");

    // Pressing the man takes the shirt off; it follows the finger and is dropped on release.
    // While it is carried he stands in his vest, and wears it again once it is dropped.
    EXPECT_FALSE(Shown("ManBare"));
    ASSERT_TRUE(host->Press(host->Find("ManScared"), man));
    EXPECT_TRUE(Shown("Shirt"));
    EXPECT_TRUE(c->isShirtCanMove);
    EXPECT_TRUE(Shown("ManBare"));
    EXPECT_FALSE(Shown("ManScared"));
    Vector2 aside = man + Vector2{0, 300};
    Slide(man, aside);
    EXPECT_NEAR(At("Shirt").x, aside.x, 1);
    EXPECT_NEAR(At("Shirt").y, aside.y, 1);
    EXPECT_TRUE(Shown("ManBare"));
    Shot("trick_15_shirt_carried.png");
    host->Release(aside);
    EXPECT_FALSE(Shown("Shirt"));
    EXPECT_FALSE(c->isShirtCanMove);
    EXPECT_TRUE(Shown("ManScared"));
    EXPECT_FALSE(Shown("ManBare"));
    host->StepSeconds(1);
    ExpectRunning(0);

    // A finger that did not start on the man moves nothing, even over the bull.
    host->Drag(Backdrop(c), man + Vector2{0, 400}, bull, 0.3);
    host->StepSeconds(0.5);
    ExpectRunning(0);
    EXPECT_TRUE(Shown("BullAngry"));
    // Tapping the bull itself is a wrong move.
    ASSERT_TRUE(host->TapObject("BullAngry"));
    host->StepSeconds(0.5);
    ExpectRunning(1);

    ASSERT_TRUE(host->Press(host->Find("ManScared"), man));
    Slide(man, bull);
    EXPECT_TRUE(Shown("BullCalm"));
    EXPECT_TRUE(Shown("ManCalm"));
    EXPECT_FALSE(Shown("BullAngry"));
    EXPECT_FALSE(Shown("ManScared"));
    EXPECT_FALSE(Shown("ManBare"));
    EXPECT_FALSE(c->isShirtCanMove);
    host->Release(bull);  // over the bull, but the press was on the man: no tap on the bull
    EXPECT_EQ(Loses(), 1);
    ExpectWon();
}

// Two fingers, as on a phone: one held on a HUD button, the other takes the shirt off the man.
// The shirt goes with the finger on the man, never to the HUD, and lifting the HUD finger
// drops nothing; a finger put down on the HUD and slid over the bull hands nothing over.
TEST_F(LateTricks, TheShirtGoesOnlyWithTheFingerThatTookItOffTheMan) {
    Play(15);
    auto* c = host->Find("Level115")->GetComponent<Level25Controller_>();
    ASSERT_NE(c, nullptr);
    engine::Finger& fingers = engine::Finger::Current();
    Vector2 man = At("ManScared"), bull = At("Bull"), hint = At("HintButton");

    ASSERT_TRUE(host->Press(host->Find("HintButton"), hint));  // finger 0, on the HUD
    ASSERT_TRUE(fingers.Press(host->Find("ManScared"), man, 1));
    host->StepFrame();
    EXPECT_TRUE(Shown("Shirt"));
    Vector2 aside = man + Vector2{0, 300};
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(fingers.Move(Vector2::Lerp(man, aside, i / 10.0f), 1));
        host->StepFrame();
    }
    EXPECT_NEAR(At("Shirt").x, aside.x, 1);
    EXPECT_NEAR(At("Shirt").y, aside.y, 1);
    // The HUD finger slides off its button (no click) and lifts: the shirt stays in hand.
    Slide(hint, hint + Vector2{0, 200}, 5);
    host->Release(hint + Vector2{0, 200});
    EXPECT_TRUE(Shown("Shirt"));
    EXPECT_TRUE(c->isShirtCanMove);
    EXPECT_NEAR(At("Shirt").y, aside.y, 1);
    ExpectRunning(0);
    fingers.Release(aside, 1);
    host->StepFrame();
    EXPECT_FALSE(Shown("Shirt"));

    // One finger on the HUD, slid over the bull and lifted there: nothing is handed over.
    ASSERT_TRUE(host->Press(host->Find("RetryButton"), At("RetryButton")));
    Slide(At("RetryButton"), bull);
    host->Release(bull);
    host->StepSeconds(0.5);
    EXPECT_FALSE(Shown("Shirt"));
    EXPECT_TRUE(Shown("BullAngry"));
    ExpectRunning(0);

    // The finger on the man still hands the shirt to the bull.
    ASSERT_TRUE(host->Press(host->Find("ManScared"), man));
    Slide(man, bull);
    host->Release(bull);
    EXPECT_TRUE(Shown("BullCalm"));
    ExpectWon();
}

TEST_F(LateTricks, TheMaskFitsOnlyWhileHeldAtThirtyToThirtyTwoDegrees) {
    Play(16);
    auto* c = host->Find("Level116")->GetComponent<Level28Controller_>();
    ASSERT_NE(c, nullptr);
    Vector2 centre = At("Level116");
    // The mask's bow points at the finger: at 59 degrees the mask is as drawn, at 90 it fits.
    auto finger = [&](float degrees) {
        float a = degrees * 3.14159265f / 180;
        return centre + Vector2{std::cos(a), std::sin(a)} * 200;
    };
    EXPECT_FLOAT_EQ(c->MaskAngle(), 0);

    ASSERT_TRUE(host->Press(Backdrop(c), finger(59)));  // anywhere on the puzzle's screen
    EXPECT_NEAR(c->MaskAngle(), 0, 0.01);
    for (float d : {70.0f, 80.0f, 88.0f}) host->MoveTo(finger(d));
    EXPECT_NEAR(c->MaskAngle(), 29, 0.01);
    // Let go short of the fit: a wrong move, and the mask swings back upright in half a second.
    host->Release(finger(88));
    EXPECT_EQ(Loses(), 1);
    EXPECT_TRUE(c->isBackToStart);
    host->StepSeconds(0.3);
    EXPECT_GT(c->MaskAngle(), 0.5);
    host->StepSeconds(0.4);
    EXPECT_NEAR(c->MaskAngle(), 0, 0.01);
    EXPECT_FALSE(c->isBackToStart);
    ExpectRunning(1);

    // Past the fit and back: 33 and 29 are not it; the frame at 31 is.
    ASSERT_TRUE(host->Press(Backdrop(c), finger(59)));  // anywhere on the puzzle's screen
    host->MoveTo(finger(92));
    EXPECT_NEAR(c->MaskAngle(), 33, 0.01);
    EXPECT_TRUE(Shown("Girl"));
    host->MoveTo(finger(88));
    EXPECT_TRUE(Shown("Girl"));
    host->MoveTo(finger(90));
    EXPECT_TRUE(c->isComplete);
    EXPECT_FALSE(Shown("Girl"));
    EXPECT_FALSE(Shown("Mask"));
    EXPECT_TRUE(Shown("GirlMask"));
    EXPECT_FALSE(lm()->isGameplaying);
    host->Release(finger(90));
    EXPECT_EQ(Loses(), 1) << "lifting the finger after the fit is no wrong move";
    ExpectWon();
}

TEST_F(LateTricks, TheMaskSwingingBackCannotFit) {
    Play(16);
    auto* c = host->Find("Level116")->GetComponent<Level28Controller_>();
    ASSERT_NE(c, nullptr);
    Vector2 centre = At("Level116");
    auto finger = [&](float degrees) {
        float a = degrees * 3.14159265f / 180;
        return centre + Vector2{std::cos(a), std::sin(a)} * 200;
    };
    // Turned well past the fit, let go: on its way back to 0 it sweeps through 30-32.
    ASSERT_TRUE(host->Press(Backdrop(c), finger(59)));  // anywhere on the puzzle's screen
    for (float d : {80.0f, 100.0f, 120.0f, 140.0f}) host->MoveTo(finger(d));
    host->Release(finger(140));
    host->StepSeconds(1);
    EXPECT_FALSE(c->isComplete);
    EXPECT_NEAR(c->MaskAngle(), 0, 0.01);
    ExpectRunning(1);
}

// The HUD's buttons lie over the puzzle's screen: a press on them turns nothing and is no wrong
// move. A tap that lands where the fit is, without a turn, fits nothing.
TEST_F(LateTricks, OnlyAFingerOnThePuzzleTurnsTheMask) {
    Play(16);
    auto* c = host->Find("Level116")->GetComponent<Level28Controller_>();
    ASSERT_NE(c, nullptr);
    TapForVideo("HintButton");
    ASSERT_TRUE(Shown("Hint"));
    EXPECT_NEAR(c->MaskAngle(), 0, 0.01);
    ExpectRunning(0);
    Vector2 centre = At("Level116");
    Vector2 above = centre + Vector2{0, 200};  // the finger's angle that fits, 90 - 59 = 31
    ASSERT_TRUE(host->Tap(Backdrop(c), above));
    host->StepSeconds(1);
    EXPECT_FALSE(c->isComplete);
    ExpectRunning(1);
}

TEST_F(LateTricks, TheGermsFallToTheSmokeInTheirOrderAndTheDoctorGrows) {
    Play(17);
    auto* c = host->Find("Level117")->GetComponent<Level30Controller_>();
    ASSERT_NE(c, nullptr);
    Vector2 smoke = At("Smoke");
    Vector2 germ[3] = {At("Germ1"), At("Germ2"), At("Germ3")};

    // The third germ first: nothing happens to it, and letting go is a wrong move.
    ASSERT_TRUE(host->Press(host->Find("Smoke"), smoke));
    Slide(smoke, germ[2]);
    host->StepSeconds(0.5);
    EXPECT_EQ(c->index, 0);
    EXPECT_TRUE(host->Find("Germ3")->GetComponent<engine::Image>()->enabled());
    host->Release(germ[2]);
    host->StepSeconds(1);
    ExpectRunning(1);

    ASSERT_TRUE(host->Press(host->Find("Smoke"), smoke));
    Slide(smoke, germ[0]);
    EXPECT_EQ(c->index, 1);
    EXPECT_FALSE(host->Find("Germ1")->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(host->Find("Germ1")->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_NEAR(host->Find("Doctor")->transform()->localScale.x, 1.2, 1e-4);
    // Straight on to the second while the first still shrinks: it waits its turn.
    Slide(germ[0], germ[1], 10);
    EXPECT_EQ(c->index, 1);
    host->StepSeconds(1.1);
    EXPECT_NEAR(host->Find("Germ1")->transform()->localScale.x, 0, 1e-4);
    EXPECT_EQ(c->index, 2) << "the second falls once the first is gone";
    host->StepSeconds(1.1);
    Slide(germ[1], germ[2]);
    EXPECT_EQ(c->index, 3);
    EXPECT_FALSE(lm()->isGameplaying);
    engine::Vector3 s = host->Find("Doctor")->transform()->localScale;
    EXPECT_NEAR(s.x, 1.6, 1e-4);
    EXPECT_NEAR(s.y, 1.6, 1e-4);
    EXPECT_NEAR(s.z, 1.6, 1e-4);
    host->Release(germ[2]);
    EXPECT_EQ(Loses(), 1);
    ExpectWon();
}

TEST_F(LateTricks, SoapOnTheHandsLathersThenTheVirusesAreGone) {
    Play(18);
    Vector2 soap = At("Soap"), hands = At("Hands");
    // Dropped beside the hands: the lose sound, and the soap slides back.
    host->Drag(host->Find("Soap"), soap, hands + Vector2{300, -200}, 0.3);
    host->StepSeconds(1);
    ExpectRunning(1);
    EXPECT_NEAR(At("Soap").x, soap.x, 1e-3);
    EXPECT_NEAR(At("Soap").y, soap.y, 1e-3);

    ASSERT_TRUE(host->Press(host->Find("Soap"), soap));
    Slide(soap, hands);
    EXPECT_TRUE(Shown("Lather"));
    EXPECT_FALSE(Shown("Hands"));
    EXPECT_TRUE(Shown("Virus1"));
    EXPECT_TRUE(lm()->isGameplaying);
    host->Release(hands);
    host->StepSeconds(0.1);
    EXPECT_TRUE(Shown("Lather"));
    host->StepSeconds(0.5);
    EXPECT_TRUE(Shown("Hands"));
    EXPECT_FALSE(Shown("Lather"));
    EXPECT_FALSE(Shown("Virus1"));
    EXPECT_FALSE(Shown("Virus2"));
    EXPECT_FALSE(lm()->isGameplaying);
    EXPECT_EQ(Loses(), 1) << "letting go after the right drag is no wrong move";
    ExpectWon();
}

TEST_F(LateTricks, OnlyTheWolfEatsTheMeatAndThenItIsTheOneToTap) {
    Play(19);
    Vector2 meat = At("Meat");
    // A real sheep does not eat meat; tapping any sheep before is a guess.
    host->Drag(host->Find("Meat"), meat, At("Sheep4"), 0.3);
    host->StepSeconds(1);
    ExpectRunning(1);
    ASSERT_TRUE(host->TapObject("FakeSheep"));
    ASSERT_TRUE(host->TapObject("Sheep2"));
    host->StepSeconds(1);
    ExpectRunning(3);

    host->Drag(host->Find("Meat"), meat, At("FakeSheep"), 0.3);
    EXPECT_TRUE(Shown("SheepMlem"));
    EXPECT_FALSE(Shown("FakeSheep"));
    host->StepSeconds(1);
    ExpectRunning(3);  // let go on the wolf: no wrong move, but no win either
    EXPECT_FALSE(Shown("Wolf"));

    ASSERT_TRUE(host->TapObject("SheepMlem"));
    EXPECT_TRUE(Shown("Wolf"));
    host->StepSeconds(0.3);
    EXPECT_TRUE(lm()->isGameplaying);
    host->StepSeconds(0.3);
    EXPECT_FALSE(lm()->isGameplaying);
    ExpectWon();
}

TEST_F(LateTricks, TheWordLightDraggedIntoTheLampWins) {
    Play(20);
    Vector2 word = At("QuestionDrag"), bulb = At("Bulb");
    host->Drag(host->Find("QuestionDrag"), word, bulb + Vector2{-350, 0}, 0.3);
    host->StepSeconds(1);
    ExpectRunning(1);
    EXPECT_NEAR(At("QuestionDrag").y, word.y, 1e-3);

    Vector2 middle{360, 640};
    uint32_t wall = PixelAt(middle);
    EXPECT_FALSE(Shown("Lit"));
    EXPECT_FALSE(Shown("RoomLight"));
    host->Drag(host->Find("QuestionDrag"), word, bulb, 0.3);
    // The lamp is switched on, and the room lit, before the puzzle is won.
    EXPECT_TRUE(Shown("Lit"));
    EXPECT_TRUE(Shown("RoomLight"));
    EXPECT_NE(PixelAt(middle), wall);
    EXPECT_TRUE(lm()->isGameplaying);
    Shot("trick_20_lit.png");
    host->StepSeconds(1);
    EXPECT_EQ(Loses(), 1);
    ExpectWon();
    // The end-of-level window is drawn over the puzzle, where its buttons take the taps.
    host->StepSeconds(1);
    ASSERT_TRUE(Shown("EndGameWindow"));
    EXPECT_NE(PixelAt(middle), wall);
}

TEST_F(LateTricks, HintsRetryAndSkipFromTheHud) {
    Play(17);
    TapForVideo("HintButton");
    EXPECT_TRUE(Shown("Hint"));
    EXPECT_EQ(HintText(), "Germs hate the medicine smoke.");
    TapForVideo("HintButton");
    EXPECT_EQ(HintText(), "Drag the smoke over the germs, one after another.");
    TapForVideo("HintButton");
    EXPECT_EQ(HintText(), "Drag the smoke over the germs, one after another.");

    // One germ down, then a retry: the same puzzle from the start.
    Vector2 smoke = At("Smoke");
    ASSERT_TRUE(host->Press(host->Find("Smoke"), smoke));
    Slide(smoke, At("Germ1"));
    host->Release(At("Germ1"));
    auto* first = host->Find("Level117");
    ASSERT_EQ(first->GetComponent<Level30Controller_>()->index, 1);
    ASSERT_TRUE(host->TapObject("RetryButton"));
    host->StepSeconds(1);
    while (engine::AdNetwork::Current().IsShowingFullscreen()) {
        auto* card = engine::AdNetwork::Current().showingCard();
        if (card && card->closeButton && card->closeButton->gameObject()->activeInHierarchy())
            host->TapObject(card->closeButton->gameObject()->name);
        host->StepSeconds(0.5);
    }
    auto* again = lm()->currentLevel.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name.rfind("Level117", 0), 0u);
    EXPECT_EQ(again->GetComponent<Level30Controller_>()->index, 0);
    EXPECT_TRUE(lm()->isGameplaying);
    EXPECT_TRUE(endGames.empty());

    // A skip is a video, and then the puzzle counts as won.
    TapForVideo("SkipButton");
    host->StepSeconds(1);
    EXPECT_FALSE(lm()->isGameplaying);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}
