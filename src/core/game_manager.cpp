/*
 * Keeps the player record in step with play: loads it, advances it at the end of a level and
 * writes it back on pause and quit. LoadPlayerCreated has to come before Start, because Start may
 * save, and saving a record that was not loaded would overwrite the stored one. CompleteLevel
 * updates and saves the counters first, then either starts the next story level or hands over to
 * ReturnToHouse. Calls to the level, character, HUD and ad code go through hooks, which are tested
 * before use.
 */
#include "core/game_manager.h"

#include <string>
#include <utility>

#include "core/event_dispatcher.h"
#include "core/extensions.h"
#include "core/game_helper.h"
#include "core/rand_number.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "data/resources_util.h"
#include "data/utility_game.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "services/analytics_names.h"
#include "services/base_tracking.h"
#include "services/tracking_helper.h"

WH_REGISTER_COMPONENT(GameManager, f) {
    f.Field("isTest", &GameManager::isTest);
    f.Field("isCheatTime", &GameManager::isCheatTime);
    f.Field("reporter", &GameManager::reporter);
}

namespace {
// Each run of the app counts its own levels.
const bool kResetsWithEachRun = (engine::World::AddNewRunHook([] {
                                     // These statics outlive a World, so without the reset a
                                     // second run in the same process would continue the first
                                     // one's count. qaTestSegment is left out because it must last
                                     // for the whole process.
                                     GameManager::levelPlayOnSection = 0;
                                     GameManager::newPlayerData = false;
                                 }),
                                 true);

// The name is taken by value so that it lives in the coroutine's frame across the waits; a
// reference could dangle after LoadScene returns.
engine::Routine LoadSceneRoutine(std::string name) {
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(name);
    while (op && !op->isDone()) co_await engine::NextFrame{};
}
}  // namespace

void GameManager::Awake() {
    engine::WatchApplicationQuit(engine::World::Current());
}

void GameManager::Init() {
    engine::Time::SetTargetFrameRate(60);
    systemLanguages = GameLanguages();
}

void GameManager::LoadPlayerCreated() {
    dataCreatePlayer = UtilityGame::LoadDataCreatePlayer(newPlayerData);
    // Applied before SetupSegment, whose save also stores the forced segment. Any value but -1
    // keeps Start from drawing another.
    if (qaTestSegment) {
        dataCreatePlayer.testSegment = *qaTestSegment;
        if (auto* t = BaseTracking::Events()) t->SetProperty_TestSegment(*qaTestSegment);
    }
    CheckLoginDay();
    if (ResourcesUtil* resources = ResourcesUtil::Instance())
        resources->InitResources();
    else
        engine::Debug::LogError("GameManager: no ResourcesUtil; coins are not available");
    SetupSegment();
}

void GameManager::CheckLoginDay() {
    engine::DateTime now = engine::World::Current().clock().LocalNow();
    // dailyTime holds a midnight, so 24 hours after it is the next calendar day: a login on Monday
    // at 23:00 stores Monday 00:00, and one on Tuesday at 00:05 already counts. A clock set back
    // gives a negative difference and changes nothing.
    if (now.SecondsSince(dataCreatePlayer.dailyTime) < 24 * 60 * 60) return;
    // One day per start, however long the player was away.
    dataCreatePlayer.SetLoginDay(dataCreatePlayer.LoginDay() + 1);
    dataCreatePlayer.dailyTime = GameHelper::StartOfDay(now);
    SaveDataCreatePlayer();
}

void GameManager::SetupSegment() {
    segment = GetInstanceSegment(dataCreatePlayer.testSegment);
    SaveDataCreatePlayer();
}

// The id is ignored: every player gets the same level configuration. That is why a segment drawn
// later, in Start, does not need SetupSegment to run again.
std::shared_ptr<ISegment> GameManager::GetInstanceSegment(int) {
    return std::make_shared<Segment1001>();
}

bool GameManager::SaveDataCreatePlayer() {
    UtilityGame::SaveUserData(dataCreatePlayer);
    return engine::PlayerPrefs::Save();
}

