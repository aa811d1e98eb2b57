#include "platform/raster_bands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/svg_root.h"

namespace engine {

namespace {

// The root element of a document: where its tag sits, its size and view, and the attributes
// kept as they are.
struct Root {
    size_t begin = 0, end = 0;  // the tag, "<svg" up to and with its '>'
    std::string width, height;  // as written
    float w = 0, h = 0;
    float view[4] = {0, 0, 0, 0};
    std::string others;  // every other attribute, as written
};

std::optional<Root> ReadRoot(const std::string& svg) {
    // Lengths in percent follow the view's size, which each band changes.
    if (svg.find('%') != std::string::npos) return std::nullopt;
    size_t at = 0;
    for (;;) {
        at = svg.find("<svg", at);
        if (at == std::string::npos) return std::nullopt;
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r') break;
        at += 4;
    }
    Root root;
    root.begin = at;
    bool hasView = false;
    size_t p = at + 4;
    for (;;) {
        while (p < svg.size() && std::strchr(" \t\r\n", svg[p])) ++p;
        if (p >= svg.size()) return std::nullopt;
        if (svg[p] == '>' || svg[p] == '/') break;
        size_t nameEnd = svg.find('=', p);
        if (nameEnd == std::string::npos || nameEnd + 1 >= svg.size()) return std::nullopt;
        std::string name = svg.substr(p, nameEnd - p);
        while (!name.empty() && std::strchr(" \t\r\n", name.back())) name.pop_back();
        size_t q = nameEnd + 1;
        while (q < svg.size() && std::strchr(" \t\r\n", svg[q])) ++q;
        if (q >= svg.size() || (svg[q] != '"' && svg[q] != '\'')) return std::nullopt;
        size_t close = svg.find(svg[q], q + 1);
        if (close == std::string::npos) return std::nullopt;
        std::string value = svg.substr(q + 1, close - q - 1);
        if (name == "width") {
            root.width = value;
        } else if (name == "height") {
            root.height = value;
        } else if (name == "viewBox") {
            hasView = svg::ViewBox(value, root.view);
            if (!hasView) return std::nullopt;
        } else if (name == "preserveAspectRatio" || name == "x" || name == "y") {
            return std::nullopt;
        } else {
            root.others += ' ' + svg.substr(p, close + 1 - p);
        }
        p = close + 1;
    }
    if (svg[p] == '/') return std::nullopt;  // an empty document
    root.end = p + 1;
    if (!hasView || !svg::Length(root.width, root.w) || !svg::Length(root.height, root.h))
        return std::nullopt;
    // The view fills the size on both axes alike: no letterboxing to shift with the band.
    float sx = root.w / root.view[2], sy = root.h / root.view[3];
    if (std::fabs(sx - sy) > 1e-5f * std::max(sx, sy)) return std::nullopt;
    return root;
}

std::string Format(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// The document narrowed to `from` .. `from + length` of its own units along one axis (`rows`:
// the height), that axis's size written as `length`.
std::string BandDocument(const std::string& svg, const Root& root, bool rows, float from,
                         float length) {
    float view[4] = {root.view[0], root.view[1], root.view[2], root.view[3]};
    std::string width = root.width, height = root.height;
    int axis = rows ? 1 : 0;
    float size = rows ? root.h : root.w;
    float unitsPerView = view[axis + 2] / size;
    view[axis] += from * unitsPerView;
    // When the view and the size are written alike (the usual case) they stay alike, so the
    // loader's view scale stays exactly 1.
    std::string lengthText = Format(length);
    std::string viewLength = unitsPerView == 1.0f ? lengthText : Format(length * unitsPerView);
    (rows ? height : width) = lengthText;
    std::string tag = "<svg" + root.others + " width=\"" + width + "\" height=\"" + height +
                      "\" viewBox=\"" + Format(view[0]) + ' ' + Format(view[1]) + ' ' +
                      (rows ? Format(view[2]) : viewLength) + ' ' +
                      (rows ? viewLength : Format(view[3])) + "\">";
    return svg.substr(0, root.begin) + tag + svg.substr(root.end);
}

// Pixels a band is made before its cut (none for the first).
int Margin(int cut) {
    return std::min(cut, 8);
}

SDL_Surface* Load(const std::string& doc, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), int(doc.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

SDL_Surface* RasterSvgInBands(const std::string& svg, int width, int height, int bands,
                              const RunTogether& together) {
    if (bands < 2 || width < 1 || height < 1 || !together) return nullptr;
    std::optional<Root> root = ReadRoot(svg);
    if (!root) return nullptr;
    // The loader's own scale and size for the whole document.
    float scaleX = float(width) / root->w, scaleY = float(height) / root->h;
    float scale = std::min(scaleX, scaleY);
    int fullW = int(std::ceil(root->w * scale)), fullH = int(std::ceil(root->h * scale));
    // Cut across the axis that does not set the scale, so each band keeps it to the bit.
    bool rows = scaleX <= scaleY;
    int span = rows ? fullH : fullW;
    bands = std::min(bands, span / 32);
    if (bands < 2 || fullW < 1 || fullH < 1) return nullptr;

    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, fullW, fullH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    std::vector<char> failed(size_t(bands), 0);
    std::vector<std::function<void()>> tasks;
    for (int i = 0; i < bands; ++i) {
        int a = span * i / bands, b = span * (i + 1) / bands;
        tasks.push_back([&, i, a, b] {
            // Each band starts a few pixels before its cut, so an edge lying right on the cut
            // is drawn as inside a shape, as the whole raster draws it; and it is a little
            // longer than the band, so the cut axis never limits the scale.
            int m = Margin(a), from = a - m;
            float length = float(b - from + 2) / scale;
            std::string doc = BandDocument(svg, *root, rows, float(from) / scale, length);
            SDL_Surface* part =
                rows ? Load(doc, width, b - from + 8) : Load(doc, b - from + 8, height);
            bool ok = part && part->format->format == SDL_PIXELFORMAT_RGBA32 &&
                      (rows ? part->w == fullW && part->h >= b - from
                            : part->h == fullH && part->w >= b - from);
            if (ok) {
                // Into place, from the loader's byte order to the renderer's (red and blue
                // swap), with the band freed at once rather than kept for the others.
                int x0 = rows ? 0 : a, x1 = rows ? fullW : b;
                int y0 = rows ? a : 0, y1 = rows ? b : fullH;
                for (int y = y0; y < y1; ++y) {
                    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                                          size_t(y) * out->pitch);
                    auto* src = static_cast<const Uint8*>(part->pixels) +
                                size_t(rows ? y - from : y) * part->pitch;
                    for (int x = x0; x < x1; ++x) {
                        const Uint8* p = src + size_t(rows ? x : x - from) * 4;
                        dst[x] = Uint32(p[3]) << 24 | Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
                    }
                }
            }
            if (part) SDL_FreeSurface(part);
            failed[size_t(i)] = !ok;
        });
    }
    together(tasks);
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
