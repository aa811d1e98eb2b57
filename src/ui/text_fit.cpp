/*
 * Keeps a label's font as large as its width allows. Awake records the designed size, and Refit
 * searches down from it rather than from the current size, which is why a shorter text can grow
 * back. LateUpdate compares text, default language and width with those of the last fit, so the
 * layout search runs only after a change.
 */
#include "ui/text_fit.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/prefab_fields.h"
#include "platform/text.h"

namespace {

// The label's width in canvas units, or a negative value when its rect stretches with its parent
// (the parent's size is not known here).
float LabelWidth(const engine::Component& label) {
    auto* rect = label.GetComponent<engine::RectTransform>();
    if (!rect || rect->anchorMin.x != rect->anchorMax.x) return -1;
    return rect->sizeDelta.x;
}

}  // namespace

int TextFit::FittingSize(const engine::Text& text, float width, int maxSize, int minSize) {
    minSize = std::max(1, std::min(minSize, maxSize));
    engine::TextStyle style;
    style.fontStyle = engine::FontStyle(text.fontStyle);
    style.language = text.language;
    // With sizes 20 to 12 this measures 20 down to 13; 12 is returned unmeasured, as nothing
    // smaller is allowed.
    for (int size = maxSize; size > minSize; --size) {
        style.pixelSize = size;
        if (float(engine::LayoutText(text.text, style).width) <= width) return size;
    }
    return minSize;
}

void TextFit::Awake() {
    if (auto* text = GetComponent<engine::Text>()) designSize_ = text->fontSize;
    Refit();
}

void TextFit::OnEnable() {
    Refit();
}

void TextFit::LateUpdate() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    if (text->text == fittedText_ &&
        engine::FontLibrary::Get().defaultLanguage() == fittedLanguage_ &&
        LabelWidth(*this) == fittedWidth_)
        return;
    Refit();
}

void TextFit::Refit() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    // Recorded before the early return, so an empty or stretching label does not come back here
    // every frame.
    fittedText_ = text->text;
    fittedLanguage_ = engine::FontLibrary::Get().defaultLanguage();
    fittedWidth_ = LabelWidth(*this);
    if (fittedWidth_ <= 0 || designSize_ <= 0 || text->text.empty()) return;
    text->fontSize = FittingSize(*text, fittedWidth_, designSize_, minSize);
}

WH_REGISTER_COMPONENT(TextFit, f) {
    f.Field("minSize", &TextFit::minSize);
}
