/*
 * Runs the play scene in two modes, chosen by StoryFinished: story chapters built one at a time,
 * or the free house, where taps become walks, room changes and puzzle levels. Start loads the
 * level list and the walking nodes before it creates cats, because placing a cat draws from those
 * nodes. From then on currentHousePosition decides which room, cats, doors and camera edges apply,
 * and ShowRoom is where the house switches it. isGameplaying keeps house taps out while a level
 * runs, from its load until ShowResult's delayed step. GameManager reaches this code through the
 * hooks set in Awake.
 */
#include "house/level_manager.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/event_dispatcher.h"
#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/rand_number.h"
#include "core/time_helper.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "house/camera_move_controller.h"
#include "house/hint_framing.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/room_access.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/pathfinding.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sprite_fields.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "services/analytics_names.h"
#include "services/base_tracking.h"
#include "services/sound_manager.h"
#include "services/tracking_helper.h"
#include "ui/hud_panel_controller.h"
#include "house/test_room_choice.h"

WH_REGISTER_COMPONENT(LevelManager, f) {
    f.Field("success", &LevelManager::success);
    f.Field("fail", &LevelManager::fail);
    f.Field("levelsParentTranform", &LevelManager::levelsParentTranform);
    f.Field("levelsParentRectTransform", &LevelManager::levelsParentRectTransform);
    f.Field("safeArena", &LevelManager::safeArena);
    f.Field("handClap", &LevelManager::handClap);
    f.Field("boardBackdrop", &LevelManager::boardBackdrop);
    f.Field("boardBackdropSize", &LevelManager::boardBackdropSize);
    f.Field("camera", &LevelManager::camera);
    f.Field("uiPanelControl", &LevelManager::uiPanelControl);
    f.Field("mcController", &LevelManager::mcController);
    f.Field("mcCatPrefab", &LevelManager::mcCatPrefab);
    f.Field("astarPathfinder", &LevelManager::astarPathfinder);
    f.Field("gardenNodes", &LevelManager::gardenNodes);
    f.Field("livingNodes", &LevelManager::livingNodes);
    f.Field("bedNodes", &LevelManager::bedNodes);
    f.Field("gardenObj", &LevelManager::gardenObj);
    f.Field("livingRoomObj", &LevelManager::livingRoomObj);
    f.Field("bedRoomObj", &LevelManager::bedRoomObj);
    f.Field("mcLivingPos", &LevelManager::mcLivingPos);
    f.Field("catLivingPos", &LevelManager::catLivingPos);
    f.Field("moveTutorial", &LevelManager::moveTutorial);
    f.Field("livingroomCollider", &LevelManager::livingroomCollider);
    f.Field("bedRoomCollider", &LevelManager::bedRoomCollider);
    f.Field("gardenCollider", &LevelManager::gardenCollider);
}

namespace {
// These values are static, so they outlive any one LevelManager and would carry over into the next
// run. The comma expression exists for its side effect: it registers the hook while statics are
// initialised, and the bool is only a place to hang it on.
const bool kResetsWithEachRun = (engine::World::AddNewRunHook([] {
                                     LevelManager::currentGameType = GameType::Story;
                                     LevelManager::currentHousePosition = HousePosition::LivingRoom;
                                     LevelManager::waitTimeShowHand = 3;
                                 }),
                                 true);

// The cats a player can own when the cat shop has not handed in its table: one per skin.
const std::vector<int> kHouseCatIds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

const char* RoomName(HousePosition room) {
    switch (room) {
        case HousePosition::Garden:
            return "garden";
        case HousePosition::LivingRoom:
            return "living room";
        case HousePosition::BedRoom:
            return "bedroom";
    }
    return "room";
}

// The hit object is `target` or lies inside it (art may carry the collider on a child).
bool Hits(const engine::GameObject* hit, const engine::GameObject* target) {
    if (!hit || !target) return false;
    // Climbs from the hit object to the root, so a collider on a nested piece of art still counts
    // as its door or entrance. A missing target was ruled out above, which lets callers pass a
    // door the room doesn't have.
    for (const engine::GameObject* o = hit; o; o = o->parentObject())
        if (o == target) return true;
    return false;
}

// Null when there is no game manager, so callers test the result. The pointer leads into the
// manager's own record: changes through it are live at once but reach storage only by a save.
DataCreatePlayer* Record() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->dataCreatePlayer : nullptr;
}

void PlaySound(SoundName name) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(name);
}

void RequestInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->RequestInterstitial("", "");
}

// Walks depth first, and a switched-off child takes its whole subtree with it: with A on, its
// child B off and a sibling D on, the list gets A and D, and nothing below B is looked at.
void CollectActive(engine::Transform* t, std::vector<engine::Ref<engine::Transform>>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (!child->gameObject()->activeSelf()) continue;
        out.push_back(child);
        CollectActive(child, out);
    }
}
}  // namespace

// ---- start-up ----

void LevelManager::Awake() {
    SingletonMono<LevelManager>::Awake();
    InstallGameFlowHooks();
}

void LevelManager::InstallGameFlowHooks() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A missing segment is taken as the sign that no record has been loaded.
    if (!gm->segment) {
        // The play scene opened without the loading scene (a tool or a test): the record is
        // loaded now, before the game manager's first frame could save a blank one over it.
        engine::Debug::Log("LevelManager: no player record loaded yet; loading it");
        gm->Init();
        gm->LoadPlayerCreated();
    }
    // The hooks are stored in the game manager and can be called when this object is gone, so they
    // hold a Ref and test it instead of using a bare `this`. A later LevelManager simply
    // overwrites them with its own.
    engine::Ref<LevelManager> self = this;
    GameFlowHooks& h = gm->hooks;
    h.currentGameType = [] { return LevelManager::currentGameType; };
    h.currentHousePosition = [] { return LevelManager::currentHousePosition; };
    h.levelCount = [self] { return self ? int(self->levels.size()) : 0; };
    h.loadNormalLevel = [self](int level) {
        if (self) self->LoadNormalLevel(level);
    };
    h.destroyLevel = [self] {
        if (self) self->DestroyLevel();
    };
    h.setMCDefaultPos = [self] {
        if (self) self->SetMCDefaultPos();
    };
    h.setCanMCMove = [self](bool can) {
        if (self) self->canMCMove = can;
    };
    h.setMCSkin = [self](std::string_view skin) {
        if (self && self->mcController) self->mcController->setEmotionSkin(skin);
    };
    h.setMCAnimation = [self](std::string_view animation, bool loop) {
        if (self && self->mcController) self->mcController->PlayAnimation(animation, loop);
    };
    h.enableRoomOption = [self](HousePosition room) {
        LevelManager* lm = self.Get();
        if (!lm) return;
        if (room == HousePosition::LivingRoom) OpenEntrance(lm->livingRoomObj.Get());
        if (room == HousePosition::BedRoom) OpenEntrance(lm->bedRoomObj.Get());
    };
    h.startFreeHouse = [self] {
        LevelManager* lm = self.Get();
        if (!lm) return;
        // The room on screen starts up again as a free-house room: doors, hint hand, graph.
        HousePosition room = LevelManager::currentHousePosition;
        // Switching the room off first matters: ShowRoom would otherwise activate a room that is
        // already active, which starts nothing up again.
        if (engine::GameObject* o = lm->RoomObject(room)) o->SetActive(false);
        lm->ShowRoom(room);
        lm->ChangeCatsState(true, true);
    };
}

