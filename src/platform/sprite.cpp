/*
 * Turns a resource path into a measured image and draws it in the world. Loading locates the file,
 * reads its size from the SVG root tag or the PNG header, and keeps the encoded bytes; results go
 * into one cache shared by the whole program. A SpriteRef loads on its first Get, which the
 * renderer calls while drawing. PrepareRasters works out the same size and flips as Render, so SVG
 * art can be requested ahead of the draw.
 */
#include "platform/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite_fields.h"
#include "platform/svg_root.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& SpriteCache() {
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
    return cache;
}

// Width and height count only when both parse as pixel lengths; otherwise the view box gives the
// size. A width of "100%" with a view box of "0 0 64 32" yields 64 by 32. On false, size is left
// untouched.
bool SvgSize(const std::string& bytes, Vector2& size) {
    size_t open = bytes.find("<svg");
    if (open == std::string::npos) return false;
    size_t close = bytes.find('>', open);
    if (close == std::string::npos) return false;
    std::string_view tag = std::string_view(bytes).substr(open, close - open);
    // A file cut short (a partial copy) rasterises to nothing without a word; refuse it here.
    bool selfClosed = close > open && bytes[close - 1] == '/';
    if (!selfClosed && bytes.find("</svg>", close) == std::string::npos) return false;
    // Read by hand, not with a pattern: a sprite is loaded in the frame that first shows it.
    auto width = svg::Attribute(tag, "width"), height = svg::Attribute(tag, "height");
    float w = 0, h = 0;
    if (!width || !height || !svg::Length(*width, w) || !svg::Length(*height, h)) {
        auto view = svg::Attribute(tag, "viewBox");
        float box[4];
        if (!view || !svg::ViewBox(*view, box)) return false;
        w = box[2];
        h = box[3];
    }
    if (!(w > 0 && h > 0 && w < 16384 && h < 16384)) return false;
    size = {w, h};
    return true;
}

bool PngSize(const std::string& bytes, Vector2& size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 + 4) and the width and
    // height (4 + 4), so the reads at 16 and 20 stay in bounds.
    if (bytes.size() < 24 ||
        bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores integers high byte first: 00 00 01 2C is 300. The uint8_t cast comes first
    // because a signed char of 0x80 or more would spread its sign over the upper bits.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    size = {float(w), float(h)};
    return true;
}
}  // namespace

std::shared_ptr<const Sprite> Sprite::FromBytes(std::string path, std::string bytes, bool svg) {
    auto sprite = std::make_shared<Sprite>();
    sprite->path_ = std::move(path);
    sprite->svg_ = svg;
    bool ok = svg ? SvgSize(bytes, sprite->pixelSize_) : PngSize(bytes, sprite->pixelSize_);
    if (!ok) return nullptr;
    // The stream borrows the bytes without copying, so they are moved into the sprite only after
    // decoding. The 1 passed to IMG_Load_RW makes it close the stream, on failure too.
    if (!svg) {
        // Decode once now so a broken PNG is found at load, not at every draw.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        SDL_Surface* s = IMG_Load_RW(rw, 1);
        if (!s) return nullptr;
        SDL_FreeSurface(s);
    }
    sprite->bytes_ = std::move(bytes);
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) {
    auto& cache = SpriteCache();
    // Keyed with the assets folder too: tests and tools switch folders.
    std::string key = Resources::Root().string() + '|' + std::string(path);
    // A hit may be null: a path that failed before returns nullptr without searching or logging
    // again until ClearCache.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Sprite> sprite;
    auto file = Resources::Locate(path, {".svg", ".png"});
    if (!file) {
        Debug::LogError("image " + std::string(path) + ": no .svg or .png under " +
                        Resources::Root().string());
    } else if (auto bytes = ReadFile(*file)) {
        sprite = FromBytes(std::string(path), std::move(*bytes), file->extension() == ".svg");
        if (!sprite) Debug::LogError("image " + file->string() + ": not a readable image");
    } else {
        Debug::LogError("image " + file->string() + ": cannot be read");
    }
    cache.emplace(key, sprite);  // a failed load is remembered as none
    return sprite;
}

// Sprites still held through a shared_ptr live on, and a SpriteRef keeps its loaded one until its
// path changes.
void Sprite::ClearCache() {
    SpriteCache().clear();
}

// The loaded path is recorded even when loading fails, so a bad path is not tried again on each
// call. The pointer belongs to this reference; a Get after the path changes may free the sprite
// behind it.
const Sprite* SpriteRef::Get() const {
    if (path.empty()) return nullptr;
    if (loadedPath_ != path) {
        loaded_ = Sprite::Load(path);
        loadedPath_ = path;
    }
    return loaded_.get();
}

// Only stores the path; a missing image shows up at the first Get, not while the prefab is read.
bool FieldCodec<SpriteRef>::Read(const nlohmann::json& j, SpriteRef& out, BindContext& ctx) {
    if (j.is_null()) {
        out = SpriteRef();
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected a sprite path");
    out = SpriteRef(j.get<std::string>());
    return true;
}

// ---- SpriteRenderer ----

Vector2 SpriteRenderer::DrawSize() const {
    // Both sides must be set: a size of (2, 0) falls back to the natural size, where 200 by 100
    // pixels make 2 by 1 units.
    if (size.x > 0 && size.y > 0) return size;
    const Sprite* s = sprite.Get();
    return s ? s->worldSize() : Vector2{};
}

void SpriteRenderer::Render(RenderContext& context) {
    const Sprite* s = sprite.Get();
    if (!s || color.a <= 0.0f) return;
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    Vector2 world = DrawSize();
    const View& view = context.view();
    // The sign of the scale is dropped here and becomes a flip below: 2 units at scale -1.5 and
    // 100 pixels per unit are 300 pixels, mirrored.
    Vector2 pixels{std::fabs(world.x * scale.x) * view.pixelsPerUnit,
                   std::fabs(world.y * scale.y) * view.pixelsPerUnit};
    float degrees = t->eulerAngles().z;
    // A flip flag and a negative scale on the same axis cancel out.
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    context.DrawSprite(*s, view.WorldToPixel(t->position()), pixels, degrees, fx, fy, color,
                       look_.Changing(pixels, color, fx, fy));
}

void SpriteRenderer::PrepareRasters(TextureCache& textures, const View& view, bool shown) {
    const Sprite* s = sprite.Get();
    if (!s || !s->isSvg()) return;
    Vector3 scale = transform()->lossyScale();
    Vector2 world = DrawSize();
    // A scale or alpha of 0 is most likely where a tween starts; the art is made for its rest.
    float sx = scale.x == 0 ? 1 : std::fabs(scale.x), sy = scale.y == 0 ? 1 : std::fabs(scale.y);
    Color tint = color;
    if (tint.a <= 0) tint.a = 1;
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    // The last argument uses the real alpha, not the tint raised to 1 above, so a fully faded
    // sprite is requested but not marked as shown.
    textures.Request(*s, int(std::lround(world.x * sx * view.pixelsPerUnit)),
                     int(std::lround(world.y * sy * view.pixelsPerUnit)),
                     RasterLook::Of(tint, fx, fy), shown && color.a > 0);
}

// These names are the keys prefabs use, so renaming one breaks the prefabs that set it.
WH_REGISTER_COMPONENT(SpriteRenderer, f) {
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
    f.Field("flipX", &SpriteRenderer::flipX);
    f.Field("flipY", &SpriteRenderer::flipY);
    f.Field("sortingLayer", &SpriteRenderer::sortingLayer);
    f.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    f.Field("size", &SpriteRenderer::size);
}

}  // namespace engine
