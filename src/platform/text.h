// Text layout and rasterising over SDL_ttf: UTF-8 text is cut into runs, each drawn from the
// first face of the font chain that has its characters, wrapped at a width and aligned.
// Characters that no face has are left out (never drawn as boxes) and counted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"

struct SDL_Surface;

namespace engine {

// Where text sits in its box, as in the usual engines' text widgets.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    int pixelSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    std::string language;  // picks the CJK variant; "" for the library's default
    TextAnchor alignment = TextAnchor::UpperLeft;
    int maxWidth = 0;  // pixels; 0 keeps each line whole
    float lineSpacing = 1;
};

struct TextRun {
    const FontFace* face = nullptr;
    std::string utf8;
    int x = 0;  // from the line's left edge
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int x = 0, y = 0;  // top-left inside the block, after alignment
    int width = 0, ascent = 0, descent = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0, height = 0;
    int missingGlyphs = 0;  // characters no face has
};

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

TextLayout LayoutText(std::string_view utf8, const TextStyle& style,
                      FontLibrary& fonts = FontLibrary::Get());
// White glyphs on a transparent ARGB surface the size of the layout; tint it when drawing.
// nullptr for an empty layout. The caller frees the surface.
SDL_Surface* RenderTextSurface(const TextLayout& layout, const TextStyle& style,
                               FontLibrary& fonts = FontLibrary::Get());

}  // namespace engine
