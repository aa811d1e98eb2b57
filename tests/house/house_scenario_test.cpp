// The free house after the story, driven like a player through the headless host: walks, doors,
// the camera, wandering cats, the level entrances, and a restart on the same save.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/headless_host.h"
#include "core/game_manager.h"
#include "core/rand_number.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::LogCapture;
using testing_support::TempDataDir;

namespace {
// A save with the story finished, two bought cats and the TV and bedside table placed.
void WriteFinishedStory(bool passedMoveTutorial = true) {
    // Cats 3 and 8 come on top of cat 0, which no call here buys, so the house holds three cats in
    // the tests below.
    testing_support::WriteFinishedStory(
        {.tv = 2, .table = true, .walked = passedMoveTutorial, .more = [] {
             testing_support::Place(PlayerDataPrefabs::SLOT_LIVINGROOM_SOFA);
             PlayerDataPrefabs::CAT_OWNER_(3, 1);
             PlayerDataPrefabs::CAT_OWNER_(8, 1);
         }});
}

struct HouseScenario : ::testing::Test {
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;

    void SetUp() override {
        WriteFinishedStory();
        Boot();
    }
    void Boot() {
        host.reset();
        host = testing_support::StartApp(data, "ModePlay");
        host->StepSeconds(0.5);
    }
    LevelManager* lm() { return LevelManager::Existing(); }
    MCController* mc() { return lm()->mcController.Get(); }
    engine::Vector3 McPos() { return mc()->transform()->position(); }
    float CameraX() { return engine::Camera::main()->transform()->position().x; }
    engine::Vector2 ScreenOf(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The floor of the room the MC is in: what a tap meant as a walk order presses.
    engine::GameObject* Floor() {
        switch (LevelManager::currentHousePosition) {
            case HousePosition::Garden:
                return lm()->gardenCollider->gameObject();
            case HousePosition::LivingRoom:
                return lm()->livingroomCollider->gameObject();
            case HousePosition::BedRoom:
                return lm()->bedRoomCollider->gameObject();
        }
        return nullptr;
    }
    // Walks as a player does towards a world point off the screen: a tap on the floor near the
    // screen's edge on its side, again until it is in sight (at most a few walks).
    void WalkInSightOf(engine::Vector3 world) {
        for (int walk = 0; walk < 6; ++walk) {
            engine::Vector2 s = ScreenOf(world);
            float w = float(engine::Screen::width());
            if (s.x >= 40 && s.x <= w - 40) return;
            engine::Vector2 edge{s.x < 40 ? 40.0f : w - 40, ScreenOf({0, -4.5f, 0}).y};
            ASSERT_TRUE(host->Tap(Floor(), edge)) << "a walk towards " << world.x;
            ASSERT_TRUE(host->StepUntil([&] { return !mc()->walking; }, 10));
            host->StepFrames(2);
        }
        FAIL() << "x " << world.x << " never came in sight";
    }
    // The camera's x limits in the room on screen.
    void Limits(float& lower, float& upper) {
        ASSERT_TRUE(CameraMoveController::Existing()->Limits(lower, upper));
    }
    void ExpectCameraFollows() {
        float lower = 0, upper = 0;
        Limits(lower, upper);
        float want = std::clamp(McPos().x, lower, upper);
        EXPECT_NEAR(CameraX(), want, 1e-3);
        EXPECT_GE(CameraX(), lower - 1e-3);
        EXPECT_LE(CameraX(), upper + 1e-3);
    }
    void GoThrough(const std::string& door, HousePosition to) {
        engine::GameObject* doorObject = host->Find(door);
        ASSERT_NE(doorObject, nullptr) << door;
        WalkInSightOf(doorObject->transform()->position());
        ASSERT_TRUE(host->TapObject(door)) << door;
        bool arrived = host->StepUntil(
            [&] { return LevelManager::currentHousePosition == to && !mc()->walking; }, 12);
        ASSERT_TRUE(arrived) << door;
        host->StepFrames(2);
        EXPECT_EQ(lm()->RoomObject(to)->activeSelf(), true);
        for (HousePosition other :
             {HousePosition::Garden, HousePosition::LivingRoom, HousePosition::BedRoom})
            if (other != to) EXPECT_FALSE(lm()->RoomObject(other)->activeSelf());
        EXPECT_EQ(PlayerDataPrefabs::LAST_HOUSE_POSITION(), to);
        ExpectCameraFollows();
    }
};
}  // namespace

TEST_F(HouseScenario, AFinishedStoryStartsInTheFreeHouse) {
    ASSERT_NE(lm(), nullptr);
    EXPECT_EQ(LevelManager::currentHousePosition, HousePosition::LivingRoom);
    EXPECT_TRUE(lm()->livingRoomObj->gameObject()->activeSelf());
    EXPECT_FALSE(lm()->gardenObj->gameObject()->activeSelf());
    EXPECT_TRUE(mc()->aiActive);
    EXPECT_FALSE(lm()->moveTutorial->activeSelf());
    ASSERT_EQ(lm()->mcCatsDic.size(), 3u);  // cat 0 and the two bought cats
    // The value -1 stands for no timer, so this says that the cats' wander timer is running.
    EXPECT_NE(lm()->timerCatID, -1);
    // Cats of other rooms are in the dictionary too, but hidden: only those placed in the living
    // room may be active.
    for (auto& [id, cat] : lm()->mcCatsDic)
        EXPECT_EQ(cat->gameObject()->activeSelf(), cat->catPosition == HousePosition::LivingRoom);
    ExpectCameraFollows();
}

TEST_F(HouseScenario, TheMCWalksWhereTheFloorIsTappedAndTheCameraFollows) {
    struct Case {
        float x, y;
    } cases[] = {{2.5f, -3.0f}, {-5.5f, -4.5f}, {5.8f, -1.5f}};
    for (const Case& c : cases) {
        WalkInSightOf({c.x, c.y, 0});
        ASSERT_TRUE(host->Tap(Floor(), ScreenOf({c.x, c.y, 0})));
        ASSERT_TRUE(host->StepUntil([&] { return mc()->walking; }, 1)) << c.x;
        for (int i = 0; i < 20; ++i) {
            host->StepFrames(3);
            ExpectCameraFollows();
        }
        ASSERT_TRUE(host->StepUntil([&] { return !mc()->walking; }, 8)) << c.x;
        EXPECT_NEAR(McPos().x, c.x, 0.1);
        EXPECT_NEAR(McPos().y, c.y, 0.1);
        auto saved = PlayerDataPrefabs::LAST_PLAYER_POS();
        ASSERT_TRUE(saved);
        EXPECT_NEAR(saved->x, c.x, 0.1);
    }
}

TEST_F(HouseScenario, EveryDoorLeadsToTheNextRoomAndBack) {
    GoThrough("GoToGarden", HousePosition::Garden);
    float lower = 0, upper = 0;
    Limits(lower, upper);
    // The numbers add up to -21.6, and the camera's centre stops half a view to the right of that,
    // so the left edge of the view never passes -21.6. With a half width of 4 the limit would be
    // -17.6.
    EXPECT_NEAR(lower, -14.4f - 7.2f + CameraMoveController::Existing()->camHalfWidth, 1e-3);
    GoThrough("GoToLivingRoom", HousePosition::LivingRoom);
    GoThrough("GoToBedRoom", HousePosition::BedRoom);
    Limits(lower, upper);
    // The mirror image of the garden: the centre stops half a view short of 21.6.
    EXPECT_NEAR(upper, 14.4f + 7.2f - CameraMoveController::Existing()->camHalfWidth, 1e-3);
    GoThrough("GoToLivingRoom", HousePosition::LivingRoom);
}

TEST_F(HouseScenario, TheRoomAndThePlaceOfTheMCSurviveARestart) {
    GoThrough("GoToBedRoom", HousePosition::BedRoom);
    WalkInSightOf({16.0f, -3.5f, 0});
    ASSERT_TRUE(host->Tap(Floor(), ScreenOf({16.0f, -3.5f, 0})));
    ASSERT_TRUE(host->StepUntil([&] { return mc()->walking; }, 1));
    ASSERT_TRUE(host->StepUntil([&] { return !mc()->walking; }, 8));
    engine::Vector3 before = McPos();
    engine::Vector3 facing = mc()->transform()->localEulerAngles;

    Boot();
    EXPECT_EQ(LevelManager::currentHousePosition, HousePosition::BedRoom);
    EXPECT_TRUE(lm()->bedRoomObj->gameObject()->activeSelf());
    EXPECT_FALSE(lm()->livingRoomObj->gameObject()->activeSelf());
    EXPECT_NEAR(McPos().x, before.x, 1e-3);
    EXPECT_NEAR(McPos().y, before.y, 1e-3);
    EXPECT_EQ(mc()->transform()->localEulerAngles.y, facing.y);
    host->StepSeconds(1);
    EXPECT_NEAR(McPos().x, before.x, 1e-3);  // it stays put: no walk left over
    ExpectCameraFollows();
}

TEST_F(HouseScenario, CatsOfTheRoomWander) {
    GoThrough("GoToGarden", HousePosition::Garden);
    GoThrough("GoToLivingRoom", HousePosition::LivingRoom);
    // Every cat into the living room, so the wander timer has cats to send.
    for (auto& [id, cat] : lm()->mcCatsDic)
        lm()->RandomCatPosition(id, true, HousePosition::LivingRoom, true);
    // Taken after the cats were placed, so that the placing itself does not count as movement.
    std::map<int, engine::Vector2> start;
    for (auto& [id, cat] : lm()->mcCatsDic) start[id] = cat->transform()->position();
    // Ticks come every 1-5 s and a tick may find no free spot: fixed draws from here on and
    // time for four ticks at the least make the count the same on every run.
    RandNumber::Seed(20261223);
    // Counts the starts of walks: a cat adds one only in the frame where it moves and did not move
    // in the frame before, however long the walk lasts.
    int walks = 0;
    // Indexed by cat id, not by place in the dictionary, so ids must stay below 16. The save gives
    // 0, 3 and 8.
    bool wasMoving[16] = {};
    // 1200 frames are 20 seconds at 60 frames a second, enough for four ticks even if each takes
    // the longest wait of 5 seconds.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        host->StepFrame();
        for (auto& [id, cat] : lm()->mcCatsDic) {
            if (cat->moving && !wasMoving[id]) ++walks;
            wasMoving[id] = cat->moving;
        }
    }
    EXPECT_GE(walks, 2);
    // Compares only the first and last places, so a cat that walked away and came back is not
    // counted. That is why one cat is enough here while two walks are asked for above.
    int moved = 0;
    for (auto& [id, cat] : lm()->mcCatsDic)
        moved += engine::Vector2::Distance(start[id], cat->transform()->position()) > 1;
    EXPECT_GE(moved, 1);
}

