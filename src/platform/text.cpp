#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/line_break.h"
#include "platform/log.h"

namespace engine {

// Bad input never stops the decoding: an error writes one U+FFFD and skips a single byte, so the
// next good character is found again. At most one code point comes from each byte, so the reserve
// is enough.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);  // a stray byte stands for one unknown character
            ++i;
            continue;
        }
        // Takes the payload bits of the lead byte; each continuation byte then adds six more. E2
        // 82 AC goes 0x2, 0x82, 0x20AC.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Expects a valid code point and checks nothing. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

namespace {

// LayoutText glues these to the character before them, so neither a line break nor a change of
// face can come between.
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || c == 0x0E31 ||
           (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || c == 0x3099 || c == 0x309A;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == 0x00A0 || c == 0x3000 || c == '\t';
}

// Characters that read the same in any face: they stay in the run around them when it has them.
bool IsNeutral(char32_t c) {
    return IsSpace(c) || IsCombining(c) || c == 0x200B ||
           (c < 0x80 && c > ' ' && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') &&
            !(c >= 'a' && c <= 'z'));
}

// begin and end index the decoded text, end excluded. face is null only for a newline, and
// newlines never enter a line's range, so the run code can dereference it.
struct Cluster {
    size_t begin, end;  // codepoint range
    const FontFace* face;
    int advance;
    bool space, newline, breakBefore;
};

int Advance(TTF_Font* font, char32_t c) {
    int minx, maxx, miny, maxy, advance = 0;
    if (font && TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return 0;
    return advance;
}

// Must run before a font measures or draws a run, because emboldening can change the glyph widths.
void PrepareFont(TTF_Font* font, const FontFace& face, FontStyle wanted) {
    // A regular face standing in for a missing bold one is emboldened.
    TTF_SetFontStyle(font, wanted == FontStyle::Bold && face.style != FontStyle::Bold
                               ? TTF_STYLE_BOLD
                               : TTF_STYLE_NORMAL);
    if (face.name == "NotoSansThai") TTF_SetFontScriptName(font, "Thai");
}

using LineRanges = std::vector<std::pair<size_t, size_t>>;

// Cuts paragraphs of clusters into lines no wider than a width.
class LineBreaker {
public:
    LineBreaker(const std::vector<Cluster>& clusters, const std::u32string& text,
                FontLibrary& fonts, const TextStyle& style)
        : clusters_(clusters), text_(text), fonts_(fonts), style_(style) {}

    // One paragraph (clusters [from, to), no newline inside) in lines, with a last line of a
    // lone character mended where the lines above can give it company.
    LineRanges Paragraph(size_t from, size_t to) const {
        int maxWidth = style_.maxWidth;
        LineRanges lines = Greedy(from, to, maxWidth);
        if (lines.size() < 2 || !LoneLastCharacter(lines.back())) return lines;
        LineRanges balanced = Balanced(from, to, lines.size());
        if (!LoneLastCharacter(balanced.back())) return balanced;
        GiveUpToLastLine(lines);
        return lines;
    }

private:
    // Greedy, at the last break opportunity; a word longer than the line is cut.
    LineRanges Greedy(size_t from, size_t to, int maxWidth) const {
        LineRanges ranges;
        auto emit = [&](size_t first, size_t last) {
            while (last > first && clusters_[last - 1].space) --last;
            ranges.push_back({first, last});
        };
        size_t start = from, lastBreak = from;
        // Only the text's first line keeps the spaces it starts with.
        while (from > 0 && start < to && clusters_[start].space) ++start;
        int width = 0;
        for (size_t i = start; i < to; ++i) {
            const Cluster& cl = clusters_[i];
            if (cl.breakBefore && i > start) lastBreak = i;
            if (maxWidth > 0 && !cl.space && i > start && Overflows(start, i, width, maxWidth)) {
                size_t cut = lastBreak > start ? lastBreak : i;
                emit(start, cut);
                start = cut;
                while (start < i && clusters_[start].space) ++start;
                width = 0;
                for (size_t k = start; k < i; ++k) width += clusters_[k].advance;
                lastBreak = start;
            }
            if (i == start && cl.space && !ranges.empty()) {
                ++start;  // a wrapped line does not begin with the space it broke at
                continue;
            }
            width += cl.advance;
        }
        emit(start, to);
        return ranges;
    }

    // Whether clusters [start, i] are wider than `maxWidth`; `width` is the advances of
    // [start, i). Advances are rounded glyph by glyph while a drawn run is shaped whole, so a
    // line near the edge is measured as it will be drawn.
    bool Overflows(size_t start, size_t i, int width, int maxWidth) const {
        int advances = width + clusters_[i].advance;
        if (advances > maxWidth) return true;
        return advances > maxWidth - maxWidth / 16 && Drawn(start, i + 1) > maxWidth;
    }

    // The width of clusters [from, to) drawn as one line.
    int Drawn(size_t from, size_t to) const {
        int total = 0;
        std::string run;
        const FontFace* face = nullptr;
        auto flush = [&] {
            if (run.empty() || !face) return;
            TTF_Font* font = fonts_.Open(*face, style_.pixelSize);
            if (!font) return;
            PrepareFont(font, *face, style_.fontStyle);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, run.c_str(), &w, &h);
            total += w;
            run.clear();
        };
        for (size_t i = from; i < to; ++i) {
            if (clusters_[i].face != face) {
                flush();
                face = clusters_[i].face;
            }
            for (size_t k = clusters_[i].begin; k < clusters_[i].end; ++k)
                AppendUtf8(run, text_[k]);
        }
        flush();
        return total;
    }

    // A last line that holds a single character of a script written without spaces, with at
    // most the marks that must follow it ("う。"): a reader takes it for a stray.
    bool LoneLastCharacter(std::pair<size_t, size_t> line) const {
        int letters = 0;
        bool ideographic = false;
        for (size_t i = line.first; i < line.second; ++i) {
            char32_t c = text_[clusters_[i].begin];
            if (clusters_[i].space || NoBreakBefore(c)) continue;
            ++letters;
            ideographic = BreaksAnywhere(c);
        }
        return letters == 1 && ideographic;
    }

    // The paragraph in `lines` lines at the narrowest width that keeps that many: the lines
    // before the last give up characters to it, none grows wider than the box.
    LineRanges Balanced(size_t from, size_t to, size_t lines) const {
        int lo = 1, hi = style_.maxWidth;
        LineRanges best = Greedy(from, to, hi);
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            LineRanges tried = Greedy(from, to, mid);
            if (tried.size() <= lines) {
                hi = mid;
                best = std::move(tried);
            } else {
                lo = mid + 1;
            }
        }
        return best;
    }

