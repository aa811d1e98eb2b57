// A language-choice button of the settings menu: shows whether its language is the current
// one, and on a click switches to it, stores the choice ("LanguageSetting") and reloads the
// main-menu scene so every text localises again.
#pragma once

#include <string>
#include <string_view>

#include "data/locale.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIButtonLanguage : public engine::Component {
public:
    static constexpr const char* LANGUAGE_SETTING = "LanguageSetting";

    engine::SpriteRef nonSelect;  // the button's look when its language is not the current one
    engine::SpriteRef select;     // ... and when it is
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> textLabel;
    SystemLanguage systemLanguage = SystemLanguage::English;

    // Sets the label and the language, then the look.
    void Init(std::string nameLanguage, SystemLanguage language);
    // `select` when the current culture is this button's language, else `nonSelect`; the label.
    void SetStateButton();
    // Switches to this language, stores it and reloads "Home". Also the click of a Button on
    // the same object.
    void Click();

    void Awake() override;
    void OnEnable() override { SetStateButton(); }

    const std::string& nameLanguage() const { return _nameLanguage; }

private:
    std::string _nameLanguage;
};