TEST_F(HouseScenario, TheTVStartsTheNextTrickPuzzleAndTapsWaitWhileItPlays) {
    lm()->levels.resize(60);
    for (int i = 0; i < 20; ++i)
        lm()->levels[20 + i] = std::make_shared<engine::Prefab>(
            "Test/VL", std::make_shared<nlohmann::json>(
                           nlohmann::json{{"name", "VL" + std::to_string(i + 1)}}));
    PlayerDataPrefabs::VEXALUMO_LEVEL(23);
    engine::GameObject* tv = lm()->livingRoomObj->tvOps[2].Get();
    ASSERT_TRUE(tv && tv->activeInHierarchy());
    auto point = app::HeadlessHost::ScreenPointOf(tv);
    ASSERT_TRUE(point);
    ASSERT_TRUE(host->Tap(tv, *point));
    host->StepFrames(2);
    ASSERT_TRUE(lm()->currentLevel);
    EXPECT_EQ(lm()->currentLevel->name, "VL3");
    EXPECT_TRUE(lm()->isGameplaying);
    EXPECT_FALSE(lm()->livingRoomObj->hand->activeSelf());

    engine::Vector3 at = McPos();
    EXPECT_TRUE(host->Tap(nullptr, ScreenOf({at.x + 2, -3, 0})));
    host->StepSeconds(1);
    EXPECT_FALSE(mc()->walking);  // a level is being played
    EXPECT_NEAR(McPos().x, at.x, 1e-3);

    // Solved: the result, then the end window's next action brings the house back.
    lm()->ShowResult(lm()->Center(), Result::True, true);
    host->StepSeconds(0.6);
    EXPECT_FALSE(lm()->isGameplaying);
    GameManager::Instance()->CompleteLevel(false);
    host->StepSeconds(0.6);
    EXPECT_FALSE(lm()->currentLevel);
    EXPECT_EQ(PlayerDataPrefabs::VEXALUMO_LEVEL(), 24);
    EXPECT_TRUE(lm()->canMCMove);
    host->StepSeconds(3);
    EXPECT_TRUE(lm()->livingRoomObj->hand->activeSelf());  // the hint hand's timer ran again
    ASSERT_TRUE(host->Tap(tv, *point));                    // and the TV takes taps again
    host->StepFrames(2);
    ASSERT_TRUE(lm()->currentLevel);
    EXPECT_EQ(lm()->currentLevel->name, "VL4");
}

