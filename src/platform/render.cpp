#include "platform/render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/sprite.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {
// Allocations made while one of these lives are not reported as leaks (sanitizer builds only).
struct LibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    LibraryLeaksIgnored() { __lsan_disable(); }
    ~LibraryLeaksIgnored() { __lsan_enable(); }
#endif
};
}  // namespace

// ---- Texture ----

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {}

Texture::~Texture() {
    Release();
}

void Texture::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

TextCostScope::TextCostScope(TextureCosts& costs)
    : costs_(costs), started_(std::chrono::steady_clock::now()) {}

TextCostScope::~TextCostScope() {
    costs_.textSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    ++costs_.texts;
}

// ---- TextureCache ----

namespace {
void LogImageFailure(std::set<std::string>& failed, const Sprite& sprite, const char* what) {
    if (failed.insert(sprite.path()).second)
        Debug::LogError("image " + sprite.path() + ": " + what + " (" + SDL_GetError() + ")");
}

Uint8 ToByte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Touch(std::list<Entry>::iterator it) {
    if (it != entries_.begin()) entries_.splice(entries_.begin(), entries_, it);
}

void TextureCache::Trim() {
    // Keep the newest entry even if it alone is over budget.
    while (bytes_ > budget_ && entries_.size() > 1) {
        Entry& last = entries_.back();
        bytes_ -= size_t(last.width) * size_t(last.height) * 4;
        last.texture->Release();
        index_.erase(last.key);
        entries_.pop_back();
    }
}

namespace {
// The SVG rasterised at exactly `width` x `height` with `look` baked in, as an ARGB8888 surface
// the renderer takes without converting; nullptr when it cannot be decoded.
SDL_Surface* RasterSvg(const Sprite& sprite, int width, int height, const RasterLook& look) {
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes().data(), int(sprite.bytes().size()));
    // The rasteriser keeps the aspect and fits inside the box it is given, so ask for the
    // aspect-kept size that covers the whole box; the other axis is then scaled down here, once.
    Vector2 natural = sprite.pixelSize();
    float s = std::max(width / natural.x, height / natural.y);
    int coverW = std::max(1, int(std::ceil(natural.x * s - 0.01f)));
    int coverH = std::max(1, int(std::ceil(natural.y * s - 0.01f)));
    SDL_Surface* raw;
    {
        // SDL_image 2.6 leaks the parsed picture of an SVG it finds to have no size (a
        // damaged file); that is the library's, and must not fail our leak checks.
        LibraryLeaksIgnored ignore;
        raw = IMG_LoadSizedSVG_RW(rw, coverW, coverH);
    }
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* out = raw->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? raw
                           : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (out != raw) SDL_FreeSurface(raw);
    if (!out) return nullptr;
    if (out->w != width || out->h != height) {
        SDL_Surface* exact =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!exact || SDL_SoftStretchLinear(out, nullptr, exact, nullptr) != 0) {
            if (exact) SDL_FreeSurface(exact);
            return out;  // drawn scaled instead
        }
        SDL_FreeSurface(out);
        out = exact;
    }
    if (!look.plain()) {
        // As the renderer tints: each channel times the tint's, over 255.
        auto mul = [](Uint32 c, Uint32 m) { return (c * m + 127) / 255; };
        for (int y = 0; y < out->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x) {
                Uint32 p = row[x];
                row[x] = mul(p >> 24, look.a) << 24 | mul((p >> 16) & 0xFF, look.r) << 16 |
                         mul((p >> 8) & 0xFF, look.g) << 8 | mul(p & 0xFF, look.b);
            }
            if (look.flipX) std::reverse(row, row + out->w);
        }
        if (look.flipY) {
            std::vector<Uint32> swap(size_t(out->w));
            for (int y = 0; y < out->h / 2; ++y) {
                auto* a = static_cast<Uint8*>(out->pixels) + y * out->pitch;
                auto* b = static_cast<Uint8*>(out->pixels) + (out->h - 1 - y) * out->pitch;
                std::memcpy(swap.data(), a, size_t(out->w) * 4);
                std::memcpy(a, b, size_t(out->w) * 4);
                std::memcpy(b, swap.data(), size_t(out->w) * 4);
            }
        }
    }
    return out;
}

bool FullyOpaque(const SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                    y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

std::string LookKey(const RasterLook& look) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "~%02x%02x%02x%02x%s%s", look.r, look.g, look.b, look.a,
                  look.flipX ? "x" : "", look.flipY ? "y" : "");
    return buf;
}
}  // namespace