void LevelManager::OnEnable() {
    uint64_t loads = engine::World::Current().sceneLoadCount();
    // The load of the manager's own scene counts: it has just finished when the scene wakes.
    noticedSceneLoads_ = firstEnable_ && loads > 0 ? loads - 1 : loads;
    firstEnable_ = false;
}

void LevelManager::Start() {
    GameManager* gm = GameManager::Instance();
    GetListLevelConfig();
    TrackingHelper::countRetry = 0;
    // Must come before ChangeCatsState: the cats it creates are placed on nodes from these lists,
    // and with empty lists no cat would find a spot.
    BuildNodesList();

    DataCreatePlayer* d = Record();
    if (d && d->currentLevel > 11 && !PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT()) {
        // Level 11 gives the cat seat: a record past it without the seat never finished it.
        engine::Debug::LogWarning("LevelManager: level 11 was skipped; playing it again");
        // A record at level 15 without the seat goes back to 11 and is saved right away, so the
        // choice between house and story below already sees the corrected level.
        d->currentLevel = 11;
        d->lastLevel = 11;
        gm->SaveDataCreatePlayer();
    }

    // An empty dictionary sends ChangeCatsState down its creating branch; with entries left in it,
    // that call would only switch walkers on or off.
    mcCatsDic.clear();
    bool storyFinished = StoryFinished();
    ChangeCatsState(storyFinished, false);
    // StoryFinished was read after the correction above. With no record at all neither branch
    // runs, and no level is started.
    if (storyFinished)
        SetMCDefaultPos();
    else if (d)
        LoadNormalLevel(d->currentLevel);

    RequestInterstitial();
    PlaySound(SoundName::Background);
}

void LevelManager::OnDestroy() {
    // The timer is held by TimeHelper, not by this object, so it has to be stopped by hand. The
    // value -1 stands for "no timer" here and in StartCatTimer.
    if (timerCatID != -1) TimeHelper::KillTimer(timerCatID);
    timerCatID = -1;
}

void LevelManager::OnSceneLoaded() {
    if (auto* events = BaseTracking::Events())
        events->EventSpashLoading(engine::PlayerPrefs::GetInt("QM_Loading_Time", 0));
    DataCreatePlayer* d = Record();
    // A new player in this test segment gets no app-open ad; the loading event above is sent
    // regardless.
    if (d && d->testSegment == Utils::GetSegmentId(4) && GameManager::newPlayerData) return;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAppOpenAds();
}

void LevelManager::GetListLevelConfig() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->segment) {
        engine::Debug::LogError("LevelManager: no level-configuration segment; no levels");
        return;
    }
    auto more = gm->segment->GetLevelPrefabConfig();
    // Appends rather than replaces, so a second call would list the levels twice. The loaders
    // depend on the order: story levels first, then TOTAL_VL_LEVEL trick puzzles, then the
    // marshmallow levels.
    levels.insert(levels.end(), more.begin(), more.end());
}

void LevelManager::BuildNodesList() {
    nodesList.clear();
    for (HousePosition room :
         {HousePosition::Garden, HousePosition::LivingRoom, HousePosition::BedRoom}) {
        // Taking the reference creates the room's entry even when its group is missing, leaving an
        // empty list rather than none.
        std::vector<engine::Ref<engine::Transform>>& list = nodesList[room];
        engine::Transform* group = NodesOf(room);
        if (!group) {
            engine::Debug::LogWarning(std::string("LevelManager: no walking nodes for the ") +
                                      RoomName(room));
            continue;
        }
        // The room may be hidden now: what counts is each node's own switch under the group.
        list.push_back(group);
        CollectActive(group, list);
    }
}

// The comparison is strict because currentLevel names the level to play next: with a total of 30,
// a record at 30 still has its last chapter ahead and 31 means the house.
bool LevelManager::StoryFinished() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->dataCreatePlayer.currentLevel > TOTAL_STORY_LEVEL;
}

// The result is cached, and the search runs again if the cached object is gone. Scene roots and
// what their Find reaches come first, then this object's own descendants, hidden ones included. It
// may still return null, which ShowResult accepts as its destination.
engine::Transform* LevelManager::Center() {
    if (!_center) {
        engine::World::Current().ForEachRoot([&](engine::GameObject* root) {
            // The visit to the roots goes on after a match, so this keeps the first one from being
            // replaced.
            if (_center) return;
            if (root->name == "Center") {
                _center = root->transform();
                return;
            }
            if (engine::Transform* t = root->transform()->Find("Center")) _center = t;
        });
        if (!_center) {
            for (auto* t : gameObject()->GetComponentsInChildren<engine::Transform>(true))
                if (t->gameObject()->name == "Center") {
                    _center = t;
                    break;
                }
        }
    }
    return _center.Get();
}

// ---- levels ----

engine::GameObject* LevelManager::InstantiateLevel(
    const std::shared_ptr<const engine::Prefab>& prefab, engine::Transform* parent,
    const std::string& what) {
    // Null is an accepted input: the loaders pass it on purpose to get this message. A null result
    // means nothing was built, and the caller must then lower isGameplaying.
    if (!prefab) {
        engine::Debug::LogError("LevelManager: no template for " + what + "; staying in the house");
        return nullptr;
    }
    engine::GameObject* level = engine::Instantiate(*prefab, parent);
    if (!level) {
        engine::Debug::LogError("LevelManager: " + what + " failed to build; staying in the house");
        return nullptr;
    }
    // On an interface layer the first sibling is drawn beneath the others, so the level doesn't
    // cover what shares its parent.
    level->transform()->SetAsFirstSibling();
    // A level fills the view: the house stays on screen the frame or two its art takes.
    engine::World::Current().GetSubsystem<engine::RenderSystem>().HoldForNewScreen();
    return level;
}

