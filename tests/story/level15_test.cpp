// Chapter 15 played by taps only: the walk to the window with the camera kept left of the MC,
// the cat following on the same route, the curtain button, the marshmallow board and the
// curtain choice. Also the save at 15 that never got the cat seat: it starts over at 11.
#include "story/level15_controller.h"

#include "app/autoplay/autoplay.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "story/chapter_fixture.h"
#include "story/level11_controller.h"
#include "support/app_start.h"

using story_test::ChapterFixture;

namespace {

struct Chapter15 : ChapterFixture {
    engine::Transform* Mc() { return LevelManager::Existing()->mcController->transform(); }
    engine::GameObject* CurtainButton() {
        return LevelManager::Existing()->bedRoomObj->bedCurtainButton.Get();
    }
    // Where the camera must be: 4 left of the MC, kept inside the room.
    float Expected() {
        float lower = 0, upper = 0;
        float x = Mc()->position().x - 4;
        if (CameraMoveController::Existing()->Limits(lower, upper))
            x = std::min(std::max(x, lower), upper);
        return x;
    }
};

}  // namespace

TEST_F(Chapter15, TheWalkToTheWindowTheCurtainBoardAndTheChoice) {
    Boot(15, 1710);
    Level15Controller* l = Level<Level15Controller>();
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN());
    EXPECT_TRUE(Shown("BedRoom"));
    EXPECT_NEAR(CameraX(), Expected(), 1e-3);
    CloseBubble("You are so naughty, kitty. Let's me open the window for some fresh air, ok ?");
    engine::Transform* cat = LevelManager::Existing()->mcCatsDic.at(0)->transform();
    engine::Vector3 catStart = cat->position();
    host->StepSeconds(1.9);
    EXPECT_NE(Mc()->position().x, l->mcPos->position().x) << "the MC sets off after 1 s";
    EXPECT_EQ(cat->position().x, catStart.x) << "the cat waits 2 s";
    ASSERT_TRUE(host->StepUntil(
        [&] {
            EXPECT_NEAR(CameraX(), Expected(), 1e-3);
            return l->isPlayable;
        },
        10));
    EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN());
    EXPECT_NEAR(Mc()->position().x, l->mcPosEnd->position().x, 1e-3);
    ASSERT_TRUE(Shown(CurtainButton()));
    host->StepSeconds(2);
    EXPECT_NEAR(cat->position().x, l->catEndPos->position().x, 1e-3) << "the cat followed";
    Shot("chapter15");
    Tap(CurtainButton());
    EXPECT_FALSE(Shown(CurtainButton()));
    EXPECT_FALSE(l->isPlayable);
    EXPECT_EQ(l->stepIndex, 2);
    EXPECT_NE(Find<MarshmallowGameplay>(), nullptr);
    WinBoard();
    CloseBubble("This is nice right kitty!");
    EXPECT_FALSE(Shown("ChooseFreeButton")) << "half a second before the choice";
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 1));
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_CURTAIN_USED(), 1);
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 3));
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_NEAR(CameraX(), Expected(), 1e-3) << "still on the MC at the end";
    Next();
    EXPECT_EQ(CurrentLevel(), 16);
}

// A save past chapter 11 without its cat seat plays chapter 11 again and then on: the bot takes
// it through chapters 11 to 15.
TEST_F(Chapter15, ASaveAt15WithoutTheCatSeatRestartsAt11AndPlaysOnTo16) {
    Boot(15, 1710, [] {
        PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(0);
        PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(0);
    });
    EXPECT_EQ(CurrentLevel(), 11);
    EXPECT_NE(Level<Level11Controller>(), nullptr);
    std::vector<std::string> lines;
    app::AutoplayResult r = testing_support::PlayTo(*host, "story:16", lines);
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_EQ(CurrentLevel(), 16);
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT());
    EXPECT_GE(PlayerDataPrefabs::LIVINGROOM_CATSIT_USED(), 1);
}

// From a save at 11 the bot plays chapters 11 to 15 in each test segment, and each leaves its
// item unlocked with a variant in use.
TEST(Chapters11To15Bot, PlaysFromElevenToSixteenInEverySegment) {
    using P = PlayerDataPrefabs;
    struct Case {
        int segment;
        std::vector<DecorSlot> items;
    } cases[] = {
        {1710,
         {P::SLOT_LIVINGROOM_CATSIT, P::SLOT_LIVINGROOM_WALL, P::SLOT_LIVINGROOM_FLOOR,
          P::SLOT_BEDROOM_BED, P::SLOT_BEDROOM_CURTAIN}},
        {1711,
         {P::SLOT_LIVINGROOM_CATSIT, P::SLOT_LIVINGROOM_WALL, P::SLOT_LIVINGROOM_FLOOR,
          P::SLOT_GARDEN_SWING, P::SLOT_GARDEN_SWIMMINGPOOL}},
        {1712,
         {P::SLOT_LIVINGROOM_CATSIT, P::SLOT_LIVINGROOM_WALL, P::SLOT_LIVINGROOM_FLOOR,
          P::SLOT_BEDROOM_BED, P::SLOT_BEDROOM_CURTAIN}},
    };
    for (const Case& c : cases) {
        testing_support::TempDataDir data;
        // What the segment's own story gave before 11 is not under test: the items of 11 to 15
        // start cleared.
        auto cleared = [&] {
            for (const DecorSlot& s : c.items) {
                P::SetUnlocked(s, 0);
                P::SetUsed(s, 0);
            }
        };
        testing_support::WriteStorySave(
            {.level = 11, .segment = c.segment, .rated = true, .more = cleared});
        auto host = testing_support::StartApp(data);
        std::vector<std::string> lines;
        app::AutoplayResult r = testing_support::PlayTo(*host, "story:16", lines);
        ASSERT_TRUE(r.reached) << c.segment << ": " << r.reason << " (time scale "
                               << engine::Time::timeScale() << ")";
        EXPECT_EQ(lines.size(), 5u) << c.segment;
        EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 16) << c.segment;
        for (const DecorSlot& s : c.items) {
            EXPECT_TRUE(P::IsUnlocked(s)) << c.segment << " " << s.UnlockKey();
            EXPECT_GE(P::Used(s), 1) << c.segment << " " << s.UsedKey();
        }
    }
}
