// Puts a localized text into the text widget on the same object: on its first frame and each
// time it is enabled again. A widget authored with the key as its text needs no Key setting.
// A missing text shows its marker, "#" + category + "_" + key, so it is seen on screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/object.h"

namespace engine {
class Text;
}

enum class TextCaseComponent { None = 0, UpperCase = 1, LowerCase = 2, CamelCase = 3 };

class LocalizeHelper : public engine::Component {
public:
    TextCaseComponent caseSelect = TextCaseComponent::None;
    std::string Key;
    std::string Category = "localize";

    void Start() override;
    void OnEnable() override;

    // Looks the key up and writes it (Value). Does nothing without a key.
    void Localize();
    // Writes a text through the case rule; an empty one writes the missing-text marker.
    void SetValue(std::string_view value);

    // "#localize_play" for category "localize" and key "play".
    static std::string MissingMarker(std::string_view category, std::string_view key);
    // The text as the case rule writes it; false for CamelCase, which writes nothing.
    static bool ApplyCase(TextCaseComponent caseSelect, std::string_view value, std::string& out);

private:
    engine::Ref<engine::Text> _textComponent;
    bool _mStarted = false;
};

// Upper and lower case of UTF-8 text for the scripts the game ships in (Latin with its accents
// and Vietnamese letters, Greek, Cyrillic); other characters are left as they are.
std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);
