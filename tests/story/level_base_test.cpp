/*
 * Checks the behaviour that chapters share through LevelBase: showing one step object at a time,
 * hiding parts of the HUD, rebuilding a lost board, erasing a stain with stamps and clearing the
 * house at the start. LevelBaseTest builds a bare chapter in Build, which also runs its start, so
 * whatever the start should find has to exist before that call. StampTest adds a camera and a
 * stain to the same setup. The tests call the chapter's methods directly and read the result from
 * the scene objects, the log or the stain's alpha.
 */
#include "story/level_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/utils.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "platform/camera.h"
#include "platform/destructible.h"
#include "platform/event_system.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "story/init_gameplay.h"
#include "support/game_fixture.h"
#include "support/temp_assets.h"

using engine::Vector2;
using engine::Vector3;
using testing_support::GameFixture;
using testing_support::LogCapture;
using testing_support::TempAssets;

namespace {

// A chapter with `steps` empty step objects, a stand-in HUD with its coin box and cat-shop
// button shown, and no house around it.
struct LevelBaseTest : ::testing::Test {
    GameFixture game{false};
    LogCapture log;
    HUDPanelController* hud = nullptr;
    LevelBase* level = nullptr;
    // In the same order as level->stepObjs, so the object at index i is the one that call i + 1 of
    // OnStep shows.
    std::vector<engine::GameObject*> steps;

    // The HUD and the chapter are each created inactive, filled in and only then switched on, so
    // that their components start with the fields set. With gameplayStep left at 0 the cat shop is
    // hidden from the first step on.
    void Build(int stepCount, int gameplayStep = 0) {
        auto* hudObj = engine::GameObject::Create("HUD");
        hudObj->SetActive(false);
        hud = hudObj->AddComponent<HUDPanelController>();
        hud->coinBox = engine::GameObject::Create("CoinBox", hudObj->transform());
        hud->catShopButton = engine::GameObject::Create("CatShop", hudObj->transform())
                                 ->AddComponent<engine::Button>();
        hudObj->SetActive(true);

        auto* root = engine::GameObject::Create("Level");
        root->SetActive(false);
        level = root->AddComponent<LevelBase>();
        level->gameplayStepIndex = gameplayStep;
        for (int i = 0; i < stepCount; ++i) {
            steps.push_back(
                engine::GameObject::Create("Step" + std::to_string(i), root->transform()));
            level->stepObjs.push_back(steps.back());
        }
        root->SetActive(true);
        game.Step();  // the start runs
        // The start has just hidden the coin box. Showing it again lets a test see whether a later
        // call hides it.
        hud->coinBox->SetActive(true);
    }
    bool CatShopShown() { return hud->catShopButton->gameObject()->activeSelf(); }
    bool CoinBoxShown() { return hud->coinBox->activeSelf(); }
    std::vector<bool> ActiveSteps() {
        std::vector<bool> a;
        for (auto* s : steps) a.push_back(s->activeSelf());
        return a;
    }
};

}  // namespace

