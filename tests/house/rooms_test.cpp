// The three rooms: each décor slot drawn from its saved keys, the TV's switched-on pictures,
// doors, cats and the hint hand when a room is shown, and what the room prefabs must hold.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/collider2d.h"
#include "platform/pathfinding.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "support/game_fixture.h"

using testing_support::GameFixture;
using testing_support::LogCapture;
using P = PlayerDataPrefabs;
using rooms::ObjectList;
using rooms::ObjectRef;

namespace {

struct RoomsTest : ::testing::Test {
    GameFixture game{false};

    // A prefab that does not load records a failure and gives null; a prefab without a T gives
    // null with no failure recorded. Callers therefore assert on the result before using it.
    template <class T>
    T* Spawn(const std::string& prefab, engine::Transform* parent = nullptr) {
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Rooms/" + prefab), parent);
        EXPECT_NE(go, nullptr) << prefab;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Rooms look at the level while they are being shown, so set it before Spawn or before
    // switching the room on again.
    void SetLevel(int level) { game.gm->dataCreatePlayer.currentLevel = level; }
    void Step(double seconds) { game.world->StepSeconds(seconds); }
};

// Looks at the object's own flag and ignores its parents, so a variant can count as shown under a
// hidden root. A null reference counts as hidden.
bool Shown(const ObjectRef& o) {
    return o && o->activeSelf();
}

// The one variant shown: its index, -1 for none, -2 for more than one.
int ShownVariant(const ObjectList& ops) {
    int shown = -1;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (!Shown(ops[i])) continue;
        // With variants 1 and 2 both on, shown is already 1 when i reaches 2, so the result is -2,
        // which matches no expected index.
        if (shown != -1) return -2;
        shown = int(i);
    }
    return shown;
}

// Gives the empty string for a missing object, for one without a sprite renderer and for a
// renderer with no picture, so a caller that needs a picture must check for more than equality.
std::string SpritePath(const ObjectRef& op) {
    auto* r = op ? op->GetComponent<engine::SpriteRenderer>() : nullptr;
    return r ? r->sprite.path : "";
}

// Every slot of the three rooms with its keys, its objects and its refresh operation.
struct SlotCase {
    std::string name;
    DecorSlot slot;
    // Root and ops point at the controller's own fields, so a check reads what the room holds at
    // that moment. They are valid only while the room exists.
    const ObjectRef* root;
    const ObjectList* ops;
    std::function<void(bool selecting)> refresh;
};

// Ties each slot's keys to the objects and the refresh call that should depend on them, so the
// tests can treat the slots of three different controllers alike. The lambdas hold plain
// controller pointers and must not outlive the rooms. The TV's second argument asks for the
// switched-on pictures; it stays false here so that the TV behaves like the other slots.
std::vector<SlotCase> AllSlots(GardenController* g, LivingRoomController* l, BedRoomController* b) {
    return {
        {"garden swing", P::SLOT_GARDEN_SWING, &g->swing, &g->swingOps,
         [g](bool s) { g->SetSwingState(s); }},
        {"garden pool", P::SLOT_GARDEN_SWIMMINGPOOL, &g->swimmingPool, &g->swimmingPoolOps,
         [g](bool s) { g->SetSwimmingPoolState(s); }},
        {"garden lamp", P::SLOT_GARDEN_LAMP, &g->lamp, &g->lampOps,
         [g](bool s) { g->SetLampState(s); }},
        {"garden pot", P::SLOT_GARDEN_POT, &g->pot, &g->potOps, [g](bool s) { g->SetPotState(s); }},
        {"tv", P::SLOT_LIVINGROOM_TV, &l->tv, &l->tvOps, [l](bool s) { l->SetTVState(s, false); }},
        {"sofa", P::SLOT_LIVINGROOM_SOFA, &l->sofa, &l->sofaOps,
         [l](bool s) { l->SetSofaState(s); }},
        {"table", P::SLOT_LIVINGROOM_TABLE, &l->table, &l->tableOps,
         [l](bool s) { l->SetTableState(s); }},
        {"cabinet", P::SLOT_LIVINGROOM_CABINET, &l->cabinet, &l->cabinetOps,
         [l](bool s) { l->SetCabinetState(s); }},
        {"carpet", P::SLOT_LIVINGROOM_CARPET, &l->carpet, &l->carpetOps,
         [l](bool s) { l->SetCarpetState(s); }},
        {"aquarium", P::SLOT_LIVINGROOM_AQUARIUM, &l->aquarium, &l->aquariumOps,
         [l](bool s) { l->SetAquariumState(s); }},
        {"cat food", P::SLOT_LIVINGROOM_CATFOOD, &l->catFood, &l->catFoodOps,
         [l](bool s) { l->SetCatFoodState(s); }},
        {"cat seat", P::SLOT_LIVINGROOM_CATSIT, &l->catSit, &l->catSitOps,
         [l](bool s) { l->SetCatSitState(s); }},
        {"living pot", P::SLOT_LIVINGROOM_POT, &l->pot, &l->potOps,
         [l](bool s) { l->SetPotState(s); }},
        {"wall", P::SLOT_LIVINGROOM_WALL, &l->wall, &l->wallOps,
         [l](bool s) { l->SetWallState(s); }},
        {"floor", P::SLOT_LIVINGROOM_FLOOR, &l->floor, &l->floorOps,
         [l](bool s) { l->SetFloorState(s); }},
        {"bed", P::SLOT_BEDROOM_BED, &b->bed, &b->bed_ops, [b](bool s) { b->SetBedState(s); }},
        {"bedside table", P::SLOT_BEDROOM_TABLE, &b->bedTable, &b->bedTableOps,
         [b](bool s) { b->SetTableState(s); }},
        {"curtain", P::SLOT_BEDROOM_CURTAIN, &b->bedCurtain, &b->bedCurtainOps,
         [b](bool s) { b->SetCurtainState(s); }},
        {"wardrobe", P::SLOT_BEDROOM_CABINET, &b->bedCabinet, &b->bedCabinetOps,
         [b](bool s) { b->SetCabinetState(s); }},
    };
}

// Keeps the three rooms alive side by side, so one loop can write keys for any slot and see
// whether a slot in another room reacts.
struct AllRooms : RoomsTest {
    GardenController* garden = nullptr;
    LivingRoomController* living = nullptr;
    BedRoomController* bed = nullptr;
    std::vector<SlotCase> slots;

