#include "core/scene_load_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/game_manager.h"
#include "data/locale.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "data/player_data_prefabs.h"
#include "data/time_in_game.h"
#include "data/utility_game_clock.h"
#include "platform/application.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "services/advertisement_manager.h"
#include "services/base_tracking.h"
#include "services/remote_config_handler.h"
#include "ui/save_notice.h"

WH_REGISTER_COMPONENT(SceneLoadData, f) {
    f.Field("minLoadTime", &SceneLoadData::minLoadTime);
}

WH_REGISTER_COMPONENT(LoadingBar, f) {
    f.Field("loader", &LoadingBar::loader);
    f.Field("fill", &LoadingBar::fill);
    f.Field("knob", &LoadingBar::knob);
}

using PDP = PlayerDataPrefabs;

// The table is static, so the returned span stays valid. Each row pairs an old preference key with
// the setter that takes over its value.
std::span<const SceneLoadData::OldDecorKey> SceneLoadData::OldDecorKeys() {
    static constexpr std::array<OldDecorKey, 19> kTable{{
        {"GARDEN_SWING", &PDP::BUY_GARDEN_SWING},
        {"GARDEN_SWIMMINGPOOL", &PDP::BUY_GARDEN_SWIMMINGPOOL},
        {"GARDEN_LAMP", &PDP::BUY_GARDEN_LAMP},
        {"GARDEN_POT", &PDP::BUY_GARDEN_POT},
        {"LIVINGROOM_TV", &PDP::BUY_LIVINGROOM_TV},
        {"LIVINGROOM_SOFA", &PDP::BUY_LIVINGROOM_SOFA},
        {"LIVINGROOM_TABLE", &PDP::BUY_LIVINGROOM_TABLE},
        {"LIVINGROOM_CABINET", &PDP::BUY_LIVINGROOM_CABINET},
        {"LIVINGROOM_CARPET", &PDP::BUY_LIVINGROOM_CARPET},
        {"LIVINGROOM_AQUARIUM", &PDP::BUY_LIVINGROOM_AQUARIUM},
        {"LIVINGROOM_CATFOOD", &PDP::BUY_LIVINGROOM_CATFOOD},
        {"LIVINGROOM_CATSIT", &PDP::BUY_LIVINGROOM_CATSIT},
        {"LIVINGROOM_POT", &PDP::BUY_LIVINGROOM_POT},
        {"LIVINGROOM_WALL", &PDP::BUY_LIVINGROOM_WALL},
        {"LIVINGROOM_FLOOR", &PDP::BUY_LIVINGROOM_FLOOR},
        {"BEDROOM_BED", &PDP::BUY_BEDROOM_BED},
        {"BEDROOM_TABLE", &PDP::BUY_BEDROOM_TABLE},
        {"BEDROOM_CURTAIN", &PDP::BUY_BEDROOM_CURTAIN},
        {"BEDROOM_CABINET", &PDP::BUY_BEDROOM_CABINET},
    }};
    return kTable;
}

void SceneLoadData::Awake() {
    // Taken before any other work, so the loading time saved at the end covers the whole sequence.
    startTime = engine::World::Current().clock().LocalNow();
    SetupLanguage();
    StartCoroutine(LoadResource());
}

void SceneLoadData::OnDestroy() {}

void SceneLoadData::SetupLanguage() {
    Localization& localization = Localization::Current();
    if (GameManager* gm = GameManager::Instance())
        gm->localization = &localization;
    else
        engine::Debug::LogError("SceneLoadData: no GameManager for the language");

    std::string stored = engine::PlayerPrefs::GetString(LANGUAGE_SETTING);
    std::optional<SystemLanguage> language;
    if (!stored.empty()) {
        language = ParseSystemLanguage(stored);
        // A damaged setting must not keep the game from starting: the device language it is.
        if (!language)
            engine::Debug::LogWarning("SceneLoadData: \"" + stored +
                                      "\" is not a language; using the device's");
    }
    if (!language) {
        language = ParseSystemLanguage(engine::Application::systemLanguage())
                       .value_or(SystemLanguage::Unknown);
    }
    localization.SetLocalCultureInfo(Kelvo::Localization::LocalizeProvider::CultureWithTable(
        Locale::GetCultureInfoByLanguage(*language), LocalizationKeys::CATEGORY));
    // CJK texts that name no language of their own take the game language's glyphs.
    engine::FontLibrary::Get().SetDefaultLanguage(localization.cultureInfo().Name());
}

