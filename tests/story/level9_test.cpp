// Chapter 9 played through the headless host by taps only: the walk into the garden, the find-cat
// bubble, the hide-and-seek course (lost once, retried, won), the cat with the seeds, the pot
// choice and the end-of-level window.
#include "story/level9_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "platform/screenshot.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"
#include "story/level17_controller.h"

using engine::Vector3;

namespace {

// Plays chapter 9 from the walk into the garden through a hide-and-seek course to the pot choice,
// and checks which content the other segments load. The tests call Boot first, then
// PlayToTheCourse brings the chapter to its board, StartCourse presses play and Play steers the
// cat until a result arrives or the board goes away. The fixture's endGames list ties these
// together: Play watches its length to notice a result, and the tests read it to see the order of
// losses and wins.
struct Chapter9 : story_test::ChapterFixture {
    Level9Controller* level() { return Level<Level9Controller>(); }
    // From the start to the course, by the find-cat button.
    void PlayToTheCourse() {
        Level9Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_FALSE(PlayerDataPrefabs::GARDEN_UNLOCK_POT());
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_POT_USED(), 0);
        // A few frames let the chapter start walking the MC and move the camera before the two are
        // compared.
        host->StepFrames(3);
        // The camera is set, not clamped, 2 units left of the walking MC.
        float mcX = l->mcController->transform()->position().x;
        EXPECT_TRUE(l->camFollow);
        EXPECT_NEAR(CameraX(), mcX - 2, 0.1);
        const std::string ask = "Hmm, I wish I have some more flowers";
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == ask; }, 10));
        // Following has to be off by now, or the next frames would pull the camera back to 2 units
        // left of the MC and undo the pan.
        EXPECT_FALSE(l->camFollow);
        float walkedTo = l->mcController->transform()->position().x;
        // The pan looks right of the MC, as far as keeps him on screen.
        EXPECT_GT(CameraX(), walkedTo + 2);
        // Together with the check above, this puts the camera between 2 and 4 units right of the
        // MC: if he stopped at -14, it rests right of -12 and no further than -10, give or take
        // 0.01.
        EXPECT_LE(CameraX(), walkedTo - 2 + 6 + 0.01);
        ExpectMCOnScreen();
        EXPECT_TRUE(PlayerDataPrefabs::GARDEN_UNLOCK_POT());
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->StepUntil([&] { return Shown("FindCatButton"); }, 5));
        ASSERT_TRUE(host->TapObject("FindCatButton"));
        host->StepFrames(3);
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(Shown("FindCatBubble"));
    }
    // Looks the course up afresh on each call, as a retry replaces it. Null means there is no Game
    // object or its board is of another kind, which Play takes as a sign that the chapter moved
    // on.
    HnSGameplay* Course() {
        engine::GameObject* game = host->Find("Game");
        return game ? game->GetComponentInChildren<HnSGameplay>() : nullptr;
    }
    void StartCourse() { ASSERT_TRUE(host->TapObject("PlayButton")); }
    // A careful player stops behind the next cover once a seeker is coming, until it has looked;
    // a careless one only answers the tutorial.
    void Play(HnSGameplay* game, bool careful) {
        // Compared by length and not by emptiness, because a second run starts with the earlier
        // loss still in the list.
        size_t resultsBefore = endGames.size();
        std::vector<engine::Collider2D*> scans;
        std::vector<engine::GameObject*> covers;
        for (auto* t : game->gameObject()->GetComponentsInChildren<ShibaTimeScan>(true))
            scans.push_back(t->GetComponent<engine::Collider2D>());
        for (auto* o : game->gameObject()->GetComponentsInChildren<engine::LightOccluder2D>(true))
            covers.push_back(o->gameObject());
        // A scan whose collider is switched off counts as fired, so this number goes up as the cat
        // runs into the triggers.
        auto fired = [&] {
            return int(std::count_if(scans.begin(), scans.end(),
                                     [](engine::Collider2D* c) { return !c->enabled(); }));
        };
        // Only the x distance counts: a cover at 4.0 hides a cat at 4.2, but not one at 4.4.
        auto covered = [&] {
            float x = game->catAnim->transform()->position().x;
            return std::any_of(covers.begin(), covers.end(), [&](engine::GameObject* c) {
                return std::fabs(c->transform()->position().x - x) < 0.3f;
            });
        };
        // Scans that are already off when play begins are taken as dealt with, so only later ones
        // make the cat stop.
        int handled = fired();
        // The cap of 7200 passes keeps a stuck course from hanging the test. A pass that holds the
        // finger uses up just one of them, although it lasts far longer than a frame.
        for (int frame = 0; frame < 60 * 120 && endGames.size() == resultsBefore; ++frame) {
            if (host->StepUntil([&] { return endGames.size() != resultsBefore; }, 0)) break;
            bool tutorial = game->tutorial && game->tutorial->activeSelf();
            // The tutorial is answered in both modes, since it waits for a finger. Otherwise a
            // stop needs a new scan, a course that can scan and a cover over the cat: with one
            // scan handled, the second to fire makes 2 > 1, and the cat runs on until covered()
            // holds.
            if (tutorial || (careful && fired() > handled && game->canScan && covered())) {
                host->Hold(nullptr, {360, 1000}, 5.0);
                // Counted again after the hold, so the scan just waited out, and another that
                // fired meanwhile, does not cause a second stop.
                handled = fired();
                continue;
            }
            host->StepFrame();
            // The lists above hold raw pointers into the board, so the loop leaves here before
            // fired() or covered() could read them after this frame removed it.
            if (!Course()) break;  // won: the chapter has moved on
        }
    }
};

}  // namespace