    void SetUp() override {
        garden = Spawn<GardenController>("Garden");
        living = Spawn<LivingRoomController>("LivingRoom");
        bed = Spawn<BedRoomController>("BedRoom");
        ASSERT_TRUE(garden && living && bed);
        slots = AllSlots(garden, living, bed);
        // Compares the table with the game's own slot list. A slot added to DecorSlots without a
        // row in AllSlots fails here, instead of being left out of the tests unnoticed.
        ASSERT_EQ(slots.size(), P::DecorSlots().size());
    }
    // Calls the refresh operations directly, so keys a test has just written take effect without
    // spawning the rooms again.
    void RefreshAll(bool selecting) {
        for (auto& s : slots) s.refresh(selecting);
    }
};

}  // namespace

TEST_F(AllRooms, EverySlotShowsItsRootAndExactlyItsUsedVariant) {
    struct Case {
        // The lock flag decides whether the root is shown; the used value is the index of the
        // variant to show under it. With 1 and 2 the root is on and ops[2] is the single active
        // variant.
        int unlock, used;
        bool selecting;
        bool rootShown;
        int variant;  // checked only when the root is shown
    } cases[] = {
        {0, 2, false, false, 0},  // locked stays hidden whatever its used key says
        {2, 1, false, false, 0},  // a lock flag other than 1 reads as locked
        {1, 0, false, true, 0},  {1, 1, false, true, 1},
        {1, 2, false, true, 2},  {1, 2, true, true, -1},  // while choosing the place is empty
    };
    // The same rooms go through the cases in order, so a refresh must also undo the one before it.
    // The fifth case leaves variant 2 on, and the sixth, with the same keys but selecting, must
    // turn it off to reach -1.
    for (const Case& c : cases) {
        for (auto& s : slots) {
            P::SetUnlocked(s.slot, c.unlock);
            P::SetUsed(s.slot, c.used);
        }
        RefreshAll(c.selecting);
        for (auto& s : slots) {
            SCOPED_TRACE(s.name + " unlock " + std::to_string(c.unlock) + " used " +
                         std::to_string(c.used) + (c.selecting ? " selecting" : ""));
            EXPECT_EQ(Shown(*s.root), c.rootShown);
            // Under a hidden root nothing is drawn, so the state of the variants is left open
            // there.
            if (c.rootShown) EXPECT_EQ(ShownVariant(*s.ops), c.variant);
        }
    }
}