engine::Routine SceneLoadData::LoadResource() {
    process = 0;
    // The notice of a save that cannot be written or read, from the first frame on.
    SaveNotice::Instance();
    // A save that cannot be read is never played over by a new player: the notice says so,
    // and the start waits here until the save reads (the notice retries).
    if (engine::PlayerPrefs::Store().trouble() == engine::PrefStore::Trouble::Unreadable) {
        engine::Debug::LogError("SceneLoadData: the save cannot be read; waiting until it can");
        while (engine::PlayerPrefs::Store().trouble() == engine::PrefStore::Trouble::Unreadable)
            co_await engine::WaitForSeconds{LOAD_STEP};
        SetupLanguage();  // the stored choice of language reads now
    }
    GameManager* gm = GameManager::Instance();
    if (gm)
        gm->Init();
    else
        engine::Debug::LogError("SceneLoadData: no GameManager; the player record is not loaded");

    // Once per run: a reload of this scene (a new language) finds analytics already started.
    if (BaseTracking* tracking = BaseTracking::Instance(); tracking && !BaseTracking::Events())
        tracking->Init();

    if (gm) {
        gm->LoadPlayerCreated();
        // The game manager's first frame hands the segment to the remote configuration.
        RemoteConfigHandler::AttachTo(*gm);
    }

    // The game-facing ad layer attaches itself to the game manager when it is made.
    if (!AdsManager::Instance()) engine::Debug::LogError("SceneLoadData: no AdsManager");
    if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
        ads->Init();
        ads->LoadAds();
    } else {
        engine::Debug::LogError("SceneLoadData: no AdvertisementManager; no ads this run");
    }

    // The game manager's first frame draws the test segment.
    co_await engine::NextFrame{};

    gm = GameManager::Instance();
    if (gm) {
        DataCreatePlayer& record = gm->dataCreatePlayer;
        if (record.createdTimestamp <= 0) {
            double now = engine::World::Current().clock().UtcNow().ToUnixSeconds();
            record.SetCreatedTimestamp(int64_t(std::floor(now)));
            if (AnalyticsTrackingBase* events = BaseTracking::Events())
                events->SetProperty_TestSegment(record.testSegment);
            // Kept at once: a stamp lost to a crash would be made (and reported) again.
            gm->SaveDataCreatePlayer();
        } else if (AnalyticsTrackingBase* events = BaseTracking::Events()) {
            // The segment again at every later start: the record is saved at once while the
            // property waits for the analytics store, so an app killed in between would
            // otherwise never report which segment the install plays.
            events->SetProperty_TestSegment(record.testSegment);
        }
    }

    if (engine::PlayerPrefs::GetString(CURRENT_VERSION).empty()) {
        ConvertOldData();
        engine::PlayerPrefs::SetString(CURRENT_VERSION, engine::Application::version());
    }

    CheckNewDay();
    StartCoroutine(DoLoadTargetLevelAsync(std::string(GameManager::SCENE_BATTLE)));
}

// Old keys are deleted only after all values are handed over, so an interruption in the first loop
// loses none of them. A second pass then sets the same values again.
void SceneLoadData::ConvertOldData() {
    std::vector<std::string_view> converted;
    for (const OldDecorKey& entry : OldDecorKeys()) {
        int value = engine::PlayerPrefs::GetInt(entry.oldKey, 0);
        // A missing key also reads as 0, so missing and zero entries are both left alone.
        if (value == 0) continue;
        converted.push_back(entry.oldKey);
        entry.setter(value);
    }
    for (std::string_view key : converted) engine::PlayerPrefs::DeleteKey(key);
}