void GameManager::Start() {
    // -1 means no draw has been made. Drawing first lets the remote configuration receive the
    // final segment.
    if (dataCreatePlayer.testSegment == -1) DrawSegment();
    if (hooks.checkRemoteConfig) hooks.checkRemoteConfig(dataCreatePlayer.testSegment);
}

void GameManager::DrawSegment() {
    // Draw number -> threshold of r; the first threshold above r decides.
    static constexpr std::pair<int, int> kTable[] = {{1, 34}, {2, 67}};
    int r = segmentRate ? segmentRate() : RandNumber::Random(0, 100);
    engine::Debug::Log("Random segment rate: " + std::to_string(r));
    int s = Utils::GetSegmentId(0);
    // With r = 33 the loop stops at once and draw 0 stands; 34 to 66 give draw 1, and 67 or more
    // passes both thresholds and gives draw 2.
    for (auto [draw, threshold] : kTable) {
        if (r < threshold) break;
        s = Utils::GetSegmentId(draw);
    }
    dataCreatePlayer.testSegment = s;
    if (auto* t = BaseTracking::Events()) t->SetProperty_TestSegment(s);
    SaveDataCreatePlayer();
}

GameType GameManager::CurrentGameType() const {
    return hooks.currentGameType ? hooks.currentGameType() : GameType::Story;
}

void GameManager::ShowInterstitial() {
    if (hooks.showInterstitial)
        hooks.showInterstitial(QuillmarkPopupName::GAME_PLAY,
                               QuillmarkButtonName::GAMEPLAY_COMPLETE_BUTTON);
}

void GameManager::CompleteLevel(bool showInter) {
    engine::Debug::Log("Complete level");
    DataCreatePlayer& d = dataCreatePlayer;
    GameType played = CurrentGameType();
    switch (played) {
        case GameType::Story:
            // A story level shows no result mark, so its win is reported here, with the
            // level just played.
            TrackingHelper::ReportLevelWin(TrackingHelper::levelInPlay ? TrackingHelper::levelInPlay
                                                                       : d.currentLevel);
            // Counts from the furthest level, not the one played: with lastLevel at 7, winning a
            // replay of level 3 still leads to level 8. The check further down then raises
            // lastLevel to 8 too.
            d.currentLevel = d.lastLevel + 1;
            break;
        case GameType::VexaLumo:
            PlayerDataPrefabs::VEXALUMO_LEVEL(PlayerDataPrefabs::VEXALUMO_LEVEL() + 1);
            break;
        case GameType::MarshMallow:
            PlayerDataPrefabs::MARSHMALLOW_LEVEL(PlayerDataPrefabs::MARSHMALLOW_LEVEL() + 1);
            break;
    }
    TrackingHelper::levelInPlay = 0;  // the next level, if any, sets its own
    d.SetCountLevel(d.CountLevel() + 1);
    if (d.lastLevel < d.currentLevel) d.lastLevel = d.currentLevel;
    // The last good copy: damage found at the next start loses at most the level under way.
    if (SaveDataCreatePlayer()) engine::PlayerPrefs::KeepCopy();

    // Wins count even when the caller asked for no ad. The first win of a run suppresses the
    // interstitial, the second lets the caller's choice through.
    if (d.testSegment == Utils::GetSegmentId(2)) {
        ++levelPlayOnSection;
        showInter = showInter && levelPlayOnSection % 2 == 0;
    }

    EventDispatcherExtension::PostEvent(this, EventID::UpdateLevel);

    // The story counter decides, whatever game type was played.
    if (d.currentLevel > TOTAL_STORY_LEVEL) {
        ReturnToHouse(played, showInter);
    } else {
        // The rating popup may close long after this call, so the callback holds a Ref and does
        // nothing if the manager is gone by then.
        engine::Ref<GameManager> self = this;
        auto next = [self, showInter] {
            GameManager* gm = self.Get();
            if (!gm) return;
            if (showInter) gm->ShowInterstitial();
            if (gm->hooks.loadNormalLevel)
                gm->hooks.loadNormalLevel(gm->dataCreatePlayer.currentLevel);
        };
        // True for levels 6, 9, 12 and so on until the player has rated. The next level then waits
        // for the popup to close; without a popup hook it must start directly, or the game would
        // stop here.
        bool rate = RatePromptAt(d.currentLevel);
        if (rate && hooks.openRatePopup) {
            hooks.openRatePopup(next);
        } else {
            if (rate) engine::Debug::LogWarning("CompleteLevel: no rating popup; going on");
            next();
        }
    }
    TrackingHelper::countRetry = 0;
}