void LevelManager::LoadNormalLevel(int level) {
    // Attached objects go before the level they were added for, and both are gone before the next
    // level is built, so nothing of the old one overlaps it.
    ClearObjectAttach();
    if (currentLevel) engine::Destroy(currentLevel.Get());
    currentLevel.Reset();

    DataCreatePlayer* d = Record();
    std::shared_ptr<const engine::Prefab> prefab;
    std::string what = "story level " + std::to_string(level);
    engine::Debug::Log("LevelManager: " + what + " starts");
    // Each level reads its own bit of the mask: level 5 shifts it right by 5 and tests the lowest
    // bit. The range check keeps the shift between 1 and 31, as shifting by the full width of a
    // type or more is undefined.
    bool segmentSwaps = d && d->testSegment == Utils::GetSegmentId(1) && level > 0 &&
                        level < 32 && ((TEST_SWAP_ROOM_MASK >> level) & 1);
    // The segment's answer is only an input here; the returned value is what chooses the template.
    bool swapRoom = PlayTestRoomVariant(level, segmentSwaps);
    if (swapRoom) {
        std::string path = "Prefabs/Levels/TestSwapRoom/Level" + std::to_string(level);
        prefab = engine::Resources::LoadPrefab(path);
        what += " (" + path + ")";
    } else if (level >= 1 && level <= int(levels.size())) {
        // Levels count from 1 and the list from 0, so level 1 is entry 0. A swapped level doesn't
        // fall back to this list when its own template fails to load.
        prefab = levels[level - 1];
    }
    if (!prefab) {
        InstantiateLevel(nullptr, nullptr, what);
        return;
    }

    // The saved level is reported when there is a record; the parameter stands in only without
    // one.
    ReportLevelStart(d ? d->currentLevel : level);
    if (d) d->SetGameCount(d->GameCount() + 1);
    // Raised before the level is built, so code that runs while it wakes already sees a level in
    // play. It is lowered again if the build fails.
    isGameplaying = true;

    currentLevel = InstantiateLevel(prefab, levelsParentTranform.Get(), what);
    if (!currentLevel) isGameplaying = false;

    ShowStoryShopButton(level);
    RequestInterstitial();
    canMCMove = false;
    currentGameType = GameType::Story;
}

void LevelManager::LoadVLLevel(int level) {
    // The converted number is used from here on, for the list entry, the report and the log alike.
    level = SeriesLevel(level);
    // Trick puzzles follow the story in the list: with 30 story levels, puzzle 1 is entry 30, just
    // past the last chapter at entry 29.
    int index = TOTAL_STORY_LEVEL + level - 1;
    std::shared_ptr<const engine::Prefab> prefab;
    if (level >= 1 && index < int(levels.size())) prefab = levels[index];
    std::string what = "trick puzzle " + std::to_string(level);
    // Checked before anything is torn down, so a missing template leaves the current level, the
    // game count and the tracking untouched.
    if (!prefab) {
        InstantiateLevel(nullptr, nullptr, what);
        return;
    }
    ClearObjectAttach();
    if (currentLevel) engine::Destroy(currentLevel.Get());
    currentLevel.Reset();
    ReportLevelStart(TOTAL_STORY_LEVEL + level);
    if (DataCreatePlayer* d = Record()) d->SetGameCount(d->GameCount() + 1);
    isGameplaying = true;

    currentLevel = InstantiateLevel(prefab, levelsParentRectTransform.Get(), what);
    if (!currentLevel) isGameplaying = false;
    if (hudHooks.activeVLElement) hudHooks.activeVLElement(true, false);
    RequestInterstitial();
    canMCMove = false;
    currentGameType = GameType::VexaLumo;
}

void LevelManager::LoadMarshMallowLevel(int level) {
    // Past the last level the series starts over. With a total of 10, level 11 becomes 10 % 10 + 1
    // = 1 and level 20 becomes 19 % 10 + 1 = 10; taking 1 off first is what keeps 20 from turning
    // into 0.
    if (level > TOTAL_MM_LEVEL) level = (level - 1) % TOTAL_MM_LEVEL + 1;
    // Both earlier series are skipped: with 30 story levels and 20 trick puzzles, marshmallow
    // level 1 is entry 50.
    int index = TOTAL_STORY_LEVEL + TOTAL_VL_LEVEL + level - 1;
    std::shared_ptr<const engine::Prefab> prefab;
    if (level >= 1 && index < int(levels.size())) prefab = levels[index];
    std::string what = "marshmallow level " + std::to_string(level);
    if (!prefab) {
        InstantiateLevel(nullptr, nullptr, what);
        return;
    }
    ClearObjectAttach();
    if (currentLevel) engine::Destroy(currentLevel.Get());
    currentLevel.Reset();
    ReportLevelStart(TOTAL_STORY_LEVEL + TOTAL_VL_LEVEL + level);
    if (DataCreatePlayer* d = Record()) d->SetGameCount(d->GameCount() + 1);
    isGameplaying = true;

    // The board hangs on the camera, so it stays in view wherever the house camera stopped. The
    // local offset given below puts it 100 units along the camera's z axis.
    engine::Transform* parent = camera ? camera->transform() : nullptr;
    currentLevel = InstantiateLevel(prefab, parent, what);
    if (currentLevel)
        currentLevel->transform()->localPosition = {0, 0, 100};
    else
        isGameplaying = false;
    if (hudHooks.activeVLElement) hudHooks.activeVLElement(false, false);
    RequestInterstitial();
    canMCMove = false;
    currentGameType = GameType::MarshMallow;

    if (!currentLevel) return;
    engine::Ref<LevelManager> self = this;
    // The board is handed this callback as its way to report a win. It holds a Ref, since the
    // board may call it long after this method has returned.
    auto win = [self] {
        if (LevelManager* lm = self.Get()) lm->ShowResult(lm->Center(), Result::True, true);
    };
    if (initMarshmallow)
        initMarshmallow(currentLevel.Get(), win);
    else
        engine::Debug::LogWarning("LevelManager: no marshmallow board to start");
}

