// The question's text widget: it understands the one piece of markup the question uses,
// "<color=#RRGGBBAA>...</color>", so that hidden words keep their room in the line. The two
// question texts (the sentence with a gap, the middle word alone) then line up letter for letter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

class QuestionText : public engine::Text {
public:
    struct Span {
        size_t begin = 0, end = 0;  // bytes of the plain text
        engine::Color color;
    };
    // The text without markup, and the coloured stretches of it.
    static std::string Parse(const std::string& marked, std::vector<Span>* spans);

    void Draw(engine::RenderContext& context, const engine::UiQuad& quad) override;

private:
    std::string cachedKey_;
    uint64_t cachedGeneration_ = 0;
    std::shared_ptr<engine::Texture> texture_;
};