std::shared_ptr<Texture> TextureCache::Get(const Sprite& sprite, int width, int height,
                                           const RasterLook& look) {
    if (!renderer_) return nullptr;
    std::string key = sprite.path();
    bool baked = sprite.isSvg() && !look.plain();
    if (sprite.isSvg()) {
        if (width < 1 || height < 1) return nullptr;
        key += '#' + std::to_string(width) + 'x' + std::to_string(height);
        if (baked) key += LookKey(look);
    }
    if (auto it = index_.find(key); it != index_.end()) {
        Touch(it->second);
        return it->second->texture;
    }
    if (failed_.count(sprite.path())) return nullptr;

    auto started = std::chrono::steady_clock::now();
    SDL_Surface* surface = nullptr;
    if (sprite.isSvg()) {
        surface = RasterSvg(sprite, width, height, baked ? look : RasterLook{});
        ++rasterCount_;
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes().data(), int(sprite.bytes().size()));
        surface = IMG_Load_RW(rw, 1);
    }
    if (!surface) {
        LogImageFailure(failed_, sprite, "cannot be decoded");
        return nullptr;
    }
    bool opaque = FullyOpaque(surface);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) {
        LogImageFailure(failed_, sprite, "cannot be made a texture");
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex,
                            SDL_ScaleModeLinear);  // scaled PNGs and animated sizes stay smooth
    auto texture = std::make_shared<Texture>(tex, w, h);
    texture->SetOpaque(opaque);
    entries_.push_front({key, &sprite, w, h, !baked, texture});
    index_[key] = entries_.begin();
    bytes_ += size_t(w) * size_t(h) * 4;
    Trim();
    costs_.rasterSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++costs_.rasters;
    costs_.lastRaster = sprite.path() + ' ' + std::to_string(w) + 'x' + std::to_string(h);
    return texture;
}

std::shared_ptr<Texture> TextureCache::Nearest(const Sprite& sprite, int width, int height) {
    std::list<Entry>::iterator best = entries_.end();
    long bestScore = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->sprite != &sprite || !it->plain) continue;
        long score = std::labs(long(it->width) - width) + std::labs(long(it->height) - height);
        // Prefer rasters at least as big: scaling down looks better than scaling up.
        if (it->width < width) score += 4L * (width - it->width);
        if (best == entries_.end() || score < bestScore) {
            best = it;
            bestScore = score;
        }
    }
    if (best == entries_.end()) return nullptr;
    Touch(best);
    return best->texture;
}