TEST_F(AllRooms, EachSlotReadsItsOwnKeys) {
    // Opens one slot at a time, which makes a mixed-up key visible: the earlier test writes the
    // same values to every slot and could not tell two keys apart.
    for (size_t k = 0; k < slots.size(); ++k) {
        for (size_t i = 0; i < slots.size(); ++i) {
            P::SetUnlocked(slots[i].slot, i == k ? 1 : 0);
            // Slot k gets used value 2 and the others 1. If its refresh read another slot's used
            // key, it would show variant 1 and fail the last check; if it read another slot's lock
            // flag, its root would stay hidden.
            P::SetUsed(slots[i].slot, i == k ? 2 : 1);
        }
        RefreshAll(false);
        for (size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(slots[k].name + " opened, looking at " + slots[i].name);
            EXPECT_EQ(Shown(*slots[i].root), i == k);
        }
        EXPECT_EQ(ShownVariant(*slots[k].ops), 2) << slots[k].name;
    }
}

TEST_F(AllRooms, EverySlotHasAnEmptyPlaceAndTwoDistinctPicturesThatLoad) {
    for (auto& s : slots) {
        SCOPED_TRACE(s.name);
        // A used value indexes this list directly, so its size and order matter: entry 0 is the
        // empty place, entries 1 and 2 are the two things to choose from.
        ASSERT_EQ(s.ops->size(), 3u);
        for (const ObjectRef& op : *s.ops) ASSERT_TRUE(op);
        // The empty place is a real object without a picture, not a null entry, since the line
        // above requires all three to exist.
        EXPECT_TRUE(SpritePath((*s.ops)[0]).empty());
        std::string one = SpritePath((*s.ops)[1]), two = SpritePath((*s.ops)[2]);
        // The prefab stores just a path, so the sprite is loaded as well to catch a path that
        // leads to no picture.
        EXPECT_NE(engine::Sprite::Load(one), nullptr) << one;
        EXPECT_NE(engine::Sprite::Load(two), nullptr) << two;
        EXPECT_NE(one, two);
    }
}

// Levels 10 and 11 stand on both sides of the switch, and 21 shows that the pictures stay on after
// the story.
TEST_F(RoomsTest, TheTvShowsItsSwitchedOnPictureFromLevelEleven) {
    struct Case {
        int level;
        bool on;
    } cases[] = {{1, false}, {10, false}, {11, true}, {21, true}};
    // The keys are written before the room is spawned, because no refresh is called by hand here:
    // the room has to draw variant 2 by itself when it is shown.
    P::LIVINGROOM_UNLOCK_TV(1);
    P::BUY_LIVINGROOM_TV(2);
    for (const Case& c : cases) {
        SetLevel(c.level);
        auto* living = Spawn<LivingRoomController>("LivingRoom");
        ASSERT_NE(living, nullptr);
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Both variants must change their picture, not just the shown one, so choosing the other
        // TV later also gives a switched-on one.
        EXPECT_EQ(SpritePath(living->tvOps[1]),
                  c.on ? "Textures/Decor/TV_1_on" : "Textures/Decor/TV_1");
        EXPECT_EQ(SpritePath(living->tvOps[2]),
                  c.on ? "Textures/Decor/TV_2_on" : "Textures/Decor/TV_2");
        EXPECT_EQ(ShownVariant(living->tvOps), 2);
        engine::Destroy(living->gameObject());
        game.Step();
    }
}

