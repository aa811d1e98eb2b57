// The heart of the play scene: it owns the house (three rooms and their walking nodes), the MC
// and the cats, loads the level being played (a story chapter, a trick puzzle or a marshmallow
// puzzle), turns taps in the free house into walks, room changes and the two level entrances,
// keeps the cats wandering and shows the result of a level.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "core/singleton.h"
#include "house/house_types.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/sprite.h"

class MCController;
class MCCatController;
class GardenController;
class LivingRoomController;
class BedRoomController;

// What the level manager asks of the HUD; the HUD fills these when it wakes up. Empty entries
// are skipped.
struct HouseHudHooks {
    // HUDPanelController.ActiveVLElement(active, activeMainplay): `active` shows the level text
    // and action button, `activeMainplay` the cat-shop button and the coin box.
    std::function<void(bool active, bool activeMainplay)> activeVLElement;
    std::function<bool()> checkCanBuyNewCat;
    // The cat-shop button and its notification dot.
    std::function<void(bool shown)> showCatShopButton;
    std::function<void(bool shown)> showCatShopNoti;
};

class LevelManager : public SingletonMono<LevelManager> {
public:
    static constexpr int TOTAL_STORY_LEVEL = 20;
    static constexpr int TOTAL_VL_LEVEL = 20;
    // The puzzle of a series counter: past twenty each series starts over at 1.
    static int SeriesLevel(int counter) {
        return counter > TOTAL_VL_LEVEL ? (counter - 1) % TOTAL_VL_LEVEL + 1 : counter;
    }
    static constexpr int TOTAL_MM_LEVEL = 20;
    static constexpr float randomMinTime = 1;
    static constexpr float randomMaxTime = 5;
    // Cat spacing: a node this near where a cat of the room stands, or is walking to, is taken.
    // A house cat is drawn about 1.55 units wide and the floor's spots lie 2 units apart in a
    // row and 1.7 between rows, so neighbours never overlap and every spot of a room is usable.
    static constexpr float CAT_OVERLAP_DISTANCE = 1.7f;
    // The MC shoos cats this near the point it walked to.
    static constexpr float SHOO_DISTANCE = 1.0f;
    static constexpr int SHOO_PERCENT = 80;
    static constexpr float SHOW_RESULT_DELAY = 0.5f;
    // How far beside the MC the "tap to move" hint stands.
    static constexpr float MOVE_TUTORIAL_SIDE = 1.8f;
    static constexpr int TEST_SWAP_ROOM_MASK = 0x7C7C0;  // story levels 6-10 and 14-18

    // Shared run-time state of the play scene (reset with every new run of the app).
    static inline GameType currentGameType = GameType::Story;
    static inline HousePosition currentHousePosition = HousePosition::LivingRoom;
    static inline float waitTimeShowHand = 3;

    engine::Ref<engine::GameObject> success, fail;
    engine::Ref<engine::Transform> levelsParentTranform;
    engine::Ref<engine::Transform> levelsParentRectTransform;
    engine::Ref<engine::Transform> safeArena, handClap;
    // The marshmallow board's backdrop and its size in world units: made ahead while the room
    // whose table opens the board shows, as it is the largest art of the board's first frame.
    engine::SpriteRef boardBackdrop;
    engine::Vector2 boardBackdropSize;
    std::vector<std::shared_ptr<const engine::Prefab>> levels;
    engine::Ref<engine::GameObject> currentLevel;
    engine::Ref<engine::Camera> camera;
    bool isGameplaying = false;
    engine::Ref<engine::GameObject> uiPanelControl;
    engine::Ref<MCController> mcController;
    engine::PrefabRef mcCatPrefab;
    std::map<int, engine::Ref<MCCatController>> mcCatsDic;
    engine::Ref<engine::GameObject> astarPathfinder;
    engine::Ref<engine::Transform> gardenNodes, livingNodes, bedNodes;
    std::map<HousePosition, std::vector<engine::Ref<engine::Transform>>> nodesList;
    engine::Ref<GardenController> gardenObj;
    engine::Ref<LivingRoomController> livingRoomObj;
    engine::Ref<BedRoomController> bedRoomObj;
    engine::Ref<engine::GameObject> mcLivingPos, catLivingPos;
    std::vector<engine::Ref<engine::GameObject>> objectAttachs;
    engine::Ref<engine::Transform> _center;
    int timerCatID = -1;
    engine::Ref<engine::GameObject> moveTutorial;
    engine::Ref<engine::Collider2D> livingroomCollider, bedRoomCollider, gardenCollider;
    bool canMCMove = true;
    bool isActionCorrect = false;
    float randomTime = 0;

