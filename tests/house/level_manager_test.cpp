/*
 * Checks how the level manager loads levels, posts their results, repairs a player record and
 * places cats, in a play scene built by hand. Start stores the record, wires the house while it is
 * inactive and then wakes it; afterwards it swaps the level list for named templates, so a test
 * can tell by the object's name which level was loaded. Results arrive through a ShowEndGame
 * listener that keeps them in endGames. The cat tests add nodes with MakeNodes, which needs the
 * house and the manager and so must come after Start.
 */
#include <gtest/gtest.h>

#include <any>
#include <nlohmann/json.hpp>

#include "core/event_dispatcher.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "platform/camera.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "support/game_fixture.h"
#include "support/temp_assets.h"

using testing_support::GameFixture;
using testing_support::LogCapture;
using testing_support::TempAssets;

namespace {
// The template holds nothing but a name. The level made from it carries that name, which Current()
// reads back.
std::shared_ptr<const engine::Prefab> Template(const std::string& name) {
    return std::make_shared<engine::Prefab>(
        "Test/" + name, std::make_shared<nlohmann::json>(nlohmann::json{{"name", name}}));
}

// A play scene reduced to what the level manager reads: level parents, a camera, marks and a
// node group, with a level list of named empty templates.
struct LevelManagerFixture : ::testing::Test {
    GameFixture game{true};
    // These pointers are null until Start has run, and the objects belong to the game's world, not
    // to the fixture.
    engine::GameObject* house = nullptr;
    LevelManager* lm = nullptr;
    engine::GameObject* camera = nullptr;
    std::vector<std::pair<bool, int>> endGames;  // (won, frame posted)

    DataCreatePlayer& Record() { return game.gm->dataCreatePlayer; }

    // Call this once and before any use of lm. What the manager reads as it wakes, such as the
    // bought cats, has to be in the prefs before the call. With marks false the success and fail
    // objects stay null.
    void Start(int currentLevel, bool marks = true) {
        Record().currentLevel = currentLevel;
        Record().lastLevel = currentLevel;
        // Past level 11 a record has the cat seat, or the recovery rule sends it back there.
        if (currentLevel > 11) PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1);
        // Stored before the manager wakes, because its recovery rule looks at the record then.
        game.gm->SaveDataCreatePlayer();
        house = engine::GameObject::Create("House");
        // While the house is inactive the manager does not wake, so its references can be set one
        // by one. SetActive(true) further down starts it with everything in place.
        house->SetActive(false);
        lm = house->AddComponent<LevelManager>();
        lm->levelsParentTranform =
            engine::GameObject::Create("Levels", house->transform())->transform();
        lm->levelsParentRectTransform =
            engine::GameObject::Create("LevelsUI", house->transform())->transform();
        camera = engine::GameObject::Create("Main Camera", house->transform());
        lm->camera = camera->AddComponent<engine::Camera>();
        // Gives the levels parent a child beforehand. Without it a new level would have sibling
        // index 0 wherever it was put in.
        engine::GameObject::Create("Sibling", lm->levelsParentTranform.Get());
        if (marks) {
            lm->success = engine::GameObject::Create("Success", house->transform());
            lm->fail = engine::GameObject::Create("Fail", house->transform());
            lm->success->SetActive(false);
            lm->fail->SetActive(false);
        }
        lm->mcCatPrefab.path = "Prefabs/Characters/Cat";
        house->SetActive(true);
        // Registered before the first step, so no result can be missed. The event must carry a
        // bool, as any_cast throws on any other type.
        EventDispatcherExtension::RegisterListener(
            lm, EventID::ShowEndGame, [this](engine::Component*, const std::any& p) {
                endGames.push_back({std::any_cast<bool>(p), int(engine::Time::frameCount())});
            });
        // The manager starts up on its own list in this step. The list is replaced only after it,
        // so the templates serve the loads that a test asks for.
        game.Step();
        lm->levels.clear();
        // The order fixes the indexes: story levels at 0 to 19, VL at 20 to 39, MM at 40 to 59.
        // Story4 is at 3, VL1 at 20 and MM3 at 42.
        for (int i = 1; i <= 20; ++i) lm->levels.push_back(Template("Story" + std::to_string(i)));
        for (int i = 1; i <= 20; ++i) lm->levels.push_back(Template("VL" + std::to_string(i)));
        for (int i = 1; i <= 20; ++i) lm->levels.push_back(Template("MM" + std::to_string(i)));
    }
    std::string Current() { return lm->currentLevel ? lm->currentLevel->name : "<none>"; }
};
}  // namespace

