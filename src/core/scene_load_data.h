// The loading object of the first scene ("Home"): it sets the language, starts the game manager
// and the services in their fixed order, stamps a new player's first start, converts the décor
// keys of older versions once, checks for a new day (and re-checks at the coming midnight), and
// loads the play scene in the background, holding it back for at least `minLoadTime`. How long
// the start took is kept under "QM_Loading_Time" for the play scene to report.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/screen_framework_timer.h"

namespace engine {
class RectTransform;
}

class SceneLoadData : public engine::Component {
public:
    static constexpr const char* CURRENT_VERSION = "CURRENT_VERSION";
    static constexpr const char* QM_LOADING_TIME = "QM_Loading_Time";
    static constexpr const char* LANGUAGE_SETTING = "LanguageSetting";
    // One step of the background load's wait.
    static constexpr float LOAD_STEP = 0.25f;

    // A décor key of older versions and the setter that takes its value over.
    struct OldDecorKey {
        std::string_view oldKey;
        void (*setter)(int variant);
    };
    // The conversion table, in the order the keys are taken over.
    static std::span<const OldDecorKey> OldDecorKeys();

    float minLoadTime = 1.0f;        // seconds before the play scene may become active
    // The pending new-day timer. It belongs to the game manager, not to this scene: the check
    // at the coming midnight must still happen long after the loading screen has gone.
    static inline engine::Disposable newDayCheck;
    float process = 0;               // set to 0 when loading starts
    engine::DateTime startTime;      // local time at wake-up

    void Awake() override;
    void OnDestroy() override;

    // The language from "LanguageSetting", or the device's when none is stored.
    void SetupLanguage();
    // The start-up routine: services in order, a frame's wait, then the first-run steps.
    engine::Routine LoadResource();
    // Takes the old per-slot décor keys over into the new ones and deletes them.
    void ConvertOldData();
    // Starts a new login day once local midnight has passed since the last one, and arms the
    // check again for the coming midnight.
    void CheckNewDay() { CheckNewDayNow(); }
    // The same check, from anywhere: the time manager runs it again when the network time
    // comes, which is usually after the loading scene's own check.
    static void CheckNewDayNow();
    // Loads `sceneName` with activation held back until `minLoadTime` has passed.
    engine::Routine DoLoadTargetLevelAsync(std::string sceneName);

    // How far the start is, 0 to 1, for the loading bar: the held-back time and the load itself.
    float LoadProgress() const;
    // Seconds from the last new-day check's login time to the next local midnight, from `nowUtc`.
    static double SecondsToNextDay(engine::DateTime lastLoginUtc, engine::DateTime nowUtc,
                                   int64_t utcOffsetSeconds);

private:
    std::shared_ptr<engine::AsyncOperation> load_;
    double loadStartedAt_ = -1;  // game time the background load began
};

// The loading screen's bar: its fill (anchored at the left of the track) grows with the
// loader's progress, and the optional knob rides on the fill's end.
class LoadingBar : public engine::Component {
public:
    engine::Ref<SceneLoadData> loader;
    engine::Ref<engine::RectTransform> fill;
    engine::Ref<engine::RectTransform> knob;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
    float shown() const { return shown_; }

private:
    float shown_ = 0;
};
