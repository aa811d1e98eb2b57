/*
 * Lets sprites be worn away piece by piece. A sprite's picture is rasterised into a CPU mask of
 * colour and alpha cells, stamps subtract from the alpha, and Render() uploads the mask as a
 * texture after a change. Destructible::StampAll() takes the enabled sprites from
 * DestructibleWorld, picks those on the wanted layers and calls Stamp() on each. Mask users call
 * EnsureMask() first: it builds the mask when needed and builds it anew, undoing all damage, when
 * the sprite path or size changes.
 */
#include "platform/destructible.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite_fields.h"

namespace engine {

namespace {
constexpr int kMaxMaskSide = 1024;

// The sprite drawn into `width` x `height` ARGB8888 pixels, stretched to fill. CPU only, so it
// works without a renderer. False when the image cannot be decoded.
bool Rasterize(const Sprite& sprite, int width, int height, std::vector<uint32_t>& out) {
    // The stream borrows the sprite's bytes. Neither loader below closes it, so it is closed once
    // after both branches.
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes().data(), int(sprite.bytes().size()));
    SDL_Surface* decoded = nullptr;
    if (sprite.isSvg()) {
        // The rasteriser keeps the aspect inside the box, so ask for the size covering it.
        Vector2 natural = sprite.pixelSize();
        // The larger ratio covers the box: 100 x 50 into 128 x 128 gives 2.56, so 256 x 128,
        // squeezed to fit later. Taking off 0.01 before rounding up keeps a float result just over
        // 128 from becoming 129.
        float s = std::max(width / natural.x, height / natural.y);
        decoded = IMG_LoadSizedSVG_RW(rw, std::max(1, int(std::ceil(natural.x * s - 0.01f))),
                                      std::max(1, int(std::ceil(natural.y * s - 0.01f))));
    } else {
        decoded = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!decoded) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return false;
    SDL_Surface* sized =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = sized != nullptr;
    if (ok) {
        if (argb->w == width && argb->h == height) {
            // Without this the blit would blend the picture into the empty target instead of
            // copying its colour and alpha as they are.
            SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
            ok = SDL_BlitSurface(argb, nullptr, sized, nullptr) == 0;
        } else {
            ok = SDL_SoftStretchLinear(argb, nullptr, sized, nullptr) == 0;
        }
    }
    if (ok) {
        out.resize(size_t(width) * size_t(height));
        SDL_LockSurface(sized);
        // Copied row by row because a surface's pitch may be wider than its pixels.
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(sized->pixels) + y * sized->pitch);
            std::copy(row, row + width, out.begin() + ptrdiff_t(y) * width);
        }
        SDL_UnlockSurface(sized);
    }
    SDL_FreeSurface(sized);
    SDL_FreeSurface(argb);
    return ok;
}

// Shared pointers let a map still in use survive ClearCache().
std::map<std::string, std::shared_ptr<const AlphaMap>>& StampCache() {
    static std::map<std::string, std::shared_ptr<const AlphaMap>> cache;
    return cache;
}
}  // namespace

// ---- AlphaMap ----

std::shared_ptr<const AlphaMap> AlphaMap::LoadStamp(const SpriteRef& image, int resolution) {
    resolution = std::clamp(resolution, 1, kMaxMaskSide);
    // The clamped resolution goes into the key, so requests for 1024 and 5000 share one entry
    // while 64 and 128 get their own.
    std::string key =
        Resources::Root().string() + '|' + image.path + '#' + std::to_string(resolution);
    auto& cache = StampCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const AlphaMap> map;
    if (const Sprite* s = image.Get()) {
        std::vector<uint32_t> pixels;
        // Every stamp is stretched to a square; Stamp() gives it its proportions back through
        // stampSize.
        if (Rasterize(*s, resolution, resolution, pixels)) {
            std::vector<uint8_t> alpha(pixels.size());
            for (size_t i = 0; i < pixels.size(); ++i) alpha[i] = uint8_t(pixels[i] >> 24);
            map = std::make_shared<AlphaMap>(resolution, resolution, std::move(alpha));
        } else {
            Debug::LogError("stamp " + image.path + ": cannot be decoded");
        }
    } else {
        Debug::LogError("stamp '" + image.path + "': no such image");
    }
    cache.emplace(key, map);  // a failed load is remembered as none
    return map;
}

void AlphaMap::ClearCache() {
    StampCache().clear();
}