void LevelManager::ReportLevelStart(int levelId) {
    // Set even when no event service is present, so other code can still tell which level is
    // running. DestroyLevel puts it back to 0. Ids run on across the series: trick puzzles are
    // offset by the story total, marshmallow levels by both totals.
    TrackingHelper::levelInPlay = levelId;
    if (auto* events = BaseTracking::Events())
        events->EventLevelCheck(QuillmarkEventName::LEVEL_START, levelId, TrackingHelper::countRetry);
}

void LevelManager::DestroyLevel() {
    TrackingHelper::levelInPlay = 0;
    ClearObjectAttach();
    if (currentLevel) engine::Destroy(currentLevel.Get());
    currentLevel.Reset();
}

// For objects that must go when the level goes but don't sit under its root. Handing one over
// gives up ownership: the next level load or DestroyLevel destroys it.
void LevelManager::AddObjectAttach(engine::GameObject* obj) {
    objectAttachs.push_back(obj);
}

void LevelManager::ClearObjectAttach() {
    // An attached object may already have been destroyed during play, hence the test before
    // destroying it.
    for (auto& o : objectAttachs)
        if (o) engine::Destroy(o.Get());
    objectAttachs.clear();
}

namespace {
// Where `t` is on the screen, in pixels: the middle of its rect on an interface layer, else its
// position seen by the main camera.
std::optional<engine::Vector2> ScreenPointOf(const engine::Transform* t) {
    // The climb starts at `t` itself and stops at the nearest canvas, whose own scaling then
    // applies. Only something with no canvas above it is treated as part of the world.
    for (const engine::Transform* p = t; p; p = p->parent())
        if (auto* canvas = p->gameObject()->GetComponent<engine::Canvas>()) {
            engine::UiFrame frame;
            if (!canvas->FrameOf(t, frame)) return std::nullopt;
            return canvas->CanvasToScreen(frame.toCanvas.Apply(frame.rect.center()));
        }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    engine::Vector3 s = camera->WorldToScreenPoint(t->position());
    return engine::Vector2{s.x, s.y};
}
}  // namespace

void LevelManager::PlaceMark(engine::GameObject* mark, engine::Transform* destination) {
    engine::Canvas* layer = mark->GetComponentInParent<engine::Canvas>();
    auto* rect = mark->GetComponent<engine::RectTransform>();
    if (!layer || !rect) {
        // A mark of the world: at the thing's own place.
        mark->transform()->SetPosition(destination->position());
        return;
    }
    // A mark on its own layer over every puzzle: at the point of the screen where the thing is,
    // be it on an interface layer (a trick puzzle) or in the world (a marshmallow board).
    std::optional<engine::Vector2> at = ScreenPointOf(destination);
    if (!at) return;
    // Anchoring to the lower left corner makes anchoredPosition count from there, the origin the
    // canvas point is measured from; with the anchors as authored the same numbers could land
    // elsewhere.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = layer->ScreenToCanvas(*at);
}

// There are three outcomes. A win, or a forced loss, posts the end of the game after the delay. A
// loss with notForceLose set shows the mark, plays the sound and returns, so the level goes on and
// can be tried again. During the story no mark is shown, so the delay is 0.
void LevelManager::ShowResult(engine::Transform* destination, Result result, bool notForceLose) {
    engine::GameObject* mark = result == Result::True ? success.Get() : fail.Get();
    float delay = 0;
    if (StoryFinished()) {
        if (mark) {
            mark->SetActive(true);
            if (destination) PlaceMark(mark, destination);
            // Play is called on each showing, because a mark left active from an earlier result
            // wouldn't start its animation by being activated again.
            if (auto* animator = mark->GetComponent<engine::Animator>()) animator->Play("Appear");
            delay = SHOW_RESULT_DELAY;
        } else {
            engine::Debug::LogWarning(std::string("LevelManager: no ") +
                                      (result == Result::True ? "win" : "lose") + " mark to show");
        }
    }
    if (notForceLose && result == Result::False) {
        PlaySound(SoundName::Lose);
        return;
    }
    // The result window's art is made while the mark appears.
    if (delay > 0)
        if (HUDPanelController* hud = HUDPanelController::Instance())
            hud->PrepareEndWindows(result == Result::True, false);
    Extensions::StartDelayMethod(this, delay, [this, result] {
        bool won = result == Result::True;
        // The result window is modal over a level that has stopped: should its art not be made
        // yet, the level stays on screen the frame or two that takes.
        engine::World::Current().GetSubsystem<engine::RenderSystem>().HoldForNewScreen();
        EventDispatcherExtension::PostEvent(this, EventID::ShowEndGame, won);
        PlaySound(won ? SoundName::Win : SoundName::Lose);
        // Lowered only now, not when the result was decided, so taps made while the mark is
        // showing aren't taken for walks through the house behind the level.
        isGameplaying = false;
    });
}

// ---- the free house ----

void LevelManager::ShowStoryShopButton(int level) {
    // The shop button appears from level 6 on. A missing purchase check counts as "cannot buy",
    // which leaves the badge off.
    if (level > 5) {
        if (hudHooks.showCatShopButton) hudHooks.showCatShopButton(true);
        bool canBuy = hudHooks.checkCanBuyNewCat && hudHooks.checkCanBuyNewCat();
        if (hudHooks.showCatShopNoti) hudHooks.showCatShopNoti(canBuy);
    } else if (hudHooks.showCatShopButton) {
        hudHooks.showCatShopButton(false);
    }
}