// The result is negative once that midnight has passed. With an offset of 25200 (seven hours), a
// login on Monday at 20:00 UTC is Tuesday 03:00 local; the next local midnight is Tuesday 17:00
// UTC, so at the moment of login 75600 seconds remain.
double SceneLoadData::SecondsToNextDay(engine::DateTime lastLoginUtc, engine::DateTime nowUtc,
                                       int64_t utcOffsetSeconds) {
    // Days turn at the player's local midnight; the stored times stay in UTC.
    engine::DateTime lastLocal = lastLoginUtc.AddSeconds(double(utcOffsetSeconds));
    engine::DateTime nextLocal = lastLocal.Date().AddSeconds(24.0 * 60 * 60);
    engine::DateTime nextUtc = nextLocal.AddSeconds(-double(utcOffsetSeconds));
    return nextUtc.SecondsSince(nowUtc);
}

void SceneLoadData::CheckNewDayNow() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::World::AddNewRunHook([] { newDayCheck = {}; });  // a new run checks afresh
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Debug::LogError("SceneLoadData: no GameManager for the new-day check");
        return;
    }
    DataCreatePlayer& record = gm->dataCreatePlayer;
    engine::DateTime now = UtilityGame::CurrentTimeServerNowTimeZoneZero();
    if (!record.lastTimeLogin || record.lastTimeLogin->Year == 9999)
        record.lastTimeLogin = TimeInGame(now);

    int64_t offset = engine::World::Current().clock().UtcOffsetSeconds();
    double remaining = SecondsToNextDay(record.lastTimeLogin->DateTime(), now, offset);
    if (remaining < 0) {
        record.lastTimeLogin = TimeInGame(now);
        remaining = SecondsToNextDay(record.lastTimeLogin->DateTime(), now, offset);
        gm->SaveDataCreatePlayer();
    }

    newDayCheck.Dispose();
    newDayCheck = engine::Reactive::Timer(remaining, [] { CheckNewDayNow(); }, gm);
}

engine::Routine SceneLoadData::DoLoadTargetLevelAsync(std::string sceneName) {
    load_ = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!load_) {
        engine::Debug::LogError("SceneLoadData: cannot load " + sceneName);
        co_return;
    }
    load_->allowSceneActivation = false;
    loadStartedAt_ = engine::Time::time();
    // The held second reads what the house's first frame would otherwise read then: the
    // segment's level table and every chapter's template (kept with the segment for the run).
    if (GameManager* gm = GameManager::Instance(); gm && gm->segment)
        gm->segment->GetLevelPrefabConfig();
    // The wait comes before the count, so the scene is held back the whole minLoadTime.
    float elapsed = 0;
    while (elapsed < minLoadTime) {
        co_await engine::WaitForSeconds{LOAD_STEP};
        elapsed += LOAD_STEP;
    }
    double seconds = engine::World::Current().clock().LocalNow().SecondsSince(startTime);
    engine::PlayerPrefs::SetInt(QM_LOADING_TIME, int(seconds));
    load_->allowSceneActivation = true;
}

// The slower of the two measures decides, so the bar does not fill while the scene is still held
// back. One second into a minimum of 4, a load that already stands at 0.9 gives 0.25.
float SceneLoadData::LoadProgress() const {
    if (!load_) return 0;
    if (load_->isDone()) return 1;
    float held = 1;
    // With no minimum time the held part stays 1, which avoids a division by zero and leaves the
    // load alone to decide.
    if (minLoadTime > 0)
        held = float((engine::Time::time() - loadStartedAt_) / double(minLoadTime));
    float loaded = load_->progress() / 0.9f;  // a held-back load stops at 0.9
    return std::clamp(std::min(held, loaded), 0.0f, 1.0f);
}

// The fill spans the parent from its left edge to the shown fraction. The knob has both anchors at
// that same fraction, so it moves without stretching. A loader that is gone shows 0.
void LoadingBar::Refresh() {
    SceneLoadData* l = loader.Get();
    shown_ = l ? l->LoadProgress() : 0;
    if (engine::RectTransform* f = fill.Get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = shown_;
    }
    if (engine::RectTransform* k = knob.Get()) k->anchorMin.x = k->anchorMax.x = shown_;
}
