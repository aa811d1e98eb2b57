/*
 * Runs a language button from prefab field to scene reload. The codec turns the prefab's value
 * into a SystemLanguage, Init or OnEnable draws the button against the current culture, and Click
 * changes the culture, saves the choice and loads the main menu. The other buttons are not told of
 * a click; the reload takes care of them.
 */
#include "ui/ui_button_language.h"

#include "core/game_manager.h"
#include "data/localization.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/prefs.h"
#include "platform/sprite_fields.h"
#include "platform/ui.h"

namespace engine {
// A language in a prefab is its stored name ("Vietnamese") or its number.
template <>
struct FieldCodec<SystemLanguage, void> {
    static bool Read(const nlohmann::json& j, SystemLanguage& out, BindContext& ctx) {
        if (j.is_string()) {
            auto language = ParseSystemLanguage(j.get<std::string>());
            if (!language) return ctx.Fail("not a language name: " + j.get<std::string>());
            out = *language;
            return true;
        }
        if (j.is_number_integer()) {
            int v = j.get<int>();
            // The cast accepts any integer, so a number counts as a language only if it has a
            // name.
            if (SystemLanguageName(SystemLanguage(v)).empty())
                return ctx.Fail("not a language number: " + std::to_string(v));
            out = SystemLanguage(v);
            return true;
        }
        return ctx.Fail("expected a language name");
    }
};
}  // namespace engine

WH_REGISTER_COMPONENT(UIButtonLanguage, f) {
    f.Field("nonSelect", &UIButtonLanguage::nonSelect);
    f.Field("select", &UIButtonLanguage::select);
    f.Field("buttonImage", &UIButtonLanguage::buttonImage);
    f.Field("textLabel", &UIButtonLanguage::textLabel);
    f.Field("systemLanguage", &UIButtonLanguage::systemLanguage);
}

void UIButtonLanguage::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<UIButtonLanguage> self = this;
        button->onClick.AddListener([self] {
            if (UIButtonLanguage* b = self.Get()) b->Click();
        });
    }
}

void UIButtonLanguage::Init(std::string nameLanguage, SystemLanguage language) {
    // The name is kept because SetStateButton writes it to the label again whenever the button is
    // enabled; both fields must be set before that call.
    _nameLanguage = std::move(nameLanguage);
    systemLanguage = language;
    SetStateButton();
}

void UIButtonLanguage::SetStateButton() {
    // Cultures are compared, not enum values, so two languages that map to one culture would both
    // look current.
    bool current =
        Localization::Current().cultureInfo() == Locale::GetCultureInfoByLanguage(systemLanguage);
    if (engine::Image* image = buttonImage.Get()) image->sprite = current ? select : nonSelect;
    if (engine::Text* label = textLabel.Get()) label->SetText(_nameLanguage);
}

void UIButtonLanguage::Click() {
    Localization::Current().SetLocalCultureInfo(Locale::GetCultureInfoByLanguage(systemLanguage));
    // Stored by name, the same form the prefab field accepts, and saved before the scene load
    // begins.
    engine::PlayerPrefs::SetString(LANGUAGE_SETTING, SystemLanguageName(systemLanguage));
    engine::PlayerPrefs::Save();
    // Without a manager the switch and the stored choice still stand; only the reload is left out.
    if (GameManager* manager = GameManager::Instance())
        manager->LoadScene(TypeScene::MainMenu);
    else
        engine::Debug::LogError("UIButtonLanguage: no GameManager to reload the main menu");
}