    HouseHudHooks hudHooks;
    // MarshmallowGameplay.InitGamePlay(winCallback) on a new marshmallow level object; filled by
    // the marshmallow board.
    static inline std::function<void(engine::GameObject* level, std::function<void()> win)>
        initMarshmallow;

    // The manager when one is awake in a scene; never makes one.
    static LevelManager* Existing() { return IsNull() ? nullptr : Instance(); }

    // The scene object named "Center", looked up once.
    engine::Transform* Center();

    void LoadNormalLevel(int level);
    void LoadVLLevel(int level);
    void LoadMarshMallowLevel(int level);
    void DestroyLevel();
    // "level_start" for the level about to show, under its analytics id.
    void ReportLevelStart(int levelId);
    void AddObjectAttach(engine::GameObject* obj);
    void ClearObjectAttach();
    // The win or lose mark at `destination` (after the story), then the end-of-level event; a
    // lost `notForceLose` step only plays the lose sound.
    void ShowResult(engine::Transform* destination, Result result, bool notForceLose);
    // Puts a result mark where `destination` is seen: on the mark's own interface layer (over
    // every puzzle) at the screen point of the thing, or, for a mark in the world, at its place.
    static void PlaceMark(engine::GameObject* mark, engine::Transform* destination);
    void SetMCDefaultPos();
    // The HUD's shop button for story level `level`: shown past level 5 (with its marker when
    // a new cat is affordable), hidden up to it.
    void ShowStoryShopButton(int level);
    // Puts the "tap to move" hint on the floor beside the MC, inside the view.
    void PlaceMoveTutorial();
    // The first walk order (a floor or a door tap): the hint goes and the MC's walker starts.
    void PassMoveTutorial(MCController* mc);
    void MoveMC(engine::Vector2 pos);
    void MCGoToOtherRoom(HousePosition to);

    void ChangeCatsState(bool canMove, bool rePosMCCat);
    void CreateCatController(int catID, bool canMove, bool initPos);
    void RandomCatPosition(int catID, bool canMove, HousePosition position, bool initPos);
    std::vector<MCCatController*> GetCatsOnCurrentRoom();
    // A free "Point" node of the room drawn uniformly among the free ones, or -1 when none is.
    int GetNextTargetNodeIdx(HousePosition housePosition);
    bool CheckOverlap(int index, HousePosition housePosition);
    void ActivePathFinder(HousePosition position);
    void GetListLevelConfig();

    // The node group of a room and a named point in it (nullptr, logged, when missing).
    engine::Transform* NodesOf(HousePosition room) const;
    engine::Transform* FindNode(HousePosition room, const std::string& name) const;
    // The room object of a position; shows it and hides the other two.
    engine::GameObject* RoomObject(HousePosition room) const;
    void ShowRoom(HousePosition room);
    // Has the art of `room` made on the raster workers ahead of ShowRoom(room): a walk to its
    // door has begun, or the step before the one that shows it. Nothing for the room on screen.
    void PrepareRoom(HousePosition room);
    // The same for the marshmallow board's backdrop, ahead of a board being built.
    void PrepareBoardBackdrop();
    // Builds nodesList from the three node groups as they are now.
    void BuildNodesList();
    bool StoryFinished() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();
    void HandleHouseTap();
    void FollowMC();
    void ShooCatsNear(engine::Vector2 pos);
    void StartCatTimer();
    void WanderTick();
    engine::GameObject* InstantiateLevel(const std::shared_ptr<const engine::Prefab>& prefab,
                                         engine::Transform* parent, const std::string& what);
    void AfterRoomChange(HousePosition from, HousePosition to);
    void UpdateCameraEdges();
    void InstallGameFlowHooks();

    uint64_t noticedSceneLoads_ = 0;
    bool pressInHouse_ = false;  // the primary pointer went down in the free house
    bool firstEnable_ = true;
    float hintLean_ = 0;  // how far the camera stands off the MC towards a shown hint
};
