#include "platform/render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

std::shared_ptr<Texture> TextureCache::Get(const Sprite& sprite, int width, int height) {
    if (!renderer_) return nullptr;
    std::string key = sprite.path();
    if (sprite.isSvg()) {
        if (width < 1 || height < 1) return nullptr;
        key += '#' + std::to_string(width) + 'x' + std::to_string(height);
    }
    if (auto it = index_.find(key); it != index_.end()) {
        Touch(it->second);
        return it->second->texture;
    }
    if (failed_.count(sprite.path())) return nullptr;

    auto started = std::chrono::steady_clock::now();
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes().data(), int(sprite.bytes().size()));
    SDL_Surface* surface = nullptr;
    if (sprite.isSvg()) {
        // The rasteriser keeps the aspect and fits inside the box it is given, so ask for the
        // aspect-kept size that covers the whole box; the other axis is then scaled down.
        Vector2 natural = sprite.pixelSize();
        float s = std::max(width / natural.x, height / natural.y);
        int rw_ = std::max(1, int(std::ceil(natural.x * s - 0.01f)));
        int rh_ = std::max(1, int(std::ceil(natural.y * s - 0.01f)));
        {
            // SDL_image 2.6 leaks the parsed picture of an SVG it finds to have no size (a
            // damaged file); that is the library's, and must not fail our leak checks.
            LibraryLeaksIgnored ignore;
            surface = IMG_LoadSizedSVG_RW(rw, rw_, rh_);
        }
        ++rasterCount_;
    } else {
        surface = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!surface) {
        LogImageFailure(failed_, sprite, "cannot be decoded");
        return nullptr;
    }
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
    entries_.push_front(
        {key, &sprite, sprite.isSvg() ? width : w, sprite.isSvg() ? height : h, texture});
    index_[key] = entries_.begin();
    bytes_ += size_t(entries_.front().width) * size_t(entries_.front().height) * 4;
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
        if (it->sprite != &sprite) continue;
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
    SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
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
    std::shared_ptr<Texture> tex;
    if (sprite.isSvg() && animating) tex = textures_.Nearest(sprite, w, h);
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
