// The game manager: start-up (frame rate, languages, player record, login days, coins,
// level-configuration segment), the once-per-install test-segment draw, the end of every level
// (CompleteLevel), scene switching, and saving when the app is paused or quits. It owns the one
// player record and is its only writer.
#pragma once

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "core/singleton.h"
#include "data/data_create_player.h"
#include "data/locale.h"
#include "data/segment.h"
#include "platform/app_pause.h"
#include "platform/app_quit.h"

namespace Kelvo::Localization {
class Localization;
}

// The calls the game manager makes into parts of the game built on top of it: the level manager,
// the main character, the rooms, the HUD, the rating popup, the ads and the remote
// configuration. Each owner fills its entries (capturing itself by engine::Ref, since it may die
// with its scene); an empty entry is skipped.
struct GameFlowHooks {
    // LevelManager.currentGameType, currentHousePosition and the size of LevelManager.levels.
    std::function<GameType()> currentGameType;
    std::function<HousePosition()> currentHousePosition;
    std::function<int()> levelCount;
    // LevelManager.LoadNormalLevel(level), DestroyLevel(), SetMCDefaultPos(), canMCMove.
    std::function<void(int level)> loadNormalLevel;
    std::function<void()> destroyLevel;
    std::function<void()> setMCDefaultPos;
    std::function<void(bool)> setCanMCMove;
    // The main character's emotion skin and animation.
    std::function<void(std::string_view skin)> setMCSkin;
    std::function<void(std::string_view animation, bool loop)> setMCAnimation;
    // The room's TV option (living room) or table option (bedroom) in use becomes tappable
    // again and its hint-hand timer restarts.
    std::function<void(HousePosition room)> enableRoomOption;
    // The story has just been finished: path finder in the living room, cats roaming, the
    // living room's exits shown.
    std::function<void()> startFreeHouse;
    // The HUD's cat-shop button and coin box shown, its action button hidden.
    std::function<void()> showHouseHud;
    // HUDPanelController.OpenRatePopup(true, onHide): `onHide` runs when the popup closes.
    std::function<void(std::function<void()> onHide)> openRatePopup;
    // AdsManager: ShowInterstitialAds(location, button), whether one is loaded,
    // RequestInterstitial.
    std::function<void(std::string_view location, std::string_view button)> showInterstitial;
    std::function<bool()> hasInterstitial;
    std::function<void()> requestInterstitial;
    // RemoteConfigHandler.CheckApp(testSegment).
    std::function<void(int testSegment)> checkRemoteConfig;
};

class GameManager : public SingletonMonoDontDestroy<GameManager>,
                    public engine::ApplicationPauseHandler,
                    public engine::ApplicationQuitHandler {
public:
    static constexpr std::string_view SCENE_BATTLE = "ModePlay";
    static constexpr std::string_view SCENE_MAIN_MENU = "Home";
    // LevelManager.TOTAL_STORY_LEVEL.
    static constexpr int TOTAL_STORY_LEVEL = 20;
    // Levels completed in this run by a player of segment 2; every second one may show an
    // interstitial. Not saved.
    static inline int levelPlayOnSection = 0;
    // The last record load found no stored record.
    static inline bool newPlayerData = false;
    // QA (--test-segment): the segment the player is put in when the record loads, instead of
    // the once-per-install draw. Kept for the whole process.
    static inline std::optional<int> qaTestSegment;

    DataCreatePlayer dataCreatePlayer;
    bool isTest = false;                       // no interstitials; set only by SetCheat
    bool isCheatTime = false;                  // test switch; nothing depends on it
    engine::Ref<engine::GameObject> reporter;  // on-screen log viewer, shown by SetCheat
    std::shared_ptr<ISegment> segment;
    Kelvo::Localization::Localization* localization = nullptr;
    std::vector<Language> systemLanguages;

    GameFlowHooks hooks;
    // The segment draw's number from 0 to 99 (tests fix it); RandNumber by default.
    std::function<int()> segmentRate;

    // Target frame rate 60 and the language list.
    void Init();
    // Record, login-day count, resources and segment, in that order.
    void LoadPlayerCreated();
    void CheckLoginDay();
    void SetupSegment();
    std::shared_ptr<ISegment> GetInstanceSegment(int id);
    // Writes the record and flushes the preference store; true when it reached the disk.
    bool SaveDataCreatePlayer();
    // The end of every finished level of every game type.
    void CompleteLevel(bool showInter);
    bool CheckRate();
    // Whether the rating prompt opens when story level `level` is about to start.
    bool RatePromptAt(int level) const {
        return !dataCreatePlayer.isRate && level > 5 && (level - 6) % 3 == 0;
    }
    void SaveLastLevel();
    int GetRandomLevel();
    void RequestInterstitialAds();
    void SetCheat();
    void LoadScene(TypeScene typeScene);
    static constexpr bool IsEditor() { return false; }

    // The first frame: the segment draw while none was made, then the remote configuration.
    void Start() override;
    void Awake() override;
    // Saves when the app goes to the background.
    void OnApplicationPause(bool pause) override;
    // Reports the current story level as ended by "quit", then saves.
    void OnApplicationQuit() override;

private:
    void DrawSegment();
    void ShowInterstitial();
    void ReturnToHouse(GameType played, bool showInter);
    GameType CurrentGameType() const;
};