TEST_F(RoomsTest, ShowingARoomMakesItTheCurrentRoomAndShowsDoorsOnlyAfterTheStory) {
    struct Case {
        const char* prefab;
        HousePosition room;
    } cases[] = {{"Garden", HousePosition::Garden},
                 {"LivingRoom", HousePosition::LivingRoom},
                 {"BedRoom", HousePosition::BedRoom}};
    // Doors need a level above 20, so 20 is the last level without them and 21 the first with
    // them.
    for (int level : {20, 21}) {
        SetLevel(level);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.prefab) + " at level " + std::to_string(level));
            // The static starts at a different room than the one about to be shown. Without that,
            // a value left over from an earlier pass could satisfy the check even if the room
            // never set it. The living room case starts from the garden for the same reason.
            LevelManager::currentHousePosition = HousePosition::LivingRoom;
            if (c.room == HousePosition::LivingRoom)
                LevelManager::currentHousePosition = HousePosition::Garden;
            engine::GameObject* go = engine::Instantiate(
                engine::Resources::LoadPrefab(std::string("Prefabs/Rooms/") + c.prefab));
            ASSERT_NE(go, nullptr);
            // Read straight after Instantiate with no step in between, so the room must register
            // itself while it is being created.
            EXPECT_EQ(LevelManager::currentHousePosition, c.room);
            std::vector<ObjectRef> doors;
            // The table holds different controller types, so the doors are gathered by asking for
            // each type; a lookup that finds nothing adds no door.
            if (auto* g = go->GetComponent<GardenController>()) doors.push_back(g->goToLivingRoom);
            if (auto* l = go->GetComponent<LivingRoomController>()) {
                doors.push_back(l->goToGarden);
                doors.push_back(l->goToBedRoom);
            }
            if (auto* b = go->GetComponent<BedRoomController>()) doors.push_back(b->goToLivingRoom);
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(doors.empty());
            for (auto& d : doors) EXPECT_EQ(Shown(d), level > 20) << d->name;
            engine::Destroy(go);
            game.Step();
        }
    }
}

TEST_F(RoomsTest, TheHintHandComesThreeSecondsAfterTheRoomIsShownOnceTheStoryIsDone) {
    struct Case {
        const char* prefab;
        int level;
        bool hand;
    } cases[] = {{"LivingRoom", 21, true},
                 {"BedRoom", 21, true},
                 {"LivingRoom", 20, false},
                 {"BedRoom", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " at level " + std::to_string(c.level));
        SetLevel(c.level);
        engine::GameObject* go = engine::Instantiate(
            engine::Resources::LoadPrefab(std::string("Prefabs/Rooms/") + c.prefab));
        ASSERT_NE(go, nullptr);
        // Found by name because the two rooms have different controllers. The lookup must also
        // work while the hand is hidden.
        engine::Transform* hand = go->transform()->Find("Hand");
        ASSERT_NE(hand, nullptr);
        // 2.9 s is just short of the three seconds, and 0.2 s more makes 3.1 s, just past them.
        Step(2.9);
        EXPECT_FALSE(hand->gameObject()->activeSelf());
        Step(0.2);
        EXPECT_EQ(hand->gameObject()->activeSelf(), c.hand);
        // Five more seconds show that the hand stays once it has come, and that during the story
        // it does not come late either.
        Step(5);
        EXPECT_EQ(hand->gameObject()->activeSelf(), c.hand);
        engine::Destroy(go);
        game.Step();
    }
}