TEST_F(LevelBaseTest, StepsShowOneObjectAtATimeAndTheCatShopGoesFromTheMiniGameStep) {
    Build(4, 2);
    EXPECT_EQ(level->stepIndex, 0);
    // No object is current before the first OnStep, although the index is already 0.
    EXPECT_EQ(level->CurrentStepObject(), nullptr);

    // Someone else hides the button between steps: the first two steps must leave it alone.
    struct Row {
        // The first value is forced on the button before the call, the second is expected after
        // it. Rows one and two keep what they were given, shown or hidden; rows three and four
        // turn shown into hidden, because the mini-game step has index 2.
        bool shownBefore, shownAfter;
        std::vector<bool> active;
    } rows[] = {{true, true, {true, false, false, false}},
                {false, false, {false, true, false, false}},
                {true, false, {false, false, true, false}},
                {true, false, {false, false, false, true}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        hud->catShopButton->gameObject()->SetActive(rows[i].shownBefore);
        level->OnStep();
        EXPECT_EQ(level->stepIndex, i + 1);
        // The index runs one ahead of the object on show: after the third call it is 3 while
        // steps[2] is current.
        EXPECT_EQ(level->CurrentStepObject(), steps[size_t(i)]);
        EXPECT_EQ(CatShopShown(), rows[i].shownAfter);
        EXPECT_EQ(ActiveSteps(), rows[i].active);
    }
    EXPECT_EQ(level->LastStepTransform(), steps.back()->transform());
}

TEST_F(LevelBaseTest, TheStartHidesTheCoinBoxAndRestartsTheSteps) {
    Build(2);
    // One step is taken first, so that the return of the index to 0 is a real change.
    level->OnStep();
    level->StartLevel();
    EXPECT_EQ(level->stepIndex, 0);
    EXPECT_FALSE(CoinBoxShown());
}

TEST_F(LevelBaseTest, RetryOnAStepWithoutAHostDoesNothing) {
    Build(2);
    level->ResplayGame();  // before any step
    level->OnStep();
    level->ResplayGame();
    // Still shown as Build left it. A retry that does rebuild a board hides the coin box, as the
    // dot-connect test below checks, so this tells the two cases apart.
    EXPECT_TRUE(CoinBoxShown());
    EXPECT_TRUE(steps[0]->children().empty());
    // Templates of levels not built yet are reported when the level list loads; nothing else.
    int errors = 0;
    // A line counts when it is an error and its text does not begin with the missing-prefab
    // message; rfind with position 0 looks for the prefix only at the start.
    for (auto& l : log.lines)
        errors += l.level == engine::LogLevel::Error && l.text.rfind("Resources: no prefab", 0) != 0;
    EXPECT_EQ(errors, 0);
}

// The chapter loses its dot-connect puzzle, the HUD retries, and the rebuilt board loses again
// through the same callback.
TEST_F(LevelBaseTest, RetryAfterALostDotConnectRebuildsTheBoardWithTheSameLose) {
    // The host sits on steps[1], so two calls of OnStep are needed to make it the current step
    // that a retry acts on.
    Build(3, 1);
    auto* host = steps[1]->AddComponent<InitGameplay>();
    host->type = InitGameplay::DOT_CONNECT;
    host->childPrefab.path = "Prefabs/MiniGames/DotConnect/Level7";
    int wins = 0, loses = 0;
    level->OnStep();
    level->OnStep();
    host->SetCallback([&] { ++wins; }, [&] { ++loses; });
    host->Init();
    game.Step();

    // Plays one wrong link and returns a Ref to the board, which turns false once that board is
    // destroyed; a raw pointer could not show this. An empty Ref means that no usable board was
    // found.
    auto loseOnce = [&]() -> engine::Ref<engine::GameObject> {
        auto* puzzle = steps[1]->GetComponentInChildren<ConnectGameplay>();
        // Four points are the least that work: two in each half, so that the second half holds a
        // wrong partner beside the right one.
        if (!puzzle || puzzle->connects.size() < 4) {
            ADD_FAILURE() << "no dot-connect board under the host";
            return {};
        }
        ConnectPoint* from = puzzle->connects[0].Get();
        ConnectPoint* wrong = nullptr;
        // The partners lie from halfCount on. With four points and halfCount 2 the candidates are
        // 2 and 3; if 2 is the true partner of point 0, the wrong link goes to 3.
        for (size_t i = size_t(puzzle->halfCount); i < puzzle->connects.size(); ++i)
            if (puzzle->connects[i].Get() != from->trueConnect.Get())
                wrong = puzzle->connects[i].Get();
        engine::PointerEventData e;
        e.worldPosition = from->transform()->position();
        from->OnBeginDrag(e);
        e.worldPosition = wrong->transform()->position();
        from->OnDrag(e);
        from->OnEndDrag(e);
        return engine::Ref<engine::GameObject>(puzzle->gameObject());
    };
    engine::Ref<engine::GameObject> first = loseOnce();
    EXPECT_EQ(loses, 1);

    level->ResplayGame();
    EXPECT_FALSE(CoinBoxShown());
    // The step lets the old board's destruction take effect; after it the host must hold just the
    // new board.
    game.Step();
    EXPECT_FALSE(first);
    ASSERT_EQ(steps[1]->children().size(), 1u);
    engine::Ref<engine::GameObject> second = loseOnce();
    EXPECT_TRUE(second);
    // The callbacks were set only once, before the first board, so the second loss shows that the
    // host hands them on to the rebuilt one.
    EXPECT_EQ(loses, 2);
    EXPECT_EQ(wins, 0);
}

// Stamps on a 20 x 20 opaque stain at the origin, seen by a camera looking at it.
struct StampTest : LevelBaseTest {
    TempAssets assets;
    engine::Camera* camera = nullptr;
    engine::DestructibleSprite* stain = nullptr;

    void SetUp() override {
        // Images are cached under their names, so an entry left by another test could otherwise
        // stand in for the squares written here.
        engine::Sprite::ClearCache();
        engine::AlphaMap::ClearCache();
        const char* square =
            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
            "<rect width='100' height='100' fill='#000'/></svg>";
        assets.Write("Textures/solid.svg", square);
        assets.Write("Textures/stamp.svg", square);
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->transform()->localPosition = {0, 0, -10};
        camera = cam->AddComponent<engine::Camera>();
        stain = engine::GameObject::Create("Stain")->AddComponent<engine::DestructibleSprite>();
        stain->sprite = "Textures/solid";
        stain->size = {20, 20};
        // The 20-unit stain gets a mask of 200 pixels a side, each 0.1 units wide, so the points
        // tested near a stamp's edge keep more than a pixel away from it.
        stain->maskPixelsPerUnit = 10;
        stain->Rebuild();
        Build(1);
        level->stampText = "Textures/stamp";
    }
    // The temporary squares must not stay in the caches for later tests that use the same names.
    void TearDown() override {
        engine::Sprite::ClearCache();
        engine::AlphaMap::ClearCache();
    }
    // Stamp and StampFor take screen points, while the tests are easier to read in world units.
    Vector2 Screen(Vector2 world) {
        Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
};

TEST_F(StampTest, EqualPointsStampFiveByFiveUnrotated) {
    Vector2 p = Screen({1, 1});
    LevelBase::StampShape s = LevelBase::StampFor(*camera, p, p);
    EXPECT_FLOAT_EQ(s.degrees, 0);
    EXPECT_FLOAT_EQ(s.size.x, 5);
    EXPECT_FLOAT_EQ(s.size.y, 5);
    EXPECT_NEAR(s.center.x, 1, 1e-3);
    EXPECT_NEAR(s.center.y, 1, 1e-3);

    level->Stamp(p, p);
    // The stamp reaches 2.5 units each way from (1, 1). An offset of 2.3 is therefore erased even
    // in the corner, which also shows the square is not turned, while 2.8 is left whole.
    EXPECT_FLOAT_EQ(stain->AlphaAt({1, 1}), 0);
    EXPECT_FLOAT_EQ(stain->AlphaAt({1 + 2.3f, 1 - 2.3f}), 0);  // a corner inside the square
    EXPECT_FLOAT_EQ(stain->AlphaAt({1 + 2.8f, 1}), 1);
    EXPECT_FLOAT_EQ(stain->AlphaAt({1, 1 - 2.8f}), 1);
}

TEST_F(StampTest, ADragStretchesTheStampAlongItsDirection) {
    // The length is five times the drag, with drags under one unit counted as one: 0.5 gives 5 and
    // 4 gives 20. The angle is 0 for straight up and grows counterclockwise, so right is -90 and
    // left is 90.
    struct Case {
        Vector2 from, to;
        float degrees, length;
    } cases[] = {
        {{0, 0}, {0, 0.5f}, 0, 5},   // shorter than a unit: still one unit long
        {{0, -2}, {0, 2}, 0, 20},    // straight up
        {{-2, 0}, {2, 0}, -90, 20},  // to the right
        {{2, 0}, {-2, 0}, 90, 20},   // to the left
    };
    for (const Case& c : cases) {
        LevelBase::StampShape s = LevelBase::StampFor(*camera, Screen(c.from), Screen(c.to));
        EXPECT_NEAR(s.degrees, c.degrees, 1e-3);
        EXPECT_FLOAT_EQ(s.size.x, 5);
        EXPECT_NEAR(s.size.y, c.length, 1e-3);
    }
    // A diagonal drag up and to the right erases along that diagonal, not across it.
    level->Stamp(Screen({-3, -3}), Screen({3, 3}));
    // This point lies on the line of the drag. The other is about 3.5 units to the side of it,
    // beyond the stamp's half width of 2.5, and would be erased if the angle had the wrong sign.
    EXPECT_FLOAT_EQ(stain->AlphaAt({2.5f, 2.5f}), 0);
    EXPECT_FLOAT_EQ(stain->AlphaAt({-2.5f, 2.5f}), 1);
}

TEST_F(StampTest, WithoutACameraNothingIsStamped) {
    engine::Destroy(camera->gameObject());
    // The camera goes away only once the frame has run, so the step must come before the check
    // that no main camera is left.
    game.Step();
    ASSERT_EQ(engine::Camera::main(), nullptr);
    level->Stamp({100, 100}, {100, 100});
    // A value of 1 means that the stain is untouched everywhere, not just at one point.
    EXPECT_FLOAT_EQ(stain->RemainingAlpha(), 1);
}

// The start clears the house: the three rooms and cat 0 are hidden, and the chapter takes the MC.
TEST_F(LevelBaseTest, TheStartClearsTheHouseForTheChapter) {
    game.gm->dataCreatePlayer.currentLevel = 3;
    auto* house = engine::GameObject::Create("House");
    house->SetActive(false);
    auto* lm = house->AddComponent<LevelManager>();
    auto room = [&](const char* name) {
        return engine::GameObject::Create(name, house->transform());
    };
    lm->gardenObj = room("Garden")->AddComponent<GardenController>();
    lm->livingRoomObj = room("LivingRoom")->AddComponent<LivingRoomController>();
    lm->bedRoomObj = room("BedRoom")->AddComponent<BedRoomController>();
    lm->mcController = room("MC")->AddComponent<MCController>();
    house->SetActive(true);
    game.Step();
    // The manager makes its cat table at start; this one stands in for it.
    lm->mcCatsDic[0] = room("Cat0")->AddComponent<MCCatController>();
    lm->mcCatsDic[1] = room("Cat1")->AddComponent<MCCatController>();
    // The fields are read through their pointers below, so a missing one has to end the test here.
    ASSERT_TRUE(lm->gardenObj && lm->livingRoomObj && lm->bedRoomObj && lm->mcController &&
                lm->mcCatsDic[0] && lm->mcCatsDic[1]);
    // Switched on by hand, so that the check below sees the chapter hide a room that was really
    // shown.
    lm->livingRoomObj->gameObject()->SetActive(true);

    // Comes last because the chapter's start runs inside Build and has to find the manager, the
    // rooms and the cats in place.
    Build(2);
    EXPECT_EQ(level->mcController.Get(), lm->mcController.Get());
    for (engine::Component* hidden :
         std::vector<engine::Component*>{lm->gardenObj.Get(), lm->livingRoomObj.Get(),
                                         lm->bedRoomObj.Get(), lm->mcCatsDic[0].Get()})
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << hidden->gameObject()->name;
    EXPECT_TRUE(lm->mcCatsDic[1]->gameObject()->activeSelf());  // only the story cat
}