TEST_F(HouseScenario, ATapOnTheInterfaceIsNoWalkOrder) {
    // A button of the interface over the floor, as the HUD's buttons are.
    auto* canvasObject = engine::GameObject::Create("Hud");
    canvasObject->AddComponent<engine::Canvas>();
    auto* button = engine::GameObject::Create("Button", canvasObject->transform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {720, 400};
    button->AddComponent<engine::Image>();
    host->StepFrame();
    engine::Vector3 at = McPos();
    // The finger over the floor presses the button that covers it.
    engine::Vector2 point = ScreenOf({at.x + 2, -5.5f, 0});
    EXPECT_FALSE(host->Tap(Floor(), point));
    EXPECT_TRUE(host->Tap(button, point));
    host->StepSeconds(1);
    EXPECT_FALSE(mc()->walking);
    EXPECT_NEAR(McPos().x, at.x, 1e-3);
}

// The tap that wins a level, or closes a window, ends over the floor once the level or the
// window is gone: its release is no walk order, because it did not begin in the house.
TEST_F(HouseScenario, ATapThatBeganInALevelOrOnTheInterfaceIsNoWalkOrder) {
    auto* canvasObject = engine::GameObject::Create("Window");
    canvasObject->AddComponent<engine::Canvas>();
    auto* button = engine::GameObject::Create("Button", canvasObject->transform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {720, 400};
    button->AddComponent<engine::Image>();
    canvasObject->SetActive(false);
    host->StepFrame();
    struct Case {
        const char* what;
        std::function<void()> atPress, beforeRelease;
        engine::GameObject* pressed;  // what the finger lands on
    } cases[] = {
        {"a level ends under the finger", [&] { lm()->isGameplaying = true; },
         [&] { lm()->isGameplaying = false; }, Floor()},
        {"a window closes under the finger", [&] { canvasObject->SetActive(true); },
         [&] { canvasObject->SetActive(false); }, button},
    };
    for (const Case& c : cases) {
        engine::Vector3 at = McPos();
        engine::Vector2 floor = ScreenOf({at.x + 2, -5.5f, 0});
        c.atPress();
        host->StepFrame();
        ASSERT_TRUE(host->Press(c.pressed, floor)) << c.what;
        c.beforeRelease();
        host->Release(floor);
        host->StepSeconds(1);
        EXPECT_FALSE(mc()->walking) << c.what;
        EXPECT_NEAR(McPos().x, at.x, 1e-3) << c.what;
    }
    // A tap that begins and ends in the house still walks.
    engine::Vector3 at = McPos();
    ASSERT_TRUE(host->Tap(Floor(), ScreenOf({at.x + 2, -5.5f, 0})));
    host->StepSeconds(2);
    EXPECT_GT(McPos().x, at.x + 1);
}

namespace {
struct FloorRect {
    float left, bottom, right, top;
    bool Contains(engine::Vector2 p) const {
        return p.x > left && p.x < right && p.y > bottom && p.y < top;
    }
};

// Every slot and every cat: twelve cats spread over the three rooms.
struct FullHouse : HouseScenario {
    void SetUp() override {
        testing_support::WriteFullHouse();
        RandNumber::Seed(20270102);  // the rooms the cats are given and where they go
        Boot();
    }
    // The shown pieces of décor a cat must not stand on, as rectangles of the floor.
    std::vector<FloorRect> Furniture() {
        std::vector<FloorRect> out;
        engine::GameObject* room = lm()->RoomObject(LevelManager::currentHousePosition);
        for (const char* piece : {"Decor/Table", "Decor/Aquarium", "Decor/CatSit",
                                  "Decor/SwimmingPool"}) {
            engine::Transform* group = room->transform()->Find(piece);
            if (!group) continue;
            for (auto* sprite : group->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
                engine::Vector2 size = sprite->DrawSize();
                engine::Vector3 scale = sprite->transform()->lossyScale();
                engine::Vector2 c(sprite->transform()->position());
                engine::Vector2 half(size.x * scale.x / 2, size.y * scale.y / 2);
                out.push_back({c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y});
            }
        }
        return out;
    }
};
}  // namespace

TEST_F(FullHouse, WithAllTwelveCatsEachWalksWithinAMinuteAndNoneCrowdsOrClimbs) {
    ASSERT_EQ(lm()->mcCatsDic.size(), 12u);
    float width = 0;
    for (auto& [id, cat] : lm()->mcCatsDic) width = std::max(width, cat->DrawnWidth());
    ASSERT_GT(width, 1.0f);  // the art is there: a cat is a good part of a unit wide
    struct Visit {
        const char* door;
        HousePosition room;
    } visits[] = {{nullptr, HousePosition::LivingRoom},
                  {"GoToGarden", HousePosition::Garden},
                  {"GoToLivingRoom", HousePosition::LivingRoom},
                  {"GoToBedRoom", HousePosition::BedRoom}};
    for (const Visit& v : visits) {
        if (v.door) GoThrough(v.door, v.room);
        SCOPED_TRACE(int(v.room));
        std::vector<FloorRect> furniture = Furniture();
        std::map<int, bool> walked, wasMoving;
        for (MCCatController* cat : lm()->GetCatsOnCurrentRoom()) walked[cat->catID] = false;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            host->StepFrame();
            std::vector<MCCatController*> cats = lm()->GetCatsOnCurrentRoom();
            for (MCCatController* cat : cats) {
                if (cat->moving && !wasMoving[cat->catID]) walked[cat->catID] = true;
                wasMoving[cat->catID] = cat->moving;
            }
            for (size_t i = 0; i < cats.size(); ++i) {
                if (cats[i]->moving) continue;
                engine::Vector2 at(cats[i]->transform()->position());
                for (const FloorRect& r : furniture)
                    ASSERT_FALSE(r.Contains(at)) << "cat " << cats[i]->catID << " on furniture at "
                                                 << at.x << ", " << at.y;
                for (size_t j = i + 1; j < cats.size(); ++j) {
                    if (cats[j]->moving) continue;
                    float d = engine::Vector2::Distance(at, engine::Vector2(cats[j]->transform()->position()));
                    ASSERT_GE(d, width) << "cats " << cats[i]->catID << " and " << cats[j]->catID
                                        << " at frame " << frame;
                }
            }
        }
        for (auto& [id, did] : walked) EXPECT_TRUE(did) << "cat " << id << " never walked";
    }
}

TEST(HouseTutorial, TheFirstFloorTapPassesTheMoveTutorial) {
    TempDataDir data;
    WriteFinishedStory(false);
    app::Options o;
    o.headless = true;
    o.scene = "ModePlay";
    o.dataDir = data.dir().string();
    app::HeadlessHost host(o);
    host.StepSeconds(0.5);
    LevelManager* lm = LevelManager::Existing();
    MCController* mc = lm->mcController.Get();
    EXPECT_FALSE(mc->aiActive);
    EXPECT_FALSE(lm->moveTutorial->activeSelf());
    EXPECT_FALSE(lm->livingroomCollider->enabled());
    host.StepSeconds(0.6);
    EXPECT_TRUE(lm->moveTutorial->activeSelf());  // a second after the house was set up
    EXPECT_TRUE(lm->livingroomCollider->enabled());
    EXPECT_FALSE(lm->gardenCollider->enabled());
    // The hint stands whole in view beside the MC.
    {
        auto* ring = lm->moveTutorial->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(ring, nullptr);
        engine::Vector3 c = lm->moveTutorial->transform()->position();
        engine::Vector2 half = ring->DrawSize() / 2;
        engine::Camera* cam = engine::Camera::main();
        engine::Vector3 lo = cam->WorldToScreenPoint({c.x - half.x, c.y - half.y, 0});
        engine::Vector3 hi = cam->WorldToScreenPoint({c.x + half.x, c.y + half.y, 0});
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, engine::Screen::width());
        EXPECT_LE(hi.y, engine::Screen::height());
    }

    engine::Vector3 to{mc->transform()->position().x + 2.5f, -3.5f, 0};
    engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(to);
    ASSERT_TRUE(host.Tap(lm->livingroomCollider->gameObject(), {screen.x, screen.y}));
    host.StepFrames(2);
    EXPECT_TRUE(PlayerDataPrefabs::PASS_MOVE_TUTORIAL());
    EXPECT_FALSE(lm->moveTutorial->activeSelf());
    EXPECT_TRUE(mc->aiActive);
    ASSERT_TRUE(host.StepUntil([&] { return !mc->walking; }, 5));
    EXPECT_NEAR(mc->transform()->position().x, to.x, 0.1);
}