void LevelManager::SetMCDefaultPos() {
    // Comes first, because it sets currentHousePosition, on which the camera edges and the
    // FollowMC call at the end depend.
    ShowRoom(PlayerDataPrefabs::LAST_HOUSE_POSITION());
    MCController* mc = mcController.Get();
    if (!mc) {
        engine::Debug::LogError("LevelManager: no MC to place in the house");
        return;
    }
    mc->gameObject()->SetActive(true);
    // Without a saved place the MC stays where the scene put him, and the same goes for his
    // rotation.
    engine::Vector3 pos =
        PlayerDataPrefabs::LAST_PLAYER_POS().value_or(mc->transform()->position());
    engine::Vector3 rot =
        PlayerDataPrefabs::LAST_PLAYER_ROTATE().value_or(mc->transform()->localEulerAngles);
    mc->PlaceAt(pos, rot);

    if (PlayerDataPrefabs::PASS_MOVE_TUTORIAL()) {
        mc->ActiveAI(true);
        if (moveTutorial) moveTutorial->SetActive(false);
    } else {
        // Until the tutorial is passed the walker stays off; PassMoveTutorial turns it on with the
        // first walk order. The ring and the living room's floor collider come a second later,
        // once the camera has been placed, since the ring's side depends on the camera's x.
        mc->ActiveAI(false);
        Extensions::StartDelayMethod(this, 1.0f, [this] {
            if (moveTutorial) {
                PlaceMoveTutorial();
                moveTutorial->SetActive(true);
            }
            if (livingroomCollider) livingroomCollider->SetEnabled(true);
        });
    }
    // The house is framed at the camera's resting height whatever the last chapter looked at,
    // as after a restart.
    if (CameraMoveController* cam = CameraMoveController::Existing()) cam->ResetHeight();
    // Framed at once rather than waiting for LateUpdate. ShowRoom has just zeroed the lean, so the
    // camera starts out on the MC.
    FollowMC();
    if (hudHooks.activeVLElement) hudHooks.activeVLElement(false, true);
}

void LevelManager::PlaceMoveTutorial() {
    engine::Camera* cam = engine::Camera::main();
    MCController* mc = mcController.Get();
    if (!moveTutorial || !cam || !mc) return;
    // On the floor beside the MC, on the side of the screen with more room, so the ring is
    // always in view wherever the camera stopped.
    float camX = cam->transform()->position().x;
    float mcX = mc->transform()->position().x;
    // With the camera at 0, an MC at -2 and a side distance of 1.5, the ring goes to -0.5; an MC
    // at 2 puts it at 0.5. Only x changes, so the ring keeps its authored height.
    float x = mcX + (mcX <= camX ? MOVE_TUTORIAL_SIDE : -MOVE_TUTORIAL_SIDE);
    engine::Vector3 at = moveTutorial->transform()->position();
    moveTutorial->transform()->SetPosition({x, at.y, at.z});
}

void LevelManager::Update() {
    if (!StoryFinished()) return;
    // A tap walks the MC only if it began in the house: the release of the tap that wins a
    // level (or closes its window) lands on the house once the level is gone.
    // The same for a press on the interface (a window's button that closes it on release).
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::PointerHit hit = engine::EventSystem::Current().Raycast(engine::Input::mousePosition());
        pressInHouse_ = !isGameplaying && !(hit && hit.ui);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        // Both ends of the tap are checked: a press made during a level fails on the latched flag,
        // and a release that comes while a level is running fails on isGameplaying. The latch is
        // cleared before the tap is handled, so one press gives at most one order.
        bool walk = pressInHouse_ && !isGameplaying;
        pressInHouse_ = false;
        if (walk) HandleHouseTap();
    }
}

void LevelManager::LateUpdate() {
    uint64_t loads = engine::World::Current().sceneLoadCount();
    // Comparing counts makes several loads within one frame into a single report.
    if (loads != noticedSceneLoads_) {
        noticedSceneLoads_ = loads;
        OnSceneLoaded();
    }
    // After the walkers have moved this frame, so the camera does not trail the MC.
    if (StoryFinished()) FollowMC();
}

void LevelManager::FollowMC() {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam || !mcController) return;
    // Limits reads the edges stored in the camera controller, so they have to be those of the
    // current room before it is asked.
    UpdateCameraEdges();
    engine::Vector3 at = cam->transform()->position();
    float mcX = mcController->transform()->position().x;
    // A shown hint hand draws the view towards itself and what it points at.
    std::optional<hint_framing::Span> hint;
    if (currentHousePosition == HousePosition::LivingRoom && livingRoomObj)
        hint = hint_framing::SpanOf(livingRoomObj->hand.Get(), LivingRoomEntrance(livingRoomObj.Get()));
    else if (currentHousePosition == HousePosition::BedRoom && bedRoomObj)
        hint = hint_framing::SpanOf(bedRoomObj->hand.Get(), BedRoomEntrance(bedRoomObj.Get()));
    // The lean is measured inside the room's edges, so it never winds up past them.
    float lower = 0, upper = 0;
    // std::clamp is undefined for an inverted range, which occurs when the room is narrower than
    // the view; x then goes through unclamped.
    bool edges = cam->Limits(lower, upper) && lower <= upper;
    auto inRoom = [&](float x) { return edges ? std::clamp(x, lower, upper) : x; };
    float base = inRoom(mcX);
    // Say the MC is at 0, the half width is 4, the limits are far off and the hint spans 2 to 5.
    // Showing it whole needs x of at least 5 + 0.3 - 4 = 1.3, which is within the allowed lean of
    // 2.8, so want is 1.3. At 0.02 seconds a frame the lean grows by 0.12, and the camera gets
    // there in 11 frames.
    float want = inRoom(hint_framing::Aim(mcX, cam->camHalfWidth, hint)) - base;
    hintLean_ = hint_framing::Ease(hintLean_, want, engine::Time::deltaTime());
    float x = base + hintLean_;
    cam->SetCameraPos(x, at.y, at.z);
}

void LevelManager::UpdateCameraEdges() {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) return;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    RoomEdges(RoomObject(currentHousePosition), left, right);
    // Replaced only as a pair. A room lacking either edge keeps the previous pair, so the limits
    // never mix two rooms.
    if (left && right) cam->SetEdges(left, right);
}