TEST_F(LevelManagerFixture, StoryLevelsComeFromTheListFirstAmongTheirSiblings) {
    Start(3);
    // Both counts are compared as differences, because the start of the scene may have counted a
    // level already.
    int games = Record().GameCount();
    size_t starts = game.Stored("event", "level_start").size();  // level 3 itself, if it exists
    // Set to true so that the false seen below must come from the load.
    lm->canMCMove = true;
    lm->LoadNormalLevel(4);
    EXPECT_EQ(Current(), "Story4");
    EXPECT_EQ(lm->currentLevel->transform()->parent(), lm->levelsParentTranform.Get());
    EXPECT_EQ(lm->currentLevel->transform()->GetSiblingIndex(), 0);
    EXPECT_TRUE(lm->isGameplaying);
    EXPECT_FALSE(lm->canMCMove);
    EXPECT_EQ(LevelManager::currentGameType, GameType::Story);
    EXPECT_EQ(Record().GameCount(), games + 1);

    // A Ref becomes empty when its object is destroyed, while a plain pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> previous = lm->currentLevel;
    lm->LoadNormalLevel(5);
    // The old level is destroyed with the frame, so its Ref is only checked after this step.
    game.Step();
    EXPECT_EQ(Current(), "Story5");
    EXPECT_FALSE(previous);  // the old level is gone
    EXPECT_EQ(game.Stored("event", "level_start").size(), starts + 2);
}

TEST_F(LevelManagerFixture, TrickPuzzlesAndMarshmallowsWrapPastTwenty) {
    Start(21);
    // Levels repeat after twenty, with 20 itself still the twentieth: (57 - 1) % 20 + 1 is 17, and
    // 40 gives 20, not 0. The pairs 20 and 21, 40 and 41 sit on both sides of the wrap.
    struct Case {
        int level, plays;
    } cases[] = {{1, 1}, {20, 20}, {21, 1}, {40, 20}, {41, 1}, {57, 17}};
    for (const Case& c : cases) {
        lm->LoadVLLevel(c.level);
        EXPECT_EQ(Current(), "VL" + std::to_string(c.plays)) << c.level;
        EXPECT_EQ(lm->currentLevel->transform()->parent(), lm->levelsParentRectTransform.Get());
        EXPECT_EQ(LevelManager::currentGameType, GameType::VexaLumo);

        lm->LoadMarshMallowLevel(c.level);
        EXPECT_EQ(Current(), "MM" + std::to_string(c.plays)) << c.level;
        EXPECT_EQ(lm->currentLevel->transform()->parent(), camera->transform());
        // A marshmallow level hangs on the camera and not on a levels parent, so it needs a
        // distance of its own to stand in front of it.
        EXPECT_FLOAT_EQ(lm->currentLevel->transform()->localPosition.z, 100);
        EXPECT_EQ(LevelManager::currentGameType, GameType::MarshMallow);
        EXPECT_TRUE(lm->isGameplaying);
        // The replaced levels are cleared away before the next case.
        game.Step();
    }
}

TEST_F(LevelManagerFixture, TheMarshmallowWinShowsTheResultAtTheCenter) {
    Start(21);
    engine::GameObject* center = engine::GameObject::Create("Center", camera->transform());
    center->transform()->localPosition = {0, 0, 10};
    engine::GameObject* started = nullptr;
    std::function<void()> win;
    // The hook receives the new level and the function that reports its win. The test keeps that
    // function and calls it itself, in place of playing the level.
    LevelManager::initMarshmallow = [&](engine::GameObject* level, std::function<void()> w) {
        started = level;
        win = std::move(w);
    };
    lm->LoadMarshMallowLevel(3);
    // The hook is static and captures local variables by reference, so it must be cleared before
    // they go out of scope, or a later test's load would write through dead references.
    LevelManager::initMarshmallow = nullptr;
    ASSERT_EQ(started, lm->currentLevel.Get());
    win();
    EXPECT_TRUE(lm->success->activeSelf());
    // The mark has to move to the centre object, since a win reported this way names no place of
    // its own.
    EXPECT_NEAR(lm->success->transform()->position().x, center->transform()->position().x, 1e-4);
    game.world->StepSeconds(0.6);
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_TRUE(endGames[0].first);
}

