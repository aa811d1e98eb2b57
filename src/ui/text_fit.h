// A one-line label that shrinks its font until its text fits the label's width. Names come from
// the language tables and run long in some languages ("Британский короткошёрстный"); a label
// sized for English would spill out of its bar. The size the label was made with is the most it
// uses; a shorter text later grows back to it.
#pragma once

#include <string>

#include "platform/game_object.h"
#include "platform/ui.h"

class TextFit : public engine::Component {
public:
    // The smallest size it goes down to; a text that is still too wide overflows at it.
    int minSize = 12;

    // The largest size from `maxSize` down to `minSize` at which `text` lays out on one line no
    // wider than `width` canvas units (`minSize` when none does).
    static int FittingSize(const engine::Text& text, float width, int maxSize, int minSize);
    // Fits the label now (it also refits on its own whenever its text or the language changes).
    void Refit();

    void Awake() override;
    // A label shown again may have got its text while hidden.
    void OnEnable() override;
    void LateUpdate() override;

private:
    int designSize_ = 0;
    std::string fittedText_;
    std::string fittedLanguage_;
    float fittedWidth_ = -1;
};