void LevelManager::HandleHouseTap() {
    engine::Vector2 screen = engine::Input::mousePosition();
    // A tap on the interface (the HUD's buttons) is the interface's, not a walk order.
    if (engine::PointerHit hit = engine::EventSystem::Current().Raycast(screen); hit && hit.ui)
        return;
    engine::Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                                   : engine::Camera::ScreenToWorldOnPlane(screen);
    engine::Vector2 point{world.x, world.y};
    // A ray of zero length works as a point test: it finds a collider that covers the tapped
    // point.
    engine::RaycastHit2D ray = engine::Physics2D::Raycast(point, {0, 0}, 0);
    engine::GameObject* hit = ray.gameObject();
    if (!hit) return;

    auto floorOf = [](const engine::Ref<engine::Collider2D>& c) {
        return c ? c->gameObject() : nullptr;
    };
    switch (currentHousePosition) {
        case HousePosition::Garden:
            // The floor must be the hit object itself, while doors and entrances also accept their
            // descendants. A door lying under the floor object would therefore still be told apart
            // from the floor.
            if (hit == floorOf(gardenCollider))
                MoveMC(point);
            else if (Hits(hit, RoomDoor(gardenObj.Get(), HousePosition::LivingRoom)))
                MCGoToOtherRoom(HousePosition::LivingRoom);
            break;
        case HousePosition::LivingRoom:
            if (hit == floorOf(livingroomCollider)) {
                MoveMC(point);
            } else if (Hits(hit, RoomDoor(livingRoomObj.Get(), HousePosition::Garden))) {
                MCGoToOtherRoom(HousePosition::Garden);
            } else if (Hits(hit, RoomDoor(livingRoomObj.Get(), HousePosition::BedRoom))) {
                MCGoToOtherRoom(HousePosition::BedRoom);
            } else if (engine::GameObject* tv = LivingRoomEntrance(livingRoomObj.Get());
                       Hits(hit, tv)) {
                CloseEntrance(livingRoomObj.Get(), tv);
                // The level number comes from the saved progress of this series, which is separate
                // from the story's currentLevel.
                LoadVLLevel(PlayerDataPrefabs::VEXALUMO_LEVEL());
            }
            break;
        case HousePosition::BedRoom:
            if (hit == floorOf(bedRoomCollider)) {
                MoveMC(point);
            } else if (Hits(hit, RoomDoor(bedRoomObj.Get(), HousePosition::LivingRoom))) {
                MCGoToOtherRoom(HousePosition::LivingRoom);
            } else if (engine::GameObject* table = BedRoomEntrance(bedRoomObj.Get());
                       Hits(hit, table)) {
                CloseEntrance(bedRoomObj.Get(), table);
                LoadMarshMallowLevel(PlayerDataPrefabs::MARSHMALLOW_LEVEL());
            }
            break;
    }
}

void LevelManager::MoveMC(engine::Vector2 pos) {
    if (!canMCMove) return;
    MCController* mc = mcController.Get();
    if (!mc) return;
    // A tap on the floor is what completes the tutorial, and the walker must be on before it is
    // given a target.
    PassMoveTutorial(mc);
    engine::Ref<LevelManager> self = this;
    // The cats are judged by the tapped point, kept by value, and not by where the MC actually
    // stopped.
    mc->SetTargetPos(pos.x, pos.y, 0, true, [self, pos] {
        if (LevelManager* lm = self.Get()) lm->ShooCatsNear(pos);
    });
}

void LevelManager::ShooCatsNear(engine::Vector2 pos) {
    for (MCCatController* cat : GetCatsOnCurrentRoom()) {
        // A walking cat is left to finish, so its target isn't changed halfway.
        if (cat->moving) continue;
        if (engine::Vector2::Distance(engine::Vector2(cat->transform()->position()), pos) >=
            SHOO_DISTANCE)
            continue;
        // Random leaves out its upper bound, as its use for list indexes shows, so the draw is 0
        // to 99 and a value of 30 would shoo 30 cats in 100. The cat moves to another spot in its
        // own room.
        if (RandNumber::Random(0, 100) < SHOO_PERCENT)
            RandomCatPosition(cat->catID, true, cat->catPosition, false);
    }
}

void LevelManager::PassMoveTutorial(MCController* mc) {
    // Repeated calls stop here, which lets every walk order call this without checking first.
    if (PlayerDataPrefabs::PASS_MOVE_TUTORIAL()) return;
    PlayerDataPrefabs::PASS_MOVE_TUTORIAL(1);
    if (moveTutorial) moveTutorial->SetActive(false);
    mc->ActiveAI(true);
}

void LevelManager::MCGoToOtherRoom(HousePosition to) {
    MCController* mc = mcController.Get();
    if (!mc) return;
    HousePosition from = currentHousePosition;
    engine::Transform* exit = nullptr;
    // The rooms form a chain, with the living room between the garden and the bedroom. Each
    // allowed step has its own exit node in the room being left; any other pair returns without
    // moving.
    if (to == HousePosition::BedRoom || to == HousePosition::Garden) {
        if (from != HousePosition::LivingRoom) return;  // those doors are in the living room
        exit = FindNode(HousePosition::LivingRoom, to == HousePosition::BedRoom
                                                       ? "LivingToBedEndPoint"
                                                       : "LivingToGardenEndPoint");
    } else if (from == HousePosition::Garden) {
        exit = FindNode(HousePosition::Garden, "GardenToLivingEndPoint");
    } else if (from == HousePosition::BedRoom) {
        exit = FindNode(HousePosition::BedRoom, "BedToLivingEndPoint");
    } else {
        return;  // already in the living room
    }
    // A missing exit node cancels the move before the tutorial or the next room is touched;
    // FindNode has already logged it.
    if (!exit) return;
    // A door is a walk order too: before any floor tap the MC's walker is still switched off
    // and would tread on the spot for ever.
    PassMoveTutorial(mc);
    // The next room's art is prepared while the MC is still walking to the door, and the rooms are
    // swapped only when he arrives. `from` is captured now, so the arrival uses the room the walk
    // began in.
    PrepareRoom(to);
    engine::Vector3 door = exit->position();
    engine::Ref<LevelManager> self = this;
    mc->SetTargetPos(door.x, door.y, 0, false, [self, from, to] {
        if (LevelManager* lm = self.Get()) lm->AfterRoomChange(from, to);
    });
}

void LevelManager::AfterRoomChange(HousePosition from, HousePosition to) {
    MCController* mc = mcController.Get();
    if (!mc) return;
    // Where the MC appears in the new room, how it faces, and the spot it then walks to.
    const char* placeAt = nullptr;
    HousePosition placeRoom = to;
    engine::Vector3 rotation{0, 0, 0};
    const char* walkTo = nullptr;
    // For the garden no placing node is set, so the MC goes on from the spot where he left the
    // living room. Elsewhere he appears at the door that leads back: coming from the garden, at
    // the living room's own garden exit. The names are matched as text, so a spelling such as
    // "LivingToGardenStarPoint" has to agree with the node.
    if (to == HousePosition::Garden) {
        walkTo = "LivingToGardenStarPoint";
    } else if (to == HousePosition::BedRoom) {
        placeAt = "BedToLivingEndPoint";
        rotation = {0, 180, 0};
        walkTo = "LivingToBedStartPoint";
    } else if (from == HousePosition::Garden) {
        placeAt = "LivingToGardenEndPoint";
        walkTo = "GardenToLivingStartPoint";
    } else {
        placeAt = "LivingToBedEndPoint";
        walkTo = "BedToLivingStartPoint";
    }
    ShowRoom(to);
    // Scanned after ShowRoom, with the old room hidden and the new one active, and before the walk
    // below needs a path through it.
    if (StoryFinished()) ActivePathFinder(to);

    engine::Vector3 at = mc->transform()->position();
    if (placeAt) {
        if (engine::Transform* p = FindNode(placeRoom, placeAt)) at = p->position();
    }
    mc->PlaceAt(at, rotation);
    if (engine::Transform* target = FindNode(to, walkTo)) {
        engine::Vector3 t = target->position();
        mc->SetTargetPos(t.x, t.y, 0, true, nullptr);
    }
    // The MC has just jumped to another place; following him in the same call keeps the camera
    // from staying at the old one.
    FollowMC();
}