TEST_F(LevelManagerFixture, TestSegment1711SwapsTheRoomOfSomeStoryLevels) {
    Start(3);
    Record().testSegment = Utils::GetSegmentId(1);
    TempAssets assets;
    // Only these ten levels have a swapped room. The cases below take the levels on each side of
    // both ranges: 5 and 6, 10 and 11, 13 and 14, 18 and 19.
    for (int level : {6, 7, 8, 9, 10, 14, 15, 16, 17, 18})
        assets.Write("Prefabs/Levels/TestSwapRoom/Level" + std::to_string(level) + ".json",
                     "{\"name\": \"Swap" + std::to_string(level) + "\"}");
    struct Case {
        int level;
        std::string loads;
    } cases[] = {{5, "Story5"},   {6, "Swap6"},   {7, "Swap7"},   {10, "Swap10"},  {11, "Story11"},
                 {13, "Story13"}, {14, "Swap14"}, {18, "Swap18"}, {19, "Story19"}, {20, "Story20"}};
    for (const Case& c : cases) {
        lm->LoadNormalLevel(c.level);
        EXPECT_EQ(Current(), c.loads) << c.level;
    }
    // The swapped Level7 is still on disk, so getting Story7 shows that the segment decides and
    // not the presence of the file.
    Record().testSegment = Utils::GetSegmentId(2);
    lm->LoadNormalLevel(7);
    EXPECT_EQ(Current(), "Story7");
}

TEST_F(LevelManagerFixture, AMissingTemplateIsLoggedAndTheHouseStays) {
    Start(21);
    LogCapture logs;
    // Index 2 is story level 3: the entry exists but is empty.
    lm->levels[2] = nullptr;
    lm->LoadNormalLevel(3);
    // Here the entries do not exist at all: with 30 left, VL15 at index 34 and MM2 at index 41
    // both lie past the end.
    lm->levels.resize(30);
    lm->LoadVLLevel(15);
    lm->LoadMarshMallowLevel(2);
    EXPECT_EQ(Current(), "<none>");
    EXPECT_FALSE(lm->isGameplaying);
    EXPECT_GE(logs.Errors(), 3);
    // A failed load must leave the game type alone too, or the house would go on as if a puzzle
    // were being played.
    EXPECT_EQ(LevelManager::currentGameType, GameType::Story);
}

TEST_F(LevelManagerFixture, DuringTheStoryAResultPostsNextFrameWithoutAMark) {
    Start(5);
    long long frame = engine::Time::frameCount();
    // Level 5 is within the story, where no mark is shown and so there is nothing to wait for:
    // called in frame N, the event comes in frame N + 1, never inside the call itself.
    lm->ShowResult(camera->transform(), Result::True, false);
    EXPECT_TRUE(endGames.empty());
    game.Step();
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_TRUE(endGames[0].first);
    EXPECT_EQ(endGames[0].second, frame + 1);
    EXPECT_FALSE(lm->success->activeSelf());
    EXPECT_FALSE(lm->isGameplaying);
}

TEST_F(LevelManagerFixture, AfterTheStoryTheMarkShowsAndTheEventFollowsHalfASecondLater) {
    Start(21);
    lm->isGameplaying = true;
    engine::GameObject* spot = engine::GameObject::Create("Spot");
    spot->transform()->SetPosition({2, -1, 0});
    lm->ShowResult(spot->transform(), Result::True, false);
    EXPECT_TRUE(lm->success->activeSelf());
    EXPECT_FLOAT_EQ(lm->success->transform()->position().x, 2);
    EXPECT_FLOAT_EQ(lm->success->transform()->position().y, -1);
    // Stops just short of the half second, and the next step of 0.1 goes to 0.55. In between the
    // level still counts as being played.
    game.world->StepSeconds(0.45);
    EXPECT_TRUE(endGames.empty());
    EXPECT_TRUE(lm->isGameplaying);
    game.world->StepSeconds(0.1);
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_TRUE(endGames[0].first);
    EXPECT_FALSE(lm->isGameplaying);

    // With false as the last argument a loss ends the level as a win does; the next test passes
    // true.
    lm->ShowResult(spot->transform(), Result::False, false);
    EXPECT_TRUE(lm->fail->activeSelf());
    game.world->StepSeconds(0.6);
    ASSERT_EQ(endGames.size(), 2u);
    EXPECT_FALSE(endGames[1].first);
}

TEST_F(LevelManagerFixture, ALostStepThatIsNotForcedOnlyPlaysTheLoseSound) {
    Start(21);
    lm->isGameplaying = true;
    lm->ShowResult(camera->transform(), Result::False, true);
    // Two seconds are four times the usual delay, enough to rule out an event that is merely late.
    game.world->StepSeconds(2);
    EXPECT_TRUE(endGames.empty());
    EXPECT_TRUE(lm->isGameplaying);
    EXPECT_TRUE(lm->fail->activeSelf());                      // the mark stays
    lm->ShowResult(camera->transform(), Result::True, true);  // a win always ends the level
    game.world->StepSeconds(0.6);
    EXPECT_EQ(endGames.size(), 1u);
}

