/*
 * Runs the settings window, its volume sliders and the button that opens it. Awake builds the
 * language buttons and connects the sliders, whose changes go straight to SoundManager and to the
 * percent labels. Showing the window reads the volumes back and stops time; hiding it gives the
 * time scale back, so OnEnable and OnDisable work as a pair around pausedTimeScale_.
 */
#include "ui/settings_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "data/locale.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/prefab_fields.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "services/sound_manager.h"
#include "ui/ui_button_language.h"

WH_REGISTER_COMPONENT(VolumeSlider, f) {
    f.Field("fill", &VolumeSlider::fill);
    f.Field("handle", &VolumeSlider::handle);
    f.Field("value", &VolumeSlider::value);
}

WH_REGISTER_COMPONENT(SettingsWindow, f) {
    f.Field("languageButtonPrefab", &SettingsWindow::languageButtonPrefab);
    f.Field("languageGrid", &SettingsWindow::languageGrid);
    f.Field("columns", &SettingsWindow::columns);
    f.Field("cellSize", &SettingsWindow::cellSize);
    f.Field("spacing", &SettingsWindow::spacing);
    f.Field("musicSlider", &SettingsWindow::musicSlider);
    f.Field("soundSlider", &SettingsWindow::soundSlider);
    f.Field("musicValue", &SettingsWindow::musicValue);
    f.Field("soundValue", &SettingsWindow::soundValue);
    f.Field("closeButton", &SettingsWindow::closeButton);
}

WH_REGISTER_COMPONENT(SettingsButton, f) {
    f.Field("button", &SettingsButton::button);
}

namespace {

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundName::SoundButton);
}

// Rounds to the nearest whole percent instead of cutting off: 0.756 shows as "76%".
std::string Percent(float v) {
    return std::to_string(int(std::lround(v * 100))) + "%";
}

}  // namespace

// ---- VolumeSlider ----

void VolumeSlider::SetValue(float v) {
    // The comparison uses the value after clamping, so dragging past the end stays silent: at 1, a
    // request for 1.3 clamps to 1 and no listener is called.
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

void VolumeSlider::SetValueWithoutNotify(float v) {
    // NaN would pass through std::clamp unchanged, so a non-finite input is turned into 0 first;
    // this means infinity also gives 0, not 1.
    value = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    Refresh();
}

float VolumeSlider::ValueAt(engine::Vector2 screen) const {
    auto* canvas = GetComponentInParent<engine::Canvas>();
    engine::UiFrame frame;
    // Without a usable frame the current value is returned, which SetValue then sees as no change;
    // the width test also prevents a division by zero.
    if (!canvas || !canvas->FrameOf(transform(), frame) || frame.rect.width <= 0) return value;
    // The point goes from screen to canvas to the slider's own space. With a rect starting at x =
    // -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75.
    engine::Vector2 local = frame.toCanvas.Inverse().Apply(canvas->ScreenToCanvas(screen));
    return std::clamp((local.x - frame.rect.x) / frame.rect.width, 0.0f, 1.0f);
}

void VolumeSlider::Refresh() {
    if (engine::RectTransform* f = fill.Get()) {
        // The value is stored in the anchors, as a share of the parent's width, so fill and handle
        // stay right when the slider is resized.
        f->anchorMin.x = 0;
        f->anchorMax.x = value;
    }
    if (engine::RectTransform* h = handle.Get()) h->anchorMin.x = h->anchorMax.x = value;
}

// ---- SettingsWindow ----

void SettingsWindow::Awake() {
    BuildLanguageButtons();
    engine::Ref<SettingsWindow> self = this;
    if (VolumeSlider* music = musicSlider.Get())
        music->onValueChanged.AddListener([self](float v) {
            if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicVolume(v);
            if (SettingsWindow* w = self.Get(); w && w->musicValue)
                w->musicValue->SetText(Percent(v));
        });
    if (VolumeSlider* effects = soundSlider.Get())
        effects->onValueChanged.AddListener([self](float v) {
            if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundFxVolume(v);
            if (SettingsWindow* w = self.Get(); w && w->soundValue)
                w->soundValue->SetText(Percent(v));
        });
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (SettingsWindow* w = self.Get()) w->Close();
        });
}