    // The break before the last line moved back to an earlier opportunity of the line before,
    // as little as it takes and only while the last line still fits.
    void GiveUpToLastLine(LineRanges& lines) const {
        auto& before = lines[lines.size() - 2];
        auto& last = lines.back();
        int width = 0;
        for (size_t k = before.second; k < last.second; ++k) width += clusters_[k].advance;
        for (size_t k = before.second; k-- > before.first + 1;) {
            width += clusters_[k].advance;
            if (width > style_.maxWidth) return;
            if (!clusters_[k].breakBefore) continue;
            if (Drawn(k, last.second) > style_.maxWidth) return;
            size_t end = k;
            while (end > before.first && clusters_[end - 1].space) --end;
            before.second = end;
            last.first = k;
            return;
        }
    }

    const std::vector<Cluster>& clusters_;
    const std::u32string& text_;
    FontLibrary& fonts_;
    const TextStyle& style_;
};

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, FontLibrary& fonts) {
    TextLayout layout;
    if (utf8.empty() || !fonts.available() || style.pixelSize < 1) return layout;
    auto chain = fonts.Chain(style.fontStyle, style.language);
    std::u32string text = DecodeUtf8(utf8);
    int size = style.pixelSize;

    // 1. Clusters: a base character with its combining marks, each from one face.
    std::vector<Cluster> clusters;
    const FontFace* current = nullptr;
    // A zero-width space draws nothing; it marks where a line may break between two words of
    // a script written without spaces (Thai).
    bool wordBreak = false;
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == 0x200B) {
            wordBreak = true;
            ++i;
            continue;
        }
        if (c == '\n') {
            clusters.push_back({i, i + 1, nullptr, 0, false, true, false});
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsCombining(text[end])) ++end;
        const FontFace* face = nullptr;
        if (current && IsNeutral(c)) {
            TTF_Font* f = fonts.Open(*current, size);
            if (f && TTF_GlyphIsProvided32(f, Uint32(c))) face = current;
        }
        if (!face) face = fonts.FaceFor(chain, c, size);
        if (!face) {
            if (!IsCombining(c) && c != 0x200B && c != 0xFEFF) ++layout.missingGlyphs;
            i = end;
            continue;
        }
        current = face;
        TTF_Font* font = fonts.Open(*face, size);
        int advance = 0;
        for (size_t k = i; k < end; ++k) advance += Advance(font, text[k]);
        bool breakBefore =
            !clusters.empty() && !clusters.back().newline && !IsSpace(c) &&
            MayBreakBetween(text[clusters.back().begin], c, clusters.back().space || wordBreak);
        wordBreak = false;
        clusters.push_back({i, end, face, advance, IsSpace(c), false, breakBefore});
        i = end;
    }

    // 2. Lines, paragraph by paragraph.
    LineRanges ranges;
    LineBreaker breaker(clusters, text, fonts, style);
    for (size_t from = 0; from <= clusters.size();) {
        size_t to = from;
        while (to < clusters.size() && !clusters[to].newline) ++to;
        LineRanges lines = breaker.Paragraph(from, to);
        ranges.insert(ranges.end(), lines.begin(), lines.end());
        from = to + 1;
    }

    // 3. Runs and metrics.
    int y = 0;
    const FontFace* primary = chain.empty() ? nullptr : chain.front();
    for (auto [from, to] : ranges) {
        TextLine line;
        for (size_t i = from; i < to; ++i) {
            const Cluster& cl = clusters[i];
            if (line.runs.empty() || line.runs.back().face != cl.face)
                line.runs.push_back({cl.face, "", 0, 0});
            for (size_t k = cl.begin; k < cl.end; ++k) AppendUtf8(line.runs.back().utf8, text[k]);
        }
        int x = 0;
        for (TextRun& run : line.runs) {
            TTF_Font* font = fonts.Open(*run.face, size);
            PrepareFont(font, *run.face, style.fontStyle);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h);
            run.x = x;
            run.width = w;
            x += w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            line.descent = std::max(line.descent, -TTF_FontDescent(font));
        }
        if (line.runs.empty() && primary) {
            TTF_Font* font = fonts.Open(*primary, size);
            if (font) {
                line.ascent = TTF_FontAscent(font);
                line.descent = -TTF_FontDescent(font);
            }
        }
        line.width = x;
        line.y = y;
        y += int((line.ascent + line.descent) * style.lineSpacing + 0.5f);
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.height = y;
    int column = int(style.alignment) % 3;
    for (TextLine& line : layout.lines)
        line.x = column == 0   ? 0
                 : column == 1 ? (layout.width - line.width) / 2
                               : layout.width - line.width;
    return layout;
}