// ---- rooms ----

engine::Transform* LevelManager::NodesOf(HousePosition room) const {
    switch (room) {
        case HousePosition::Garden:
            return gardenNodes.Get();
        case HousePosition::LivingRoom:
            return livingNodes.Get();
        case HousePosition::BedRoom:
            return bedNodes.Get();
    }
    return nullptr;
}

// Null when the room has no group or no such node. The warning names both, so callers only need to
// test the result.
engine::Transform* LevelManager::FindNode(HousePosition room, const std::string& name) const {
    engine::Transform* group = NodesOf(room);
    engine::Transform* node = group ? group->Find(name) : nullptr;
    if (!node)
        engine::Debug::LogWarning("LevelManager: no point \"" + name + "\" in the " +
                                  RoomName(room) + "'s nodes");
    return node;
}

engine::GameObject* LevelManager::RoomObject(HousePosition room) const {
    switch (room) {
        case HousePosition::Garden:
            return RoomGameObject(gardenObj.Get());
        case HousePosition::LivingRoom:
            return RoomGameObject(livingRoomObj.Get());
        case HousePosition::BedRoom:
            return RoomGameObject(bedRoomObj.Get());
    }
    return nullptr;
}

void LevelManager::ShowRoom(HousePosition room) {
    // Hide first, so the hidden rooms stop their hint timers before the shown one starts.
    for (HousePosition other :
         {HousePosition::Garden, HousePosition::LivingRoom, HousePosition::BedRoom})
        if (other != room)
            if (engine::GameObject* o = RoomObject(other)) o->SetActive(false);
    // Set before the room is switched on, so code that runs on its activation already reads the
    // new position.
    currentHousePosition = room;
    hintLean_ = 0;  // a hint of the room left behind leaves the view to the MC
    if (engine::GameObject* o = RoomObject(room))
        o->SetActive(true);
    else
        engine::Debug::LogWarning(std::string("LevelManager: no ") + RoomName(room) + " to show");
    // Cats follow their rooms even where a room has no controller to do it.
    for (auto& [id, cat] : mcCatsDic)
        if (cat && (id != 0 || StoryFinished()))
            cat->gameObject()->SetActive(cat->catPosition == room);
    // Run after the position changes, so the edges are the new room's even if nothing calls
    // FollowMC next, as during the story.
    UpdateCameraEdges();
    // Only a bedroom with an entrance can lead to a marshmallow board, so the backdrop is made
    // ready just for that case.
    if (room == HousePosition::BedRoom && BedRoomEntrance(bedRoomObj.Get())) PrepareBoardBackdrop();
}

void LevelManager::PrepareRoom(HousePosition room) {
    engine::GameObject* o = RoomObject(room);
    // A room that is already on has its art, and rebuilding its décor would change it in plain
    // view.
    if (!o || o->activeSelf()) return;
    // The décor as it will show: a variant chosen since the room last showed is made, not the
    // one it had then.
    if (auto* living = o->GetComponent<LivingRoomController>()) living->ShowDecor();
    if (auto* garden = o->GetComponent<GardenController>()) garden->ShowDecor();
    if (auto* bed = o->GetComponent<BedRoomController>()) bed->ShowDecor();
    engine::World::Current().GetSubsystem<engine::RenderSystem>().PrepareLater(*o);
}

void LevelManager::PrepareBoardBackdrop() {
    if (const engine::Sprite* backdrop = boardBackdrop.Get())
        engine::World::Current().GetSubsystem<engine::RenderSystem>().PrepareSoon(
            *backdrop, boardBackdropSize);
}

void LevelManager::ActivePathFinder(HousePosition position) {
    if (!astarPathfinder) {
        engine::Debug::LogWarning("LevelManager: no path finder in the scene");
        return;
    }
    // Switched on before the scan, as the finder may still be off from the story. The root is set
    // first because the scan reads it; a room without a node group leaves the previous root in
    // place.
    astarPathfinder->SetActive(true);
    auto* finder = astarPathfinder->GetComponent<engine::AstarPath>();
    if (!finder) {
        engine::Debug::LogWarning("LevelManager: the path finder object has no AstarPath");
        return;
    }
    if (engine::Transform* group = NodesOf(position)) finder->root = group;
    finder->Scan();
}

// ---- cats ----

void LevelManager::ChangeCatsState(bool canMove, bool rePosMCCat) {
    // The first call creates the cats and later ones only toggle their walkers, so a cat bought
    // since then doesn't appear through this branch.
    if (!mcCatsDic.empty()) {
        for (auto& [id, cat] : mcCatsDic)
            if (cat) cat->ActiveAI(canMove);
    } else {
        std::vector<int> owned = PlayerDataPrefabs::catTableIds
                                     ? PlayerDataPrefabs::CAT_OWNER()
                                     : PlayerDataPrefabs::CAT_OWNER(kHouseCatIds);
        // Cat 0 is left out of the loop and created once below, so it exists whether or not the
        // owned list names it, and isn't built twice.
        for (int id : owned)
            if (id != 0) CreateCatController(id, canMove, true);
        CreateCatController(0, canMove, true);
    }
    if (canMove && rePosMCCat) {
        auto it = mcCatsDic.find(0);
        if (it != mcCatsDic.end() && it->second) {
            // The story may have left cat 0 anywhere and in any animation. It is set to idle in
            // the living room, then put on a free node at once, since initPos is true, rather than
            // walking there.
            it->second->catPosition = HousePosition::LivingRoom;
            it->second->ChangeAnimation(MCCatAnimType::Idle, true, {0, 0, 0}, {0, 0, 0});
            RandomCatPosition(0, true, HousePosition::LivingRoom, true);
        }
    }
    if (canMove) StartCatTimer();
}