float AlphaMap::Sample(float u, float v) const {
    // Written as a negated test so that NaN also lands here and gives 0.
    if (alpha_.empty() || !(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return 0;
    // Texel centres sit at (i + 0.5) / size; rows are stored from the top.
    float fx = u * width_ - 0.5f, fy = (1 - v) * height_ - 0.5f;
    // Blends the four nearest texels. In a map 4 wide, u = 0.5 gives fx = 1.5, an even mix of
    // texels 1 and 2. At u = 0, fx is -0.5 and the clamp in `at` repeats the edge texel.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return alpha_[size_t(y) * width_ + x] / 255.0f;
    };
    float top = mathf::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
    float bottom = mathf::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return mathf::Lerp(top, bottom, ty);
}

// ---- DestructibleSprite ----

Vector2 DestructibleSprite::DrawSize() const {
    // `size` counts only when both sides are positive; otherwise the sprite's own world size is
    // used.
    if (size.x > 0 && size.y > 0) return size;
    const Sprite* s = sprite.Get();
    return s ? s->worldSize() : Vector2{};
}

void DestructibleSprite::Awake() {
    EnsureMask();
}

void DestructibleSprite::OnEnable() {
    World::Current().GetSubsystem<DestructibleWorld>().Register(this);
}

void DestructibleSprite::OnDisable() {
    if (auto* w = World::Current().FindSubsystem<DestructibleWorld>()) w->Unregister(this);
}

void DestructibleSprite::EnsureMask() const {
    if (built_ && builtFrom_ == sprite.path && builtSize_ == size) return;
    BuildMask();
}

// Brings back everything stamped away. It also applies a changed maskPixelsPerUnit, which
// EnsureMask() does not compare.
void DestructibleSprite::Rebuild() {
    BuildMask();
}

void DestructibleSprite::BuildMask() const {
    // Recorded before anything can fail, so a missing or broken image is not decoded again every
    // frame. The mask then stays empty, with maskW_ at 0, which the other methods test.
    built_ = true;
    builtFrom_ = sprite.path;
    builtSize_ = size;
    dirty_ = true;
    maskW_ = maskH_ = 0;
    rgb_.clear();
    alpha_.clear();
    originalSum_ = currentSum_ = 0;
    const Sprite* s = sprite.Get();
    Vector2 world = DrawSize();
    if (!s || world.x <= 0 || world.y <= 0) return;
    float ppu = maskPixelsPerUnit > 0 ? maskPixelsPerUnit : 64;
    // At 64 cells per unit, 2 x 1.5 units gives 128 x 96 cells. A side of 20 units would need 1280
    // and is held at 1024, so its cells are coarser.
    int w = std::clamp(int(std::lround(world.x * ppu)), 1, kMaxMaskSide);
    int h = std::clamp(int(std::lround(world.y * ppu)), 1, kMaxMaskSide);
    std::vector<uint32_t> pixels;
    if (!Rasterize(*s, w, h, pixels)) {
        Debug::LogError("destructible sprite " + sprite.path + ": cannot be decoded");
        return;
    }
    maskW_ = w;
    maskH_ = h;
    rgb_.resize(pixels.size() * 3);
    alpha_.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t p = pixels[i];
        rgb_[i * 3] = uint8_t(p >> 16);
        rgb_[i * 3 + 1] = uint8_t(p >> 8);
        rgb_[i * 3 + 2] = uint8_t(p);
        alpha_[i] = uint8_t(p >> 24);
        // Summed over all cells, this is the full amount that RemainingAlpha() measures against.
        originalSum_ += alpha_[i];
    }
    currentSum_ = originalSum_;
}

// Measures alpha, not cells: 100 opaque cells hold 25500, and taking 51 from each leaves 20400, or
// 0.8. A picture with no alpha at all gives 0.
float DestructibleSprite::RemainingAlpha() const {
    EnsureMask();
    if (originalSum_ <= 0) return 0;
    return float(double(currentSum_) / double(originalSum_));
}

// Gives fractional cell coordinates, with cell centres at .5 and y counted from the top. With 2
// units across 128 cells, local x = 0.5 gives 96. The result may lie outside the mask, so callers
// check the range. Values that are not finite are refused because converting them to int is
// undefined.
bool DestructibleSprite::WorldToCell(Vector2 world, float& cx, float& cy) const {
    if (maskW_ == 0) return false;
    Vector2 drawn = DrawSize();
    Vector3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
    cx = (local.x / drawn.x + 0.5f) * maskW_;
    cy = (0.5f - local.y / drawn.y) * maskH_;
    return std::isfinite(cx) && std::isfinite(cy);
}