TEST_F(RoomsTest, AKilledOrRestartedHandTimerNeverShowsTheHandEarly) {
    SetLevel(21);
    auto* living = Spawn<LivingRoomController>("LivingRoom");
    ASSERT_NE(living, nullptr);

    // The TV is tapped before the hand came: it never comes.
    Step(1);
    living->KillTimeHand();
    Step(5);
    EXPECT_FALSE(Shown(living->hand));

    // Leaving the room stops the timer; coming back starts the three seconds again.
    living->gameObject()->SetActive(false);
    // Showing the room again starts a new timer even though the previous one was killed, so the
    // kill holds just for that visit.
    living->gameObject()->SetActive(true);
    Step(2);
    living->gameObject()->SetActive(false);
    Step(2);
    living->gameObject()->SetActive(true);
    // The room has now been visible for 2 s and then 2.5 s, with 2 s hidden in between. A timer
    // that had merely paused would have fired 1 s into this stretch, and one that ran on while
    // hidden would have fired even sooner. A new one is at 2.5 s, so the hand is still hidden, and
    // the next 0.6 s bring it to 3.1 s.
    Step(2.5);
    EXPECT_FALSE(Shown(living->hand));
    Step(0.6);
    EXPECT_TRUE(Shown(living->hand));

    // A restart replaces the running timer, so one kill stops the hand.
    living->hand->SetActive(false);
    living->SetTimerHand();
    Step(2);
    // If this call left the first timer running, that timer would come due 0.5 s after the kill
    // below and show the hand. Replacing it leaves a single timer for KillTimeHand to stop.
    living->SetTimerHand();
    Step(0.5);
    living->KillTimeHand();
    Step(5);
    EXPECT_FALSE(Shown(living->hand));
}

TEST_F(RoomsTest, AShownRoomShowsOnlyItsOwnCatsAndTakesThePathGraph) {
    // A level manager that never starts: only its cats and path finder are used.
    engine::GameObject* managerObject = engine::GameObject::Create("LevelManager");
    // The object stays inactive until the component on it is disabled; activating it earlier would
    // give the manager a chance to start.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<LevelManager>();
    manager->SetEnabled(false);
    managerObject->SetActive(true);
    engine::GameObject* finderObject = engine::GameObject::Create("Pathfinder");
    auto* finder = finderObject->AddComponent<engine::AstarPath>();
    // With no scan at startup and the object switched off, an active finder with a filled graph at
    // the end can only be the result of showing the room.
    finder->scanOnStartup = false;
    finderObject->SetActive(false);
    manager->astarPathfinder = finderObject;
    struct Cat {
        int id;
        HousePosition room;
    } cats[] = {{0, HousePosition::Garden},
                {1, HousePosition::LivingRoom},
                {2, HousePosition::BedRoom},
                {3, HousePosition::LivingRoom}};
    for (const Cat& c : cats) {
        engine::GameObject* go = engine::GameObject::Create("Cat_" + std::to_string(c.id));
        auto* cat = go->AddComponent<MCCatController>();
        cat->catID = c.id;
        cat->catPosition = c.room;
        // The cats are registered under their ids in the manager, which is where the checks below
        // read them from.
        manager->mcCatsDic[c.id] = cat;
    }
    auto active = [&](int id) { return manager->mcCatsDic[id]->gameObject()->activeSelf(); };

    // During the story cat 0 belongs to the chapter and is left as it is.
    SetLevel(5);
    auto* living = Spawn<LivingRoomController>("LivingRoom");
    ASSERT_NE(living, nullptr);
    // Cat 0 has its place in the garden and would be hidden by the room rule; it stays active
    // because level 5 is still within the story. Cat 2, from the bedroom, is hidden even now.
    EXPECT_TRUE(active(0));
    EXPECT_TRUE(active(1));
    EXPECT_FALSE(active(2));
    EXPECT_TRUE(active(3));
    EXPECT_FALSE(finderObject->activeSelf());

    // After the story every cat follows its room, and the graph is the room's nodes.
    SetLevel(21);
    // The manager must know the node parent before the room is shown again, since this is the root
    // the finder is expected to take.
    manager->livingNodes = living->transform()->Find("LivingNodes");
    living->gameObject()->SetActive(false);
    // Switching the same room off and on runs its showing code again at the new level, with the
    // cats still in the state the story left them in.
    living->gameObject()->SetActive(true);
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(active(1));
    EXPECT_FALSE(active(2));
    EXPECT_TRUE(active(3));
    EXPECT_TRUE(finderObject->activeSelf());
    EXPECT_EQ(finder->root.Get(), manager->livingNodes.Get());
    // The nodes are there as soon as SetActive returns, with no step in between, so the graph is
    // ready for a walk ordered right after the room opens.
    EXPECT_GE(finder->graph().nodes().size(), 12u);
}