void GameManager::ReturnToHouse(GameType played, bool showInter) {
    if (showInter) ShowInterstitial();
    if (hooks.destroyLevel) hooks.destroyLevel();
    if (hooks.setMCDefaultPos) hooks.setMCDefaultPos();
    if (hooks.setMCSkin) hooks.setMCSkin("Emotions/Smile");
    if (hooks.setMCAnimation) hooks.setMCAnimation("Happy Dance", false);
    // Capturing this is sound because the delayed call is dropped once its owner is destroyed. The
    // looping idle replaces the dance, which plays once.
    Extensions::StartDelayMethod(this, 0.833f, [this] {
        if (hooks.setMCAnimation) hooks.setMCAnimation("Idle", true);
    });
    HousePosition room =
        hooks.currentHousePosition ? hooks.currentHousePosition() : HousePosition::LivingRoom;
    if (room != HousePosition::Garden && hooks.enableRoomOption) hooks.enableRoomOption(room);
    // Other game types leave currentLevel at 21, so the played type is checked as well; a further
    // story win moves it to 22. The free house thus starts on the win that finishes the story.
    if (played == GameType::Story && dataCreatePlayer.currentLevel == TOTAL_STORY_LEVEL + 1 &&
        hooks.startFreeHouse)
        hooks.startFreeHouse();
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        if (hooks.setCanMCMove) hooks.setCanMCMove(true);
    });
    if (hooks.showHouseHud) hooks.showHouseHud();
}

bool GameManager::CheckRate() {
    // Goes by the number of completed levels, unlike RatePromptAt, which goes by story level.
    // Counts of 0, 5 and 10 all pass.
    if (dataCreatePlayer.isRate || dataCreatePlayer.countLevel % 5 != 0) return false;
    EventDispatcherExtension::PostEvent(this, EventID::ShowRate);
    return true;
}

void GameManager::SaveLastLevel() {
    if (dataCreatePlayer.currentLevel > dataCreatePlayer.lastLevel)
        dataCreatePlayer.lastLevel = dataCreatePlayer.currentLevel;
}

int GameManager::GetRandomLevel() {
    int n = hooks.levelCount ? hooks.levelCount() : 0;
    return RandNumber::Random(1, n);
}

void GameManager::RequestInterstitialAds() {
    // Without a hasInterstitial hook the request is still sent.
    if (hooks.hasInterstitial && hooks.hasInterstitial()) return;
    if (hooks.requestInterstitial) hooks.requestInterstitial();
}

void GameManager::SetCheat() {
    isTest = true;
    if (engine::GameObject* r = reporter.Get()) r->SetActive(true);
}

void GameManager::LoadScene(TypeScene typeScene) {
    std::string name;
    switch (typeScene) {
        case TypeScene::Gameplay:
            name = SCENE_BATTLE;
            break;
        case TypeScene::MainMenu:
            name = SCENE_MAIN_MENU;
            break;
        default:
            // Any other scene type leaves the current scene running.
            return;
    }
    StartCoroutine(LoadSceneRoutine(std::move(name)));
}

void GameManager::OnApplicationPause(bool pause) {
    if (pause) SaveDataCreatePlayer();
}

void GameManager::OnApplicationQuit() {
    if (auto* t = BaseTracking::Events())
        t->EventLevelEnd(TrackingHelper::levelInPlay ? TrackingHelper::levelInPlay
                                                     : dataCreatePlayer.currentLevel,
                         TrackingHelper::countRetry, "quit");
    // The copy is replaced only after a successful save, so a failed write leaves the previous
    // good one in place.
    if (SaveDataCreatePlayer()) engine::PlayerPrefs::KeepCopy();
}