std::shared_ptr<Texture> TextureCache::FromSurface(SDL_Surface* surface) {
    if (!renderer_ || !surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) {
        Debug::LogError(std::string("texture from surface failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>(tex, surface->w, surface->h);
    if (loose_.size() > 64) {
        loose_.erase(
            std::remove_if(loose_.begin(), loose_.end(), [](auto& w) { return w.expired(); }),
            loose_.end());
    }
    loose_.push_back(texture);
    return texture;
}

void TextureCache::Clear() {
    for (auto& e : entries_) e.texture->Release();
    entries_.clear();
    index_.clear();
    bytes_ = 0;
    for (auto& w : loose_)
        if (auto t = w.lock()) t->Release();
    loose_.clear();
}

// ---- RasterLook, LookTracker ----

RasterLook RasterLook::Of(Color tint, bool flipX, bool flipY) {
    return {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a), flipX, flipY};
}

bool LookTracker::Changing(Vector2 pixels, Color tint, bool flipX, bool flipY) {
    Vector2 rounded{std::round(pixels.x), std::round(pixels.y)};
    RasterLook look = RasterLook::Of(tint, flipX, flipY);
    if (rounded == pixels_ && look == look_) {
        if (stableFrames_ < kSettleFrames) ++stableFrames_;
    } else {
        stableFrames_ = 0;
        pixels_ = rounded;
        look_ = look;
    }
    return stableFrames_ < kSettleFrames;
}

// ---- View ----

View DefaultView(int width, int height) {
    View v;
    v.width = width;
    v.height = height;
    // Show the whole 7.2 x 12.8 design frame: on tall screens its width decides, on wide ones
    // its height.
    constexpr float kDesignWidth = 7.2f, kDesignHeight = 12.8f;
    v.pixelsPerUnit = std::min(width / kDesignWidth, height / kDesignHeight);
    return v;
}

// ---- RenderContext ----

void RenderContext::DrawTexture(Texture& texture, Vector2 center, Vector2 size, float degrees,
                                bool flipX, bool flipY, Color tint) {
    SDL_Texture* tex = texture.sdl();
    if (!tex || tint.a <= 0.0f || size.x <= 0 || size.y <= 0) return;
    Uint8 alpha = ToByte(tint.a);
    SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex, alpha);
    if (texture.opaque())
        SDL_SetTextureBlendMode(tex, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Whole pixels, so a raster made at the drawn size is copied unscaled.
    SDL_Rect dst{int(std::lround(center.x - size.x * 0.5f)),
                 int(std::lround(center.y - size.y * 0.5f)), int(std::lround(size.x)),
                 int(std::lround(size.y))};
    if (dst.w <= 0 || dst.h <= 0) return;
    if (dst.x >= view_.width || dst.y >= view_.height || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) {
        if (degrees == 0.0f) return;  // off target
    }
    ++drawCalls;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (record)
        record->push_back({tex, dst.x, dst.y, dst.w, dst.h, degrees, flip, ToByte(tint.r),
                           ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)});
    if (degrees == 0.0f && !flipX && !flipY) {
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
        return;
    }
    // SDL turns clockwise on a y-down target; our angles turn counter-clockwise.
    SDL_RenderCopyEx(renderer_, tex, nullptr, &dst, -degrees, nullptr, SDL_RendererFlip(flip));
}

void RenderContext::DrawSprite(const Sprite& sprite, Vector2 center, Vector2 size, float degrees,
                               bool flipX, bool flipY, Color tint, bool animating) {
    if (tint.a <= 0.0f) return;
    int w = int(std::lround(size.x)), h = int(std::lround(size.y));
    if (w < 1 || h < 1) return;
    if (sprite.isSvg() && !animating) {
        // The look holds: copy a raster with the tint and mirroring baked in.
        if (auto tex = textures_.Get(sprite, w, h, RasterLook::Of(tint, flipX, flipY)))
            DrawTexture(*tex, center, size, degrees, false, false, Color::White());
        return;
    }
    std::shared_ptr<Texture> tex;
    if (sprite.isSvg()) tex = textures_.Nearest(sprite, w, h);
    if (!tex) tex = textures_.Get(sprite, w, h);
    if (tex) DrawTexture(*tex, center, size, degrees, flipX, flipY, tint);
}

void RenderContext::FillRect(Vector2 center, Vector2 size, Color color) {
    if (color.a <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_Rect r{int(std::lround(center.x - size.x * 0.5f)),
               int(std::lround(center.y - size.y * 0.5f)), int(std::lround(size.x)),
               int(std::lround(size.y))};
    SDL_RenderFillRect(renderer_, &r);
    ++drawCalls;
}

// ---- RenderSystem ----

RenderSystem::~RenderSystem() {
    OnShutdown();
}

void RenderSystem::OnShutdown() {
    if (textures_) textures_->Clear();
}

void RenderSystem::SetTarget(SDL_Renderer* renderer, int width, int height) {
    if (renderer != renderer_) {
        if (textures_) textures_->Clear();
        textures_ = renderer ? std::make_unique<TextureCache>(renderer) : nullptr;
        renderer_ = renderer;
        ++generation_;
    }
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

View RenderSystem::CurrentView() const {
    View view = DefaultView(width_, height_);
    if (Camera* cam = Camera::main()) {
        Vector3 p = cam->transform()->position();
        view.center = {p.x, p.y};
        // The camera fits to engine::Screen; a target of another size shows the same frame.
        view.pixelsPerUnit =
            cam->PixelsPerUnit() * float(height_) / float(std::max(1, Screen::height()));
        view.background = cam->backgroundColor;
    }
    return view;
}

void RenderSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render && renderer_) DrawFrame();
}

namespace {
struct WorldItem {
    Renderable* renderable;
    int layer, order;
    float z;
    size_t sequence;
};

struct ScreenItem {
    ScreenLayer* layer;
    int order;
    size_t sequence;
};

void Collect(GameObject* o, std::vector<WorldItem>& world, std::vector<ScreenItem>& screen) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (auto& c : o->components()) {
        if (!c->enabled() || c->IsPendingDestroy()) continue;
        if (auto* s = dynamic_cast<ScreenLayer*>(c.get())) {
            // A canvas draws its own subtree.
            screen.push_back({s, s->ScreenSortingOrder(), screen.size()});
            return;
        }
        if (auto* r = dynamic_cast<Renderable*>(c.get()))
            world.push_back({r, r->RenderSortingLayer(), r->RenderSortingOrder(),
                             o->transform()->position().z, world.size()});
    }
    for (auto& child : o->children()) Collect(child.get(), world, screen);
}
}  // namespace

void RenderSystem::DrawFrame() {
    if (!renderer_) return;
    View view = CurrentView();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(view.background.r), ToByte(view.background.g),
                           ToByte(view.background.b), 255);
    SDL_RenderClear(renderer_);

    static thread_local std::vector<WorldItem> world;
    static thread_local std::vector<ScreenItem> screen;
    world.clear();
    screen.clear();
    World::Current().ForEachRoot([&](GameObject* root) { Collect(root, world, screen); });
    std::sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.sequence < b.sequence;
    });
    std::stable_sort(screen.begin(), screen.end(),
                     [](const ScreenItem& a, const ScreenItem& b) { return a.order < b.order; });

    RenderContext context(renderer_, *textures_, view);
    context.record = record_;
    for (auto& item : world) item.renderable->Render(context);
    for (auto& item : screen) item.layer->RenderScreen(context);
    lastDrawCalls_ = context.drawCalls;
}

}  // namespace engine