TEST_F(LevelManagerFixture, WithoutMarksTheResultIsPostedAtOnce) {
    // No marks are set, so the missing one is logged and the result still goes out without the
    // half-second wait. A level would otherwise never end.
    Start(21, false);
    LogCapture logs;
    lm->ShowResult(camera->transform(), Result::True, false);
    game.Step();
    EXPECT_EQ(endGames.size(), 1u);
    EXPECT_TRUE(logs.Contains("win mark"));
}

TEST(LevelManagerRecovery, ARecordPastLevelElevenWithoutTheCatSeatReplaysIt) {
    // The rule acts only on levels above 11 without the seat: 15 and 21 go back to 11, while 11
    // itself stays, as does any level with the seat.
    struct Case {
        int level;
        bool catSeat;
        int expected;
    } cases[] = {{15, false, 11}, {21, false, 11}, {15, true, 15}, {11, false, 11}, {21, true, 21}};
    for (const Case& c : cases) {
        // Each case gets its own game, so that no record or pref carries over from the one before.
        GameFixture game{false};
        game.gm->dataCreatePlayer.currentLevel = c.level;
        game.gm->dataCreatePlayer.lastLevel = c.level;
        PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(c.catSeat ? 1 : 0);
        game.gm->SaveDataCreatePlayer();
        engine::GameObject* house = engine::GameObject::Create("House");
        house->AddComponent<LevelManager>();
        game.Step();
        EXPECT_EQ(game.gm->dataCreatePlayer.currentLevel, c.expected) << c.level;
        EXPECT_EQ(game.gm->dataCreatePlayer.lastLevel, c.expected) << c.level;
        bool fresh = false;
        // Read back from storage, because a repair made only in memory would be lost at the next
        // start.
        DataCreatePlayer stored = UtilityGame::LoadDataCreatePlayer(fresh);
        EXPECT_EQ(stored.currentLevel, c.expected) << "saved, level " << c.level;
    }
}

TEST_F(LevelManagerFixture, TheSplashTimeIsReportedWhenThePlaySceneHasLoaded) {
    engine::PlayerPrefs::SetInt("QM_Loading_Time", 3);
    // The event belongs to a scene load that the manager wakes up in, so the load has to come
    // before Start.
    engine::SceneManager::LoadScene("FixtureWidgets");
    game.Step();
    Start(21);
    game.Step();
    // One splash event for the load the manager woke up in.
    EXPECT_EQ(game.Stored("event", "splash_to_home").size(), 1u);
    engine::SceneManager::LoadScene("FixtureWidgets");
    game.Step(2);
}

// ---- cats ----

namespace {
// Adds walking nodes to the scene. Up to MakeNodes the living room has none, so tests place cats
// only after calling it.
struct CatPlacementFixture : LevelManagerFixture {
    engine::GameObject* nodes = nullptr;
    // Living-room nodes: Point nodes 6 units apart along the floor, and a door point.
    void MakeNodes(int points) {
        nodes = engine::GameObject::Create("LivingNodes", house->transform());
        for (int i = 0; i < points; ++i) {
            auto* p =
                engine::GameObject::Create("Point" + std::to_string(i + 1), nodes->transform());
            // Five points stand at x = -12, -6, 0, 6 and 12, so two cats on different points are
            // at least 6 units apart.
            p->transform()->SetPosition({-12.0f + 6.0f * i, -4, 0});
        }
        engine::GameObject::Create("LivingToGardenEndPoint", nodes->transform())
            ->transform()
            ->SetPosition({-14, -4, 0});
        lm->livingNodes = nodes->transform();
        // The list is built from the group's children, so all of them must exist by now.
        lm->BuildNodesList();
    }
};
}  // namespace

TEST_F(CatPlacementFixture, NodeDrawsSkipDoorPointsAndTakenNodes) {
    Start(21);
    // The cats go first, because a node with a cat on it counts as taken and would narrow the
    // draw.
    for (auto& [id, cat] : lm->mcCatsDic) engine::Destroy(cat->gameObject());
    lm->mcCatsDic.clear();
    game.Step();
    MakeNodes(4);
    // The group, four points and the door point make six entries, and two of them must never be
    // drawn.
    ASSERT_EQ(lm->nodesList[HousePosition::LivingRoom].size(), 6u);  // the group itself first
    // The draw is random, so one good result proves little. If all six entries were drawn evenly,
    // fifty draws without a wrong one would be next to impossible.
    for (int i = 0; i < 50; ++i) {
        int idx = lm->GetNextTargetNodeIdx(HousePosition::LivingRoom);
        ASSERT_GE(idx, 0);
        EXPECT_TRUE(
            lm->nodesList[HousePosition::LivingRoom][idx]->gameObject()->name.starts_with("Point"));
    }
}