// Damaged content must cost no more than the slot it belongs to: the refresh logs the room, the
// slot and the reason, shows no wrong variant and returns normally.
TEST_F(RoomsTest, BadSlotContentIsLoggedAndSkipped) {
    SetLevel(11);
    auto* living = Spawn<LivingRoomController>("LivingRoom");
    ASSERT_NE(living, nullptr);
    P::LIVINGROOM_UNLOCK_SOFA(1);
    P::LIVINGROOM_UNLOCK_TV(1);
    P::BUY_LIVINGROOM_TV(1);

    struct Case {
        const char* what;
        // Damages the living room in place; the loop copies the root and the list beforehand and
        // puts them back afterwards, so a case never sees the damage of the one before.
        std::function<void()> spoil;
        int used;
        std::string logged;
    } cases[] = {
        {"list too short", [&] { living->sofaOps.pop_back(); }, 2,
         "LivingRoom sofa: no variant object for used value 2"},
        {"missing variant", [&] { living->sofaOps[1] = nullptr; }, 1,
         "LivingRoom sofa: variant 1 has no object"},
        {"stored value out of range", [] {}, 7,
         "LivingRoom sofa: no variant object for used value 7"},
        {"missing root", [&] { living->sofa = nullptr; }, 1, "LivingRoom sofa: no root object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRef root = living->sofa;
        ObjectList ops = living->sofaOps;
        c.spoil();
        // The used value is an index: after pop_back the sofa list has entries 0 and 1, so 2 finds
        // nothing, just as 7 finds nothing in the full list of three.
        P::LIVINGROOM_SOFA_USED(c.used);
        // A new capture for each pass keeps a message logged by an earlier case from satisfying
        // this one.
        LogCapture log;
        living->SetSofaState(false);
        EXPECT_TRUE(log.Contains(c.logged));
        // A skipped slot must end with no variant on, not with a stale or neighbouring one. The
        // removed entry in the second case is null and counts as hidden.
        EXPECT_EQ(ShownVariant(living->sofaOps), -1);
        living->sofa = root;
        living->sofaOps = ops;
    }

    // A TV variant without a switched-on picture keeps its own.
    living->tvOns.pop_back();
    P::BUY_LIVINGROOM_TV(2);
    LogCapture log;
    // The second argument asks for the switched-on pictures directly, without going through the
    // level.
    living->SetTVState(false, true);
    EXPECT_TRUE(log.Contains("LivingRoom tv: no switched-on picture for variant 2"));
    // Variant 1 still gets its switched-on picture, and variant 2 keeps its own and is still
    // shown. A missing picture costs that variant's swap and nothing else.
    EXPECT_EQ(SpritePath(living->tvOps[1]), "Textures/Decor/TV_1_on");
    EXPECT_EQ(SpritePath(living->tvOps[2]), "Textures/Decor/TV_2");
    EXPECT_EQ(ShownVariant(living->tvOps), 2);
}

TEST_F(RoomsTest, RoomPrefabsHoldTheNamedObjectsTheHouseWalksOn) {
    struct Case {
        const char* prefab;
        const char* nodes;
        // These names are looked up directly under the nodes object, while the doors are paths
        // from the room's root. A point moved to another parent therefore fails even if its name
        // is unchanged.
        std::vector<std::string> doorPoints;
        std::vector<std::string> doors;
    } cases[] = {
        {"Garden",
         "GardenNodes",
         {"GardenToLivingEndPoint", "LivingToGardenStarPoint"},
         {"Doors/GoToLivingRoom"}},
        {"LivingRoom",
         "LivingNodes",
         {"LivingToGardenEndPoint", "LivingToBedEndPoint", "GardenToLivingStartPoint",
          "BedToLivingStartPoint"},
         {"Doors/GoToGarden", "Doors/GoToBedRoom", "Decor/TV/Op1", "Decor/TV/Op2"}},
        {"BedRoom",
         "BedNodes",
         {"BedToLivingEndPoint", "LivingToBedStartPoint"},
         {"Doors/GoToLivingRoom", "Decor/BedTable/Op1", "Decor/BedTable/Op2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        engine::GameObject* room = engine::Instantiate(
            engine::Resources::LoadPrefab(std::string("Prefabs/Rooms/") + c.prefab));
        ASSERT_NE(room, nullptr);
        engine::Transform* nodes = room->transform()->Find(c.nodes);
        ASSERT_NE(nodes, nullptr);
        // Counts the children whose name begins with "Point". A door point such as
        // GardenToLivingEndPoint has the word at its end and is not counted.
        int points = 0;
        for (int i = 0; i < nodes->childCount(); ++i)
            if (nodes->GetChild(i)->gameObject()->name.rfind("Point", 0) == 0) ++points;
        EXPECT_GE(points, 20);
        for (const auto& name : c.doorPoints) EXPECT_NE(nodes->Find(name), nullptr) << name;
        // Taps land on doors and level entrances through their colliders.
        for (const auto& path : c.doors) {
            engine::Transform* t = room->transform()->Find(path);
            // Fatal because the next line dereferences t; it ends the whole test, so the rooms
            // after this one are not checked.
            ASSERT_NE(t, nullptr) << path;
            EXPECT_NE(t->gameObject()->GetComponent<engine::Collider2D>(), nullptr) << path;
        }
        engine::Transform* floor = room->transform()->Find("FloorCollider");
        ASSERT_NE(floor, nullptr);
        auto* area = floor->gameObject()->GetComponent<engine::Collider2D>();
        ASSERT_NE(area, nullptr);
        // Every walking point is on the floor a tap walks to.
        for (int i = 0; i < nodes->childCount(); ++i) {
            // Uses world positions and drops z, since the floor is a 2D collider. The loop takes
            // in the door points as well as the numbered ones, so a walk through a door also
            // starts and ends on the floor.
            engine::Vector3 p = nodes->GetChild(i)->position();
            EXPECT_TRUE(area->OverlapPoint({p.x, p.y})) << nodes->GetChild(i)->gameObject()->name;
        }
        engine::Transform* left = room->transform()->Find("LeftEdge");
        engine::Transform* right = room->transform()->Find("RightEdge");
        ASSERT_TRUE(left && right);
        // The three rooms must have the same width between their edge markers, 14.4 units,
        // wherever the markers themselves stand.
        EXPECT_NEAR(right->position().x - left->position().x, 14.4f, 1e-4);
        // The add buttons wait hidden for their chapter.
        engine::Transform* adds = room->transform()->Find("AddButtons");
        ASSERT_NE(adds, nullptr);
        for (int i = 0; i < adds->childCount(); ++i) {
            engine::GameObject* add = adds->GetChild(i)->gameObject();
            // The button itself must be inactive in the prefab, and it needs its collider already
            // so that it can be tapped once it is switched on.
            EXPECT_FALSE(add->activeSelf()) << add->name;
            EXPECT_NE(add->GetComponent<engine::Collider2D>(), nullptr) << add->name;
        }
        engine::Destroy(room);
        game.Step();
    }
}
