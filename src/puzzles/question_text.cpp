/*
 * Draws a question whose tagged stretches can be faded or hidden without moving the letters around
 * them. Parse splits the marked text into plain text and byte spans, the plain text is laid out
 * and rendered as a whole, and then the pixels under each span have their alpha scaled. Since
 * layout sees every letter, two texts with the same words but different tags break and align
 * alike. The result is kept as a texture and rebuilt only when the cache key or the render
 * generation changes.
 */
#include "puzzles/question_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/math.h"
#include "platform/prefab_fields.h"
#include "platform/render.h"
#include "platform/text.h"
#include "platform/world.h"

namespace {
// Gives -1 for a character that is not a hex digit, which ParseColor uses to reject the whole tag.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes RRGGBB or RRGGBBAA; with six digits alpha keeps its preset 1. Each pair becomes hi * 16 +
// lo over 255, so "80" gives 128 / 255, about 0.5. `out` is written only on success.
bool ParseColor(const std::string& hex, engine::Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = Hex(hex[i]), lo = Hex(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    out = engine::Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}
// `plain` without its zero-width spaces, with `spans` moved onto the shortened text.
std::string WithoutZeroWidthSpaces(const std::string& plain,
                                   std::vector<QuestionText::Span>& spans) {
    static const std::string zwsp = "\xE2\x80\x8B";
    std::string seen;
    // One entry longer than the text, because a span may end at plain.size(). For "a", a
    // zero-width space (3 bytes) and "b", the entries are 0,0,0,0,3,3, so a span over "b" moves
    // from 4..5 to 1..2.
    std::vector<size_t> removedBefore(plain.size() + 1, 0);  // bytes dropped before each byte
    size_t removed = 0;
    for (size_t i = 0; i < plain.size();) {
        if (plain.compare(i, zwsp.size(), zwsp) == 0) {
            // All three bytes of the space get the count from before it, so a span edge at its
            // first byte lands where the space was.
            for (size_t k = 0; k < zwsp.size(); ++k) removedBefore[i + k] = removed;
            removed += zwsp.size();
            i += zwsp.size();
            continue;
        }
        removedBefore[i] = removed;
        seen += plain[i++];
    }
    removedBefore[plain.size()] = removed;
    for (QuestionText::Span& span : spans) {
        span.begin -= removedBefore[std::min(span.begin, plain.size())];
        span.end -= removedBefore[std::min(span.end, plain.size())];
    }
    return seen;
}
}  // namespace

// "Why <color=#FFFFFF00>is</color> it" gives "Why is it" and one span 4..6. Tags do not nest: a
// span runs to the first closing tag after its opening one. `spans` may be null when only the text
// is wanted, and new spans are appended to what it holds.
std::string QuestionText::Parse(const std::string& marked, std::vector<Span>* spans) {
    static const std::string open = "<color=#", close = "</color>";
    std::string plain;
    size_t i = 0;
    while (i < marked.size()) {
        size_t at = marked.find(open, i);
        if (at == std::string::npos) break;
        size_t tagEnd = marked.find('>', at);
        size_t closeAt =
            tagEnd == std::string::npos ? std::string::npos : marked.find(close, tagEnd);
        engine::Color color;
        if (closeAt == std::string::npos ||
            !ParseColor(marked.substr(at + open.size(), tagEnd - at - open.size()), color)) {
            break;  // not our markup: the rest shows as it is
        }
        plain += marked.substr(i, at - i);
        // The offset is taken after the text before the tag has been added, so it counts bytes of
        // the plain text and not of the marked one.
        Span span{plain.size(), 0, color};
        plain += marked.substr(tagEnd + 1, closeAt - tagEnd - 1);
        span.end = plain.size();
        if (spans) spans->push_back(span);
        i = closeAt + close.size();
    }
    // After a break `i` still stands behind the last complete span, so the malformed tag and the
    // text before it are both kept.
    plain += marked.substr(std::min(i, marked.size()));
    return plain;
}

void QuestionText::Draw(engine::RenderContext& context, const engine::UiQuad& quad) {
    using namespace engine;
    if (text.empty()) return;
    std::vector<Span> spans;
    std::string plain = Parse(text, &spans);
    TextStyle style;
    style.pixelSize = int(std::lround(fontSize * quad.canvasScale));
    style.fontStyle = FontStyle(fontStyle);
    style.language = language;
    style.alignment = TextAnchor(std::clamp(alignment, 0, 8));
    // Zero stands for no wrapping, so a wrapped text in a very narrow rect gets at least 1.
    style.maxWidth = wrap ? std::max(1, int(std::lround(quad.unscaled.x))) : 0;
    style.lineSpacing = lineSpacing;
    if (style.pixelSize < 1) return;
    // The marked text goes into the key, not the plain one, so a change of colour alone also
    // rebuilds the texture.
    std::string key = text + '\x1f' + std::to_string(style.pixelSize) + ',' +
                      std::to_string(fontStyle) + ',' + language + ',' + std::to_string(alignment) +
                      ',' + std::to_string(style.maxWidth) + ',' +
                      FontLibrary::Get().defaultLanguage();
    auto* rs = World::Current().FindSubsystem<RenderSystem>();
    uint64_t generation = rs ? rs->generation() : 0;
    // A failed render leaves texture_ null, so the next draw tries again even with the same key.
    if (key != cachedKey_ || generation != cachedGeneration_ || !texture_ || !*texture_) {
        TextCostScope cost(context.textures().costs());
        cachedKey_ = key;
        cachedGeneration_ = generation;
        TextLayout layout = LayoutText(plain, style);
        SDL_Surface* surface = RenderTextSurface(layout, style);
        if (surface) {
            // Walk the laid-out runs through the plain text to find where each span's
            // letters landed, and scale their coverage by the span's alpha. The runs leave
            // out the zero-width spaces that mark Thai word bounds, so the walk does too.
            std::string seen = WithoutZeroWidthSpaces(plain, spans);
            SDL_LockSurface(surface);
            size_t cursor = 0;
            for (const TextLine& line : layout.lines) {
                for (const TextRun& run : line.runs) {
                    // The search starts behind the previous run, so a word that occurs twice is
                    // matched in reading order. A run that is not found is skipped and leaves the
                    // cursor in place for the next one.
                    size_t at = seen.find(run.utf8, cursor);
                    if (at == std::string::npos || run.utf8.empty()) continue;
                    cursor = at + run.utf8.size();
                    TTF_Font* font = FontLibrary::Get().Open(*run.face, style.pixelSize);
                    if (!font) continue;
                    for (const Span& s : spans) {
                        // The part of the span inside this run, as a span may cross several runs
                        // or lines. A run at 10..20 and a span 14..30 give 14..20, so the prefixes
                        // of 4 and 10 bytes are measured for the left and right edges. Opaque
                        // spans need no change.
                        size_t b = std::max(s.begin, at), e = std::min(s.end, cursor);
                        if (b >= e || s.color.a >= 1) continue;
                        int x0 = 0, x1 = 0, h = 0;
                        TTF_SizeUTF8(font, run.utf8.substr(0, b - at).c_str(), &x0, &h);
                        TTF_SizeUTF8(font, run.utf8.substr(0, e - at).c_str(), &x1, &h);
                        int left = std::max(0, line.x + run.x + x0);
                        int right = std::min(surface->w, line.x + run.x + x1);
                        int top = std::max(0, line.y);
                        int bottom = std::min(surface->h, line.y + line.ascent + line.descent);
                        for (int row = top; row < bottom; ++row) {
                            // The pitch is in bytes and can exceed the width times four, so the
                            // row is found on a byte pointer before the cast to pixels.
                            auto* p = reinterpret_cast<Uint32*>(
                                static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
                            for (int col = left; col < right; ++col) {
                                // The top byte is the coverage; the lower three keep their colour.
                                // Coverage 200 under a span alpha of "80" becomes 100, and alpha 0
                                // hides the letter while its room stays.
                                Uint32 a = p[col] >> 24;
                                a = Uint32(std::lround(a * s.color.a));
                                p[col] = (p[col] & 0x00FFFFFFu) | (a << 24);
                            }
                        }
                    }
                }
            }
            SDL_UnlockSurface(surface);
            texture_ = context.textures().FromSurface(surface);
            SDL_FreeSurface(surface);
        } else {
            texture_ = nullptr;
        }
    }
    if (texture_) DrawBlock(context, *texture_, quad, style.alignment);
}

// These members are inherited, so their addresses have a base class's member type; naming the
// value type lets them convert to members of QuestionText.
WH_REGISTER_COMPONENT(QuestionText, f) {
    f.template Field<engine::Color>("color", &QuestionText::color);
    f.template Field<bool>("raycastTarget", &QuestionText::raycastTarget);
    f.template Field<std::string>("text", &QuestionText::text);
    f.template Field<int>("fontSize", &QuestionText::fontSize);
    f.template Field<int>("alignment", &QuestionText::alignment);
    f.template Field<bool>("wrap", &QuestionText::wrap);
    f.template Field<std::string>("language", &QuestionText::language);
}