TEST(HouseTutorial, ADoorTappedBeforeAnyFloorTapTakesTheMCThrough) {
    TempDataDir data;
    // The MC stands by the garden door, so the door is on screen from the start.
    testing_support::WriteFinishedStory(
        {.walked = false, .more = [] { PlayerDataPrefabs::LAST_PLAYER_POS({-5.0f, -2.0f, 0}); }});
    auto host = testing_support::StartApp(data, "ModePlay");
    host->StepSeconds(1.2);
    LevelManager* lm = LevelManager::Existing();
    MCController* mc = lm->mcController.Get();
    ASSERT_TRUE(lm->moveTutorial->activeSelf());
    ASSERT_TRUE(host->TapObject("GoToGarden"));
    EXPECT_TRUE(host->StepUntil(
        [&] { return LevelManager::currentHousePosition == HousePosition::Garden && !mc->walking; },
        12));
    EXPECT_TRUE(PlayerDataPrefabs::PASS_MOVE_TUTORIAL());
    EXPECT_FALSE(lm->moveTutorial->activeSelf());
    EXPECT_EQ(PlayerDataPrefabs::LAST_HOUSE_POSITION(), HousePosition::Garden);
}

TEST(HouseContent, AMissingDoorPointCancelsTheRoomChange) {
    TempDataDir data;
    WriteFinishedStory();
    app::Options o;
    o.headless = true;
    o.scene = "ModePlay";
    o.dataDir = data.dir().string();
    app::HeadlessHost host(o);
    host.StepSeconds(0.3);
    LevelManager* lm = LevelManager::Existing();
    engine::Destroy(lm->livingNodes->Find("LivingToGardenEndPoint")->gameObject());
    host.StepFrame();
    // The garden door is left of the screen: a walk to the left brings it in sight.
    engine::Vector3 floor = engine::Camera::main()->WorldToScreenPoint({0, -4.5f, 0});
    ASSERT_TRUE(host.Tap(lm->livingroomCollider->gameObject(), {40, floor.y}));
    ASSERT_TRUE(host.StepUntil([&] { return !lm->mcController->walking; }, 10));
    LogCapture logs;
    ASSERT_TRUE(host.TapObject("GoToGarden"));
    host.StepSeconds(3);
    EXPECT_EQ(LevelManager::currentHousePosition, HousePosition::LivingRoom);
    EXPECT_TRUE(logs.Contains("LivingToGardenEndPoint"));
    EXPECT_FALSE(lm->mcController->walking);
}