SDL_Surface* RenderTextSurface(const TextLayout& layout, const TextStyle& style,
                               FontLibrary& fonts) {
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!block) {
        Debug::LogError(std::string("text: no surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(block, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (const TextLine& line : layout.lines) {
        for (const TextRun& run : line.runs) {
            TTF_Font* font = fonts.Open(*run.face, style.pixelSize);
            if (!font || run.utf8.empty()) continue;
            PrepareFont(font, *run.face, style.fontStyle);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
            if (!glyphs) continue;
            // Runs from different faces share the line's baseline.
            SDL_Rect at{line.x + run.x, line.y + line.ascent - TTF_FontAscent(font), glyphs->w,
                        glyphs->h};
            // Blending instead of copying keeps the transparent part of one run's box from wiping
            // out a neighbour it overlaps.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs, nullptr, block, &at);
            SDL_FreeSurface(glyphs);
        }
    }
    // Blending onto transparent pixels darkens the edges; the glyphs are white throughout, so
    // only coverage (alpha) carries information.
    SDL_LockSurface(block);
    for (int row = 0; row < block->h; ++row) {
        // pitch counts bytes and may exceed four times the width, so rows are stepped as Uint8
        // before the cast.
        auto* p =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + row * block->pitch);
        // Alpha is the top byte, so this makes the colour white and keeps the coverage.
        for (int col = 0; col < block->w; ++col) p[col] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(block);
    return block;
}

}  // namespace engine