TEST_F(CatPlacementFixture, CatsAreOwnedCreatedAndPlacedApart) {
    // Bought before Start, since the cats are created as the manager wakes. Cat 0 comes without
    // being bought, which makes three.
    PlayerDataPrefabs::CAT_OWNER_(4, 1);
    PlayerDataPrefabs::CAT_OWNER_(7, 1);
    Start(21);
    ASSERT_EQ(lm->mcCatsDic.size(), 3u);
    for (int id : {0, 4, 7}) {
        ASSERT_TRUE(lm->mcCatsDic.count(id)) << id;
        MCCatController* cat = lm->mcCatsDic[id].Get();
        EXPECT_EQ(cat->gameObject()->name, "Cat_" + std::to_string(id));
        EXPECT_EQ(cat->skeAnimation->skeleton().skin()->name(), MCCatController::SkinNameOf(id));
        EXPECT_EQ(cat->transform()->parent(), house->transform());
    }
    EXPECT_NE(lm->timerCatID, -1);  // the story is finished: the cats wander
    // Moves the cats out of the living room on paper, so that none of them holds a node there when
    // the placing begins.
    for (auto& [id, cat] : lm->mcCatsDic) cat->catPosition = HousePosition::Garden;
    MakeNodes(5);
    for (auto& [id, cat] : lm->mcCatsDic)
        lm->RandomCatPosition(id, false, HousePosition::LivingRoom, true);
    std::vector<engine::Vector3> at;
    for (auto& [id, cat] : lm->mcCatsDic) {
        EXPECT_EQ(cat->catPosition, HousePosition::LivingRoom);
        EXPECT_TRUE(cat->gameObject()->activeSelf());  // the living room is the current room
        at.push_back(cat->transform()->position());
    }
    // Compares every pair. Two cats on one node would be 0 apart and neighbouring nodes are 6
    // apart, so 5 tells them apart with some slack.
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            EXPECT_GE(engine::Vector2::Distance(engine::Vector2(at[i]), engine::Vector2(at[j])),
                      5.0f);
}

TEST_F(CatPlacementFixture, TooFewFreePointsLeaveTheCatWhereItIs) {
    PlayerDataPrefabs::CAT_OWNER_(2, 1);
    Start(21);
    MakeNodes(1);  // one Point node: the second cat finds none free
    for (auto& [id, cat] : lm->mcCatsDic) cat->catPosition = HousePosition::Garden;
    // Cat 0 takes the only point, which leaves none for cat 2.
    lm->RandomCatPosition(0, false, HousePosition::LivingRoom, true);
    MCCatController* second = lm->mcCatsDic[2].Get();
    // A spot far from every node, so that any move would show in the position.
    second->transform()->SetPosition({30, 30, 0});
    LogCapture logs;
    lm->RandomCatPosition(2, true, HousePosition::LivingRoom, false);
    EXPECT_TRUE(logs.Contains("no free \"Point\" node"));
    EXPECT_FLOAT_EQ(second->transform()->position().x, 30);
    EXPECT_FALSE(second->moving);
    EXPECT_EQ(second->catPosition, HousePosition::Garden);  // and in the room it stood in
    // The cat still belongs to the garden, and the living room is on screen, so it stays hidden.
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(lm->GetNextTargetNodeIdx(HousePosition::BedRoom), -1);  // a room with no nodes
}

TEST_F(CatPlacementFixture, TheWanderTimerSendsACatOfTheRoomToAFreeNode) {
    Start(21);
    MakeNodes(5);
    MCCatController* cat = lm->mcCatsDic[0].Get();
    lm->RandomCatPosition(0, false, HousePosition::LivingRoom, true);
    // Taken after the cat was put on a node, so the distances below are measured from there.
    engine::Vector2 before = cat->transform()->position();
    float farthest = 0;
    bool walked = false;
    // 480 frames are 8 seconds at 60 frames a second, time for a tick of the timer and for the
    // walk after it.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        game.Step();
        walked = walked || cat->moving;
        // Keeps the greatest distance reached, so a cat that has wandered back by the last frame
        // still passes.
        farthest = std::max(farthest, engine::Vector2::Distance(
                                          before, engine::Vector2(cat->transform()->position())));
    }
    EXPECT_TRUE(walked);
    EXPECT_GE(farthest, 5.0f);  // a wander goes to a node away from where the cat stood
}