TEST_F(Chapter9, ALostCourseIsRetriedAndWonForThePot) {
    Boot(9, 1710, PlayerDataPrefabs::SLOT_GARDEN_POT);
    PlayToTheCourse();
    HnSGameplay* course = Course();
    ASSERT_NE(course, nullptr);
    auto* gameHost = host->Find("Game")->GetComponent<InitGameplay>();
    EXPECT_EQ(gameHost->type, InitGameplay::HIDE_AND_SEEK);

    // Running straight into the seeker loses the course: the lose window.
    StartCourse();
    Play(course, false);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    ASSERT_TRUE(host->StepUntil([&] { return WindowOpenAs(false); }, 5));
    auto* window = host->Find("EndGameWindow", true)->GetComponent<EndGameWindow>();
    engine::GameObject* retry = window->retryButton->gameObject();
    // The window opens before its retry button shows, so the tap point is taken only once the
    // button is active.
    ASSERT_TRUE(host->StepUntil([&] { return retry->activeInHierarchy(); }, 10));
    auto retryAt = app::HeadlessHost::ScreenPointOf(retry);
    ASSERT_TRUE(retryAt);
    ASSERT_TRUE(host->Tap(retry, *retryAt));
    host->StepSeconds(0.5);
    EXPECT_FALSE(WindowOpenAs(false));
    EXPECT_EQ(level()->stepIndex, 2) << "the retry goes on with the chapter's course";
    // The old pointer belongs to the lost board, so the course is looked up again before anything
    // is read from it.
    course = Course();
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(course->start) << "a fresh course";

    StartCourse();
    // Runs only when the variable names a folder; the extra 1.5 seconds let the course get going
    // before the picture is taken.
    if (const char* dir = std::getenv("WH_SCREENSHOT_DIR")) {
        host->StepSeconds(1.5);
        EXPECT_TRUE(engine::Screenshot::SavePng(host->world(), std::string(dir) + "/chapter9.png",
                                                720, 1280));
    }
    Play(course, true);
    // The one entry is the earlier loss. The win adds nothing yet, because this chapter reports
    // its result after the pot is chosen.
    ASSERT_EQ(endGames.size(), 1u) << "the course is won without a second result";

    // The win: the pot's place opens, the cat comes running with the seeds.
    const std::string thanks = "Oh, you bring me some flower seeds? What a good kitty!";
    auto* bubbles = BubbleController::Instance();
    ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == thanks; }, 15));
    MCCatController* cat = LevelManager::Existing()->mcCatsDic[0].Get();
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->gameObject()->activeSelf());
    host->StepSeconds(2);
    Vector3 catEnd = level()->catEndPos->position();
    EXPECT_NEAR(cat->transform()->position().x, catEnd.x, 0.01);
    EXPECT_EQ(cat->transform()->localEulerAngles.y, 180);
    // The line has 54 characters, so this waits 54 times CHARACTER_SECONDS to let the bubble
    // finish typing before the tap that closes it.
    host->StepSeconds(thanks.size() * BubbleController::CHARACTER_SECONDS);
    ASSERT_TRUE(TapBubbleLayer());
    EXPECT_EQ(endGames.size(), 1u) << "the window waits for the pot";
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 5));
    ASSERT_TRUE(host->TapObject("ChooseFreeButton"));
    host->StepSeconds(0.3);
    ASSERT_TRUE(host->TapObject("ConfirmButton"));
    host->StepSeconds(1.5);
    EXPECT_EQ(PlayerDataPrefabs::GARDEN_POT_USED(), 1);
    // The list was not cleared after the retry, so it shows the loss first and then a single win.
    EXPECT_EQ(endGames, (std::vector<bool>{false, true}));
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter9, InSegment1712TheCourseIsAMarshmallowBoard) {
    Boot(9, 1712, PlayerDataPrefabs::SLOT_GARDEN_POT);
    PlayToTheCourse();
    // Course() looks for a hide-and-seek board only, so it gives null here even though the Game
    // object is shown.
    EXPECT_EQ(Course(), nullptr);
    auto* gameHost = host->Find("Game")->GetComponent<InitGameplay>();
    EXPECT_EQ(gameHost->type, InitGameplay::MARSHMALLOW);
    EXPECT_NE(host->Find("Game")->GetComponentInChildren<MarshmallowGameplay>(), nullptr);
}