float DestructibleSprite::AlphaAt(Vector2 world) const {
    EnsureMask();
    float cx, cy;
    if (!WorldToCell(world, cx, cy)) return 0;
    // Rounding down turns -0.3 into -1, which is rejected; a plain cast would make it 0 and count
    // a point outside as inside.
    int x = int(std::floor(cx)), y = int(std::floor(cy));
    if (x < 0 || y < 0 || x >= maskW_ || y >= maskH_) return 0;
    return alpha_[size_t(y) * maskW_ + x] / 255.0f;
}

// Subtracts the stamp's alpha, scaled by `hardness`, from the cells it covers. Returns true only
// if some cell lost alpha, so a stamp over a hole or beside the sprite gives false.
bool DestructibleSprite::Stamp(const AlphaMap& stamp, Vector2 center, Vector2 stampSize,
                               float degrees, float hardness) {
    EnsureMask();
    if (maskW_ == 0 || stamp.empty() || !(stampSize.x > 0 && stampSize.y > 0)) return false;
    float strength = mathf::Clamp01(hardness);
    if (strength <= 0) return false;

    // Mask cell centres in world space: origin + ax * i + ay * j for cell (i, j).
    Vector2 drawn = DrawSize();
    Transform* t = transform();
    auto toWorld = [&](float cx, float cy) {
        Vector3 w =
            t->TransformPoint({(cx / maskW_ - 0.5f) * drawn.x, (0.5f - cy / maskH_) * drawn.y, 0});
        return Vector2{w.x, w.y};
    };
    // The transform maps straight lines evenly, so one centre and two steps reach every cell
    // without a transform call in the loop.
    Vector2 origin = toWorld(0.5f, 0.5f);
    Vector2 ax = toWorld(1.5f, 0.5f) - origin, ay = toWorld(0.5f, 1.5f) - origin;

    // Only the cells under the stamp's turned rectangle need a look.
    float rad = degrees * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    Vector2 ux{c, s}, uy{-s, c};
    Vector2 hx = ux * (stampSize.x * 0.5f), hy = uy * (stampSize.y * 0.5f);
    // Bounds of the stamp's four corners, in mask cells.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector2 corner :
         {center - hx - hy, center + hx - hy, center + hx + hy, center - hx + hy}) {
        float cx, cy;
        if (!WorldToCell(corner, cx, cy)) return false;
        minX = std::min(minX, cx);
        maxX = std::max(maxX, cx);
        minY = std::min(minY, cy);
        maxY = std::max(maxY, cy);
    }
    // Widened a little so rounding drops no edge cell: 10.2 to 14.6 gives 9 to 15. Clamped to the
    // mask, the range comes out empty when the stamp misses it.
    int x0 = std::max(0, int(std::floor(minX)) - 1),
        x1 = std::min(maskW_ - 1, int(std::ceil(maxX)));
    int y0 = std::max(0, int(std::floor(minY)) - 1),
        y1 = std::min(maskH_ - 1, int(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return false;

    bool touched = false;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            uint8_t& a = alpha_[size_t(y) * maskW_ + x];
            if (a == 0) continue;
            Vector2 d = origin + ax * float(x) + ay * float(y) - center;
            // Projecting onto the stamp's turned axes gives 0..1 inside its rectangle. Cells in
            // the bounds but outside the rectangle sample as 0 and are skipped below.
            float u = Vector2::Dot(d, ux) / stampSize.x + 0.5f;
            float v = Vector2::Dot(d, uy) / stampSize.y + 0.5f;
            float take = stamp.Sample(u, v) * strength;
            // A take of 0.5 rounds to 128, so alpha 200 falls to 72 and then to 0. Less than half
            // a step rounds to nothing, however often it is repeated.
            int amount = int(std::lround(take * 255.0f));
            if (amount <= 0) continue;
            int next = std::max(0, int(a) - amount);
            // Subtracts what the cell really lost: at alpha 72 an amount of 128 removes only 72.
            // This keeps the sum equal to the total of alpha_.
            currentSum_ -= int(a) - next;
            a = uint8_t(next);
            touched = true;
        }
    }
    if (touched) dirty_ = true;
    return touched;
}

