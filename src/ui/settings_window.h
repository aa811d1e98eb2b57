// The settings window of the play scene: the music and sound-effect volumes ("VolumeMusic",
// "VolumeSoundFx", through SoundManager) and one language button per game language. Choosing a
// language switches to it and restarts the game from "Home" (UIButtonLanguage). The game stands
// still while the window is open.
//
// It is a panel of the screen framework ("Prefabs/Screens/SettingsWindow"), opened by the small
// settings-button panel ("Prefabs/Screens/SettingsButton") that the play scene shows.
#pragma once

#include <string_view>
#include <vector>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/screen_framework.h"
#include "platform/ui.h"

class UIButtonLanguage;

// A horizontal slider from 0 to 1: a tap or a drag on it sets the value at the finger.
class VolumeSlider : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler {
public:
    engine::Ref<engine::RectTransform> fill;    // stretched from the left to the value
    engine::Ref<engine::RectTransform> handle;  // rides on the value
    float value = 1;
    engine::UiEvent<float> onValueChanged;

    // Clamped to 0..1; listeners hear of a change only.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value under a screen point (pixels, origin bottom-left), clamped to 0..1.
    float ValueAt(engine::Vector2 screen) const;

    void OnPointerDown(const engine::PointerEventData& e) override {
        SetValue(ValueAt(e.position));
    }
    void OnBeginDrag(const engine::PointerEventData& e) override { SetValue(ValueAt(e.position)); }
    void OnDrag(const engine::PointerEventData& e) override { SetValue(ValueAt(e.position)); }
    void Start() override { Refresh(); }

private:
    void Refresh();
};

class SettingsWindow : public engine::UIPanel {
public:
    // One button is built from this prefab per game language, laid out in a grid in
    // `languageGrid`.
    engine::PrefabRef languageButtonPrefab{"Prefabs/Screens/LanguageButton"};
    engine::Ref<engine::RectTransform> languageGrid;
    int columns = 3;
    engine::Vector2 cellSize{190, 74};
    engine::Vector2 spacing{14, 14};

    engine::Ref<VolumeSlider> musicSlider;
    engine::Ref<VolumeSlider> soundSlider;
    engine::Ref<engine::Text> musicValue;  // "80%"
    engine::Ref<engine::Text> soundValue;
    engine::Ref<engine::Button> closeButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Close();
    const std::vector<engine::Ref<UIButtonLanguage>>& languageButtons() const {
        return languageButtons_;
    }

private:
    void BuildLanguageButtons();
    void ShowVolumes();
    std::vector<engine::Ref<UIButtonLanguage>> languageButtons_;
    float pausedTimeScale_ = -1;  // the time scale to give back; -1 while not holding it
};

// The small button panel that opens the settings window.
class SettingsButton : public engine::UIPanel {
public:
    static constexpr std::string_view SETTINGS_WINDOW = "Prefabs/Screens/SettingsWindow";

    engine::Ref<engine::Button> button;  // the Button on this object when unset

    void Awake() override;
    // Shows the settings window through this panel's frame (the scene's frame without one).
    void OpenSettings();
};