void SettingsWindow::BuildLanguageButtons() {
    if (!languageGrid) {
        engine::Debug::LogError("SettingsWindow: no languageGrid for the language buttons");
        return;
    }
    auto prefab = languageButtonPrefab.Load();
    if (!prefab) {
        engine::Debug::LogError("SettingsWindow: no language button " + languageButtonPrefab.path);
        return;
    }
    GameManager* gm = GameManager::Instance();
    // The manager's list is used only when it has entries; otherwise the buttons come from
    // GameLanguages().
    const std::vector<Language>& languages =
        gm && !gm->systemLanguages.empty() ? gm->systemLanguages : GameLanguages();
    // At least one column, since cols divides the index below.
    int cols = std::max(1, columns);
    for (size_t i = 0; i < languages.size(); ++i) {
        const Language& language = languages[i];
        engine::GameObject* copy = engine::Instantiate(*prefab, languageGrid->transform());
        if (!copy) continue;
        copy->name = "Language_" + language.prefix;
        int row = int(i) / cols, col = int(i) % cols;
        if (auto* rt = copy->GetComponent<engine::RectTransform>()) {
            // Cells hang from the top centre of the grid and each row is centred on it. With 3
            // columns, cells of 190 x 74 and spacing 14, the columns sit at x = -204, 0 and 204,
            // and the second row at y = -88.
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->pivot = {0.5f, 1};
            rt->sizeDelta = cellSize;
            rt->anchoredPosition = {(col - (cols - 1) * 0.5f) * (cellSize.x + spacing.x),
                                    -row * (cellSize.y + spacing.y)};
        }
        auto* button = copy->GetComponent<UIButtonLanguage>();
        if (!button) {
            engine::Debug::LogError("SettingsWindow: " + languageButtonPrefab.path +
                                    " has no UIButtonLanguage");
            // The useless copy is removed, but its cell stays empty because positions follow the
            // language index.
            engine::Destroy(copy);
            continue;
        }
        // Each label draws its own script's glyphs (the CJK names differ by variant).
        if (engine::Text* label = button->textLabel.Get()) label->language = language.prefix;
        button->Init(language.name, language.systemLanguage);
        languageButtons_.push_back(button);
    }
}

void SettingsWindow::OnEnable() {
    ShowVolumes();
    for (auto& b : languageButtons_)
        if (UIButtonLanguage* button = b.Get()) button->SetStateButton();
    // Taken only while nothing is held: a second OnEnable would otherwise save the 0 set here as
    // the scale to give back.
    if (pausedTimeScale_ < 0) {
        pausedTimeScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
}

void SettingsWindow::OnDisable() {
    // Also on the way out with the scene (a language change restarts from "Home"): the game
    // must not be left standing still.
    if (pausedTimeScale_ >= 0) {
        // A saved scale of 0 comes back as 1. Setting the field to -1 marks it as released, so
        // another OnDisable changes nothing.
        engine::Time::SetTimeScale(pausedTimeScale_ > 0 ? pausedTimeScale_ : 1);
        pausedTimeScale_ = -1;
    }
}

// Sets the sliders without notifying, so that showing the volumes does not write them back to
// SoundManager; the labels therefore have to be set here too. Without a SoundManager both show
// 100%.
void SettingsWindow::ShowVolumes() {
    SoundManager* sound = SoundManager::Instance();
    float music = sound ? sound->GetMusicVolume() : 1;
    float effects = sound ? sound->GetSoundFxVolume() : 1;
    if (VolumeSlider* s = musicSlider.Get()) s->SetValueWithoutNotify(music);
    if (VolumeSlider* s = soundSlider.Get()) s->SetValueWithoutNotify(effects);
    if (engine::Text* t = musicValue.Get()) t->SetText(Percent(music));
    if (engine::Text* t = soundValue.Get()) t->SetText(Percent(effects));
}

// Does not touch the time scale; that is left to OnDisable, which also covers the ways out that
// skip this method.
void SettingsWindow::Close() {
    PlayButtonSound();
    // The volumes were written as they moved; keep them on disk now.
    engine::PlayerPrefs::Save();
    Hide();
}

// ---- SettingsButton ----

void SettingsButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    engine::Ref<SettingsButton> self = this;
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            if (SettingsButton* s = self.Get()) s->OpenSettings();
        });
    else
        engine::Debug::LogError("SettingsButton: no button");
}

void SettingsButton::OpenSettings() {
    PlayButtonSound();
    engine::UIFrame* f = frame();
    if (!f) f = engine::UIFrame::ForActiveScene();
    f->ShowPanel(SETTINGS_WINDOW);
}