// The test room's level 9 is the wardrobe chapter; in its segment the window comes first and the
// wardrobe's choice follows the window's next button.
TEST_F(Chapter9, InTheTestRoomLevel9IsTheWardrobeWithTheWindowFirst) {
    Boot(9, 1711, PlayerDataPrefabs::SLOT_GARDEN_POT);
    LevelManager* lm = LevelManager::Existing();
    ASSERT_NE(lm->currentLevel.Get(), nullptr);
    // The level that loaded has another controller, so the chapter's own lookup finds nothing;
    // PlayToTheCourse, which asserts on it, can't be used in this test.
    EXPECT_EQ(level(), nullptr);
    ASSERT_NE(lm->currentLevel->GetComponent<Level17Controller>(), nullptr);
    EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_CABINET());

    app::AutoplayResult r = app::PlayScreen(*host, [&] { return WindowOpenAs(true); });
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_CABINET());
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_CABINET_USED(), 0) << "no choice before the window";
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    // The second stretch starts at the open window and ends when the record reaches level 10, so
    // the bot has to press next and make the wardrobe choice in it.
    r = app::PlayScreen(
        *host, [] { return GameManager::Instance()->dataCreatePlayer.currentLevel == 10; });
    ASSERT_TRUE(r.reached) << r.reason;
    int used = PlayerDataPrefabs::BEDROOM_CABINET_USED();
    // The bot makes the choice, so either variant passes; 0 would mean that nothing was placed.
    EXPECT_TRUE(used == 1 || used == 2) << used;
    EXPECT_EQ(endGames.size(), 1u) << "one window only";
}