void DestructibleSprite::Render(RenderContext& context) {
    EnsureMask();
    // Nothing is uploaded or drawn for an empty mask, a fully transparent tint or a sprite worn
    // away completely.
    if (maskW_ == 0 || color.a <= 0 || currentSum_ <= 0) return;
    SDL_Renderer* renderer = context.sdl();
    auto* rs = World::Current().FindSubsystem<RenderSystem>();
    uint64_t generation = rs ? rs->generation() : 0;
    // A texture from another generation of the render system is dropped, and the whole mask is
    // uploaded again.
    if (!texture_ || !*texture_ || textureGeneration_ != generation) {
        texture_.reset();
        dirty_ = true;
    }
    if (dirty_) {
        // Packs each cell as alpha, red, green, blue from the top byte down, the ARGB8888 layout.
        // Stamps change only alpha_; rgb_ stays as rasterised.
        upload_.resize(alpha_.size());
        for (size_t i = 0; i < alpha_.size(); ++i)
            upload_[i] = uint32_t(alpha_[i]) << 24 | uint32_t(rgb_[i * 3]) << 16 |
                         uint32_t(rgb_[i * 3 + 1]) << 8 | rgb_[i * 3 + 2];
        Uint32 format = 0;
        if (texture_) SDL_QueryTexture(texture_->sdl(), &format, nullptr, nullptr, nullptr);
        if (texture_ && format == SDL_PIXELFORMAT_ARGB8888) {
            SDL_UpdateTexture(texture_->sdl(), nullptr, upload_.data(), maskW_ * 4);
            texture_->MarkChanged();
        } else {
            // The surface borrows upload_'s memory, so freeing it leaves the buffer alone.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                upload_.data(), maskW_, maskH_, 32, maskW_ * 4, SDL_PIXELFORMAT_ARGB8888);
            texture_ = surface ? context.textures().FromSurface(surface) : nullptr;
            if (surface) SDL_FreeSurface(surface);
            textureGeneration_ = generation;
        }
        // Cleared even if no texture could be made: the null texture_ sets it again on the next
        // Render().
        dirty_ = false;
    }
    if (!texture_ || !renderer) return;
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    Vector2 drawn = DrawSize();
    const View& view = context.view();
    // The size must be positive, so the sign of the scale goes into the flip flags instead: 1.5
    // units at scale -2 and 100 pixels per unit draws 300 pixels, mirrored.
    Vector2 pixels{std::fabs(drawn.x * scale.x) * view.pixelsPerUnit,
                   std::fabs(drawn.y * scale.y) * view.pixelsPerUnit};
    context.DrawTexture(*texture_, view.WorldToPixel(t->position()), pixels, t->eulerAngles().z,
                        scale.x < 0, scale.y < 0, color);
}

WH_REGISTER_COMPONENT(DestructibleSprite, f) {
    f.Field("sprite", &DestructibleSprite::sprite);
    f.Field("color", &DestructibleSprite::color);
    f.Field("sortingLayer", &DestructibleSprite::sortingLayer);
    f.Field("sortingOrder", &DestructibleSprite::sortingOrder);
    f.Field("size", &DestructibleSprite::size);
    f.Field("maskPixelsPerUnit", &DestructibleSprite::maskPixelsPerUnit);
}

// ---- DestructibleWorld ----

void DestructibleWorld::Register(DestructibleSprite* sprite) {
    // Listing a sprite once keeps a stamp from hitting it twice.
    for (auto& r : sprites_)
        if (r.Get() == sprite) return;
    sprites_.push_back(sprite);
}

// Also sweeps out references whose sprite is gone.
void DestructibleWorld::Unregister(DestructibleSprite* sprite) {
    std::erase_if(sprites_,
                  [sprite](const Ref<DestructibleSprite>& r) { return !r || r.Get() == sprite; });
}

std::vector<DestructibleSprite*> DestructibleWorld::Sprites() const {
    std::vector<DestructibleSprite*> out;
    for (auto& r : sprites_)
        if (auto* s = r.Get(); s && s->isActiveAndEnabled()) out.push_back(s);
    return out;
}

// ---- Destructible ----

namespace Destructible {

// Returns how many sprites lost alpha, not how many were tried.
int StampAll(const AlphaMap& stamp, Vector2 center, Vector2 size, float degrees, float hardness,
             uint32_t layerMask) {
    auto* w = World::Current().FindSubsystem<DestructibleWorld>();
    if (!w) return 0;
    int touched = 0;
    for (DestructibleSprite* s : w->Sprites()) {
        int layer = s->sortingLayer;
        // Bit n selects sorting layer n, so a mask of 10 picks layers 1 and 3. Layers outside
        // 0..31 have no bit and are never hit; shifting by them would be undefined.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (s->Stamp(stamp, center, size, degrees, hardness)) ++touched;
    }
    return touched;
}

int StampAll(const SpriteRef& stamp, Vector2 center, Vector2 size, float degrees, float hardness,
             uint32_t layerMask) {
    // Goes through the stamp cache, so repeated hits with one image decode it once. An image that
    // failed to load touches nothing.
    auto map = AlphaMap::LoadStamp(stamp);
    if (!map) return 0;
    return StampAll(*map, center, size, degrees, hardness, layerMask);
}

}  // namespace Destructible

}  // namespace engine