void LevelManager::StartCatTimer() {
    // One wander timer at a time: a second start replaces the first.
    if (timerCatID != -1) TimeHelper::KillTimer(timerCatID);
    // The interval is drawn once per start, so all ticks of this timer are equally far apart until
    // StartCatTimer runs again.
    randomTime = RandNumber::Random(randomMinTime, randomMaxTime);
    engine::Ref<LevelManager> self = this;
    timerCatID = TimeHelper::SetRepeatTimer(
        [self] {
            if (LevelManager* lm = self.Get()) lm->WanderTick();
        },
        randomTime);
}

void LevelManager::WanderTick() {
    std::vector<MCCatController*> cats = GetCatsOnCurrentRoom();
    if (cats.empty()) return;
    // The cat that has sat still longest gets up (a draw among equals), so with a dozen cats in
    // one room each still walks within a minute instead of a lucky few taking every turn.
    std::vector<MCCatController*> longest;
    // Keeps the cats that share the earliest standingSince. For times 12, 5, 5 and 9 the list goes
    // from 12 to 5, then to both fives, and 9 is skipped, so the draw is between two cats. Walking
    // cats don't take part.
    for (MCCatController* cat : cats) {
        if (cat->moving) continue;
        if (!longest.empty() && cat->standingSince > longest.front()->standingSince) continue;
        if (!longest.empty() && cat->standingSince < longest.front()->standingSince)
            longest.clear();
        longest.push_back(cat);
    }
    if (longest.empty()) return;
    MCCatController* cat = longest[size_t(RandNumber::Random(0, int(longest.size())))];
    RandomCatPosition(cat->catID, true, cat->catPosition, false);
}

void LevelManager::CreateCatController(int catID, bool canMove, bool initPos) {
    if (!mcCatPrefab) {
        engine::Debug::LogError("LevelManager: no cat template");
        return;
    }
    engine::GameObject* go = engine::Instantiate(mcCatPrefab, transform());
    if (!go) return;
    MCCatController* cat = go->GetComponent<MCCatController>();
    if (!cat) {
        engine::Debug::LogError("LevelManager: the cat template has no MCCatController");
        engine::Destroy(go);
        return;
    }
    go->name = "Cat_" + std::to_string(catID);
    // Random gives 0, 1 or 2, so the cast relies on the three rooms having exactly those values.
    cat->catPosition = HousePosition(RandNumber::Random(0, 3));
    // A cat already registered under this id is destroyed before its entry is replaced, as it
    // would otherwise stay in the scene with nothing tracking it.
    if (auto old = mcCatsDic.find(catID); old != mcCatsDic.end() && old->second)
        engine::Destroy(old->second->gameObject());
    // Registered before RandomCatPosition is called, because that method finds the cat by its id
    // and would return without placing it.
    mcCatsDic[catID] = cat;
    cat->InitCat(catID);
    cat->ActiveAI(canMove);
    engine::Vector3 facing =
        RandNumber::Random(0, 2) == 0 ? engine::Vector3{0, 0, 0} : engine::Vector3{0, 180, 0};
    cat->ChangeAnimation(MCCatAnimType::Idle, true, go->transform()->position(), facing);
    RandomCatPosition(catID, canMove, cat->catPosition, initPos);
}

void LevelManager::RandomCatPosition(int catID, bool canMove, HousePosition position,
                                     bool initPos) {
    auto it = mcCatsDic.find(catID);
    if (it == mcCatsDic.end() || !it->second) return;
    MCCatController* cat = it->second.Get();
    HousePosition previous = cat->catPosition;
    // Assigned before the node is chosen, so the overlap test counts this cat too: in its own room
    // the spot it occupies is taken, and it has to pick a different one.
    cat->catPosition = position;
    // Made active while it is placed or given its walk, whichever room it belongs to; the last
    // line then hides it unless that room is on screen.
    cat->gameObject()->SetActive(true);
    int i = GetNextTargetNodeIdx(position);
    if (i >= 0) {
        engine::Transform* node = nodesList[position][i].Get();
        // A cat that may not walk, or is being set up, is put on the node at once. Only a free cat
        // past its setup runs there.
        if (!canMove || initPos)
            cat->PlaceAt(node->position());
        else
            cat->SetTargetPos(node, nullptr);
    } else {
        // No room for it there: it stays where it stood, in the room it stood in.
        cat->catPosition = previous;
    }
    cat->gameObject()->SetActive(cat->catPosition == currentHousePosition);
}

std::vector<MCCatController*> LevelManager::GetCatsOnCurrentRoom() {
    // Returns a separate list, so callers can move cats while going through it. The pointers are
    // bare and meant for immediate use, not for keeping.
    std::vector<MCCatController*> out;
    for (auto& [id, cat] : mcCatsDic)
        if (cat && cat->catPosition == currentHousePosition) out.push_back(cat.Get());
    return out;
}

int LevelManager::GetNextTargetNodeIdx(HousePosition housePosition) {
    auto& nodes = nodesList[housePosition];
    // Only nodes whose names begin with "Point" are for cats; this filters out the room's group,
    // which is the first entry, and the door points. The returned index is valid for this room's
    // list only.
    std::vector<int> free;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[i] && nodes[i]->gameObject()->name.starts_with("Point") &&
            !CheckOverlap(i, housePosition))
            free.push_back(i);
    if (free.empty()) {
        engine::Debug::LogWarning(std::string("LevelManager: no free \"Point\" node in the ") +
                                  RoomName(housePosition) + "; the cat stays where it is");
        return -1;
    }
    return free[size_t(RandNumber::Random(0, int(free.size())))];
}

bool LevelManager::CheckOverlap(int index, HousePosition housePosition) {
    auto& nodes = nodesList[housePosition];
    // A bad index or a vanished node counts as occupied, so it can't be chosen.
    if (index < 0 || index >= int(nodes.size()) || !nodes[index]) return true;
    engine::Vector2 at = nodes[index]->position();
    for (auto& [id, cat] : mcCatsDic) {
        if (!cat || cat->catPosition != housePosition) continue;
        // A walking cat is measured at its goal, so two cats aren't sent to the same node. With a
        // limit of 1, a cat 0.8 away blocks the node and one exactly 1 away doesn't.
        if (engine::Vector2::Distance(cat->StandingSpot(), at) < CAT_OVERLAP_DISTANCE)
            return true;
    }
    return false;
}
