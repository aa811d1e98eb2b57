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
#include "platform/pixel_heap.h"
#include "platform/pixel_ops.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "platform/sprite.h"


namespace engine {


// ---- Texture ----

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {}

Texture::~Texture() {
    Release();
}

// Setting the pointer to null lets this run again, so the destructor does not destroy a texture
// that the cache has already released.
void Texture::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

bool Texture::ReadPixels(const uint32_t*& pixels, int& pitch) const {
    if (!texture_ || !readable_) return false;
    void* data = nullptr;
    if (SDL_LockTexture(texture_, nullptr, &data, &pitch) != 0) return false;
    // A software renderer's texture is its own surface: the pointer stays good after unlocking.
    SDL_UnlockTexture(texture_);
    pixels = static_cast<const uint32_t*>(data);
    return true;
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
// Besides logging once per path, this fills the set that Get checks, so a broken image is not
// decoded again on every frame.
void LogImageFailure(std::set<std::string>& failed, const Sprite& sprite, const char* what) {
    if (failed.insert(sprite.path()).second)
        Debug::LogError("image " + sprite.path() + ": " + what + " (" + SDL_GetError() + ")");
}

// Clamping first keeps the result in 0 to 255; 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes, bool readable)
    : renderer_(renderer), readable_(readable), budget_(budgetBytes) {}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* surface) const {
    if (!readable_ || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    return tex;
}

TextureCache::~TextureCache() {
    Clear();
}

// The list runs from most to least recently used. splice moves the node without invalidating
// iterators, so those stored in index_ stay right.
void TextureCache::Touch(std::list<Entry>::iterator it) {
    if (it != entries_.begin()) entries_.splice(entries_.begin(), entries_, it);
}

void TextureCache::Trim(size_t incoming) {
    // Room is made before a texture is added, so the budget holds at its peak too; a texture
    // over the budget on its own is still kept, alone.
    while (bytes_ + incoming > budget_ && !entries_.empty()) {
        Entry& last = entries_.back();
        bytes_ -= last.bytes;
        last.texture->Release();
        index_.erase(last.key);
        entries_.pop_back();
    }
}

namespace {
std::string LookKey(const RasterLook& look) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "~%02x%02x%02x%02x%s%s", look.r, look.g, look.b, look.a,
                  look.flipX ? "x" : "", look.flipY ? "y" : "");
    return buf;
}
}  // namespace

std::string TextureCache::KeyOf(const Sprite& sprite, int width, int height,
                                const RasterLook& look) {
    std::string key = sprite.path();
    if (sprite.isSvg()) {
        key += '#' + std::to_string(width) + 'x' + std::to_string(height);
        if (!look.plain()) key += LookKey(look);
    }
    return key;
}

bool TextureCache::Cached(const Sprite& sprite, int width, int height,
                          const RasterLook& look) const {
    return index_.count(KeyOf(sprite, width, height, look)) > 0;
}

void TextureCache::Insert(std::string key, const Sprite* sprite, const RasterLook& look,
                          SDL_Surface* surface, const RasterTraits* known) {
    RasterTraits traits = known ? *known : TraitsOf(surface);
    bool opaque = traits.opaque;
    int w = surface->w, h = surface->h;
    // One colour all over (a dim, a plain panel): kept as a single pixel and drawn as a fill.
    uint32_t color = traits.color;
    bool uniform = traits.uniform;
    if (uniform) {
        SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) *static_cast<uint32_t*>(surface->pixels) = color;
    }
    Trim(uniform ? 4 : size_t(w) * size_t(h) * 4);  // room first, so the budget holds at its peak
    SDL_Texture* tex = surface ? MakeTexture(surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!tex) {
        LogImageFailure(failed_, *sprite, "cannot be made a texture");
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex,
                            SDL_ScaleModeLinear);  // scaled PNGs and animated sizes stay smooth
    auto texture = std::make_shared<Texture>(tex, w, h);
    texture->SetOpaque(opaque);
    texture->SetReadable(readable_);
    if (uniform) texture->SetUniform(color);
    size_t bytes = uniform ? 4 : size_t(w) * size_t(h) * 4;
    entries_.push_front({std::move(key), sprite, w, h, look, texture, bytes});
    index_[entries_.front().key] = entries_.begin();
    bytes_ += bytes;
}

std::shared_ptr<Texture> TextureCache::Get(const Sprite& sprite, int width, int height,
                                           const RasterLook& look) {
    if (!renderer_) return nullptr;
    if (sprite.isSvg() && (width < 1 || height < 1)) return nullptr;
    bool baked = sprite.isSvg() && !look.plain();
    std::string key = KeyOf(sprite, width, height, look);
    if (auto it = index_.find(key); it != index_.end()) {
        Touch(it->second);
        return it->second->texture;
    }
    if (failed_.count(sprite.path())) return nullptr;
    // Asked of the workers and not in yet: waited for (it may be being made in bands) rather
    // than made a second time here.
    if (workers_ && pending_.count(key) && workers_->Promote(key)) {
        ++urgentAsks_;
        FinishUrgent();
        if (auto it = index_.find(key); it != index_.end()) {
            Touch(it->second);
            return it->second->texture;
        }
    }

    auto started = std::chrono::steady_clock::now();
    SDL_Surface* surface = nullptr;
    if (sprite.isSvg()) {
        surface = RasterSvg(sprite.bytes(), sprite.pixelSize(), width, height,
                            baked ? look : RasterLook{});
        ++rasterCount_;
        ++urgentAsks_;
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes().data(), int(sprite.bytes().size()));
        surface = IMG_Load_RW(rw, 1);
    }
    if (!surface) {
        LogImageFailure(failed_, sprite, "cannot be decoded");
        return nullptr;
    }
    std::string description =
        sprite.path() + ' ' + std::to_string(surface->w) + 'x' + std::to_string(surface->h);
    Insert(key, &sprite, baked ? look : RasterLook{}, surface);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    costs_.rasterSeconds += seconds;
    ++costs_.rasters;
    if (costs_.keepLog) costs_.log.push_back({description, seconds, 'd'});
    costs_.lastRaster = std::move(description);
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second->texture;
}

void TextureCache::SetWorkers(int threads) {
    if (threads == workerThreads_) return;
    workers_.reset();  // waits for the running jobs
    pending_.clear();
    workerThreads_ = std::max(0, threads);
    if (workerThreads_ > 0) workers_ = std::make_unique<RasterWorkers>(workerThreads_);
}

void TextureCache::Request(const Sprite& sprite, int width, int height, const RasterLook& look,
                           bool urgent) {
    if (!renderer_ || !sprite.isSvg() || width < 1 || height < 1) return;
    if (failed_.count(sprite.path())) return;
    std::string key = KeyOf(sprite, width, height, look);
    if (auto it = index_.find(key); it != index_.end()) {
        Touch(it->second);  // asked for again: wanted soon, so kept over what is not
        return;
    }
    if (pending_.count(key)) {
        // Asked ahead and now shown: this frame waits for it rather than making it again.
        if (urgent && workers_->Promote(key)) ++urgentAsks_;
        return;
    }
    if (urgent) ++urgentAsks_;
    if (!workers_) {
        Get(sprite, width, height, look);
        return;
    }
    auto job = std::make_unique<RasterWorkers::Job>();
    job->key = key;
    job->owner = &sprite;
    job->svg = sprite.bytes();
    job->natural = sprite.pixelSize();
    job->width = width;
    job->height = height;
    job->r = look.r, job->g = look.g, job->b = look.b, job->a = look.a;
    job->flipX = look.flipX, job->flipY = look.flipY;
    job->urgent = urgent;
    pending_.insert(key);
    workers_->Submit(std::move(job));
}

void TextureCache::Collect() { TakeIn(kAheadBytesPerFrame); }

int TextureCache::urgentPendingCount() const { return workers_ ? workers_->urgentCount() : 0; }

void TextureCache::TakeIn(size_t aheadBytes) {
    if (!workers_) return;
    auto finished = workers_->TakeFinished(aheadBytes);
    if (finished.empty()) return;
    auto started = std::chrono::steady_clock::now();
    for (auto& job : finished) {
        pending_.erase(job->key);
        if (!job->surface) continue;  // a sprite that does not decode fails again, logged, on draw
        if (index_.count(job->key)) {
            SDL_FreeSurface(job->surface);  // drawn before it was ready, and made then
            continue;
        }
        RasterLook look{job->r, job->g, job->b, job->a, job->flipX, job->flipY};
        if (costs_.keepLog)
            costs_.log.push_back({job->key, job->seconds, job->urgent ? 'u' : 'a'});
        Insert(job->key, static_cast<const Sprite*>(job->owner), look, job->surface, &job->traits);
        ++rasterCount_;
        ++costs_.ahead;
    }
    costs_.rasterSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void TextureCache::FinishUrgent() {
    if (!workers_) return;
    // Each raster is taken in as soon as it is done rather than the batch at the end: the
    // batch of a new screen can be tens of MiB held beside the cache's budget.
    for (;;) {
        auto started = std::chrono::steady_clock::now();
        bool more = workers_->WorkOnUrgent();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        costs_.rasterSeconds += seconds;
        costs_.waitSeconds += seconds;
        TakeIn(0);
        if (!more) return;
    }
}

void TextureCache::Finish() {
    if (!workers_) return;
    workers_->WaitIdle();
    TakeIn(SIZE_MAX);
}

std::shared_ptr<Texture> TextureCache::Nearest(const Sprite& sprite, int width, int height,
                                               const RasterLook& look, bool* baked) {
    std::list<Entry>::iterator best = entries_.end();
    long bestScore = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->sprite != &sprite || !(it->look.plain() || it->look == look)) continue;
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
    if (baked) *baked = !best->look.plain();
    return best->texture;
}

std::shared_ptr<Texture> TextureCache::FromSurface(SDL_Surface* surface) {
    if (!renderer_ || !surface) return nullptr;
    SDL_Texture* tex = MakeTexture(surface);
    if (!tex) {
        Debug::LogError(std::string("texture from surface failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>(tex, surface->w, surface->h);
    texture->SetReadable(readable_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888);
    if (loose_.size() > 64) {
        loose_.erase(
            std::remove_if(loose_.begin(), loose_.end(), [](auto& w) { return w.expired(); }),
            loose_.end());
    }
    loose_.push_back(texture);
    return texture;
}

size_t TextureCache::looseBytes() const {
    size_t total = 0;
    for (auto& w : loose_)
        if (auto t = w.lock(); t && *t) total += size_t(t->width()) * size_t(t->height()) * 4;
    return total;
}

void TextureCache::Clear() {
    if (workers_) {
        workers_->WaitIdle();
        for (auto& job : workers_->TakeFinished())
            if (job->surface) SDL_FreeSurface(job->surface);
    }
    pending_.clear();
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
    // A 1080 x 2400 target gives min(150, 187.5) = 150, and 1920 x 1080 gives min(266.7, 84.4) =
    // 84.4 pixels per unit.
    v.pixelsPerUnit = std::min(width / kDesignWidth, height / kDesignHeight);
    return v;
}

// ---- RenderContext ----

void RenderContext::DrawTexture(Texture& texture, Vector2 center, Vector2 size, float degrees,
                                bool flipX, bool flipY, Color tint) {
    SDL_Texture* tex = texture.sdl();
    if (!tex || tint.a <= 0.0f || size.x <= 0 || size.y <= 0) return;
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
    DrawOp op;
    op.kind = DrawOp::Copy;
    op.texture = &texture;
    op.held = texture.weak_from_this().lock();
    op.version = texture.version();
    op.x = dst.x, op.y = dst.y, op.w = dst.w, op.h = dst.h;
    op.degrees = degrees;
    op.flipX = flipX, op.flipY = flipY;
    op.r = ToByte(tint.r), op.g = ToByte(tint.g), op.b = ToByte(tint.b), op.a = ToByte(tint.a);
    Issue(std::move(op));
}

void RenderContext::Copy(const DrawOp& op) {
    Texture& texture = *op.texture;
    SDL_Texture* tex = texture.sdl();
    if (!tex) return;
    SDL_Rect dst{op.x, op.y, op.w, op.h};
    if (texture.uniform() && op.degrees == 0.0f) {
        uint32_t c = texture.uniformColor();
        auto scaled = [](uint32_t channel, uint8_t k) { return Uint8((channel * k + 127) / 255); };
        FillNow(dst, scaled((c >> 16) & 0xff, op.r), scaled((c >> 8) & 0xff, op.g),
                scaled(c & 0xff, op.b), scaled(c >> 24, op.a));
        return;
    }
    SDL_SetTextureColorMod(tex, op.r, op.g, op.b);
    SDL_SetTextureAlphaMod(tex, op.a);
    if (texture.opaque())
        SDL_SetTextureBlendMode(tex, op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (DrawStraight(texture, dst, op.degrees, op.flipX, op.flipY, op.r, op.g, op.b, op.a)) return;
    if (op.degrees == 0.0f && !op.flipX && !op.flipY) {
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
        return;
    }
    int flip = (op.flipX ? SDL_FLIP_HORIZONTAL : 0) | (op.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down target; our angles turn counter-clockwise.
    SDL_RenderCopyEx(renderer_, tex, nullptr, &dst, -op.degrees, nullptr, SDL_RendererFlip(flip));
}

void RenderContext::DrawSprite(const Sprite& sprite, Vector2 center, Vector2 size, float degrees,
                               bool flipX, bool flipY, Color tint, bool animating) {
    if (tint.a <= 0.0f) return;
    int w = int(std::lround(size.x)), h = int(std::lround(size.y));
    if (w < 1 || h < 1) return;
    if (!sprite.isSvg()) {
        if (auto tex = textures_.Get(sprite, w, h))
            DrawTexture(*tex, center, size, degrees, flipX, flipY, tint);
        return;
    }
    RasterLook look = RasterLook::Of(tint, flipX, flipY);
    std::shared_ptr<Texture> nearest;
    bool baked = false;
    if (!animating) {
        // The look holds: copy a raster with the tint and mirroring baked in. While a worker
        // makes it, a raster of another size stands in, scaled (and tinted) as it is drawn.
        if (textures_.workers() == 0 || textures_.Cached(sprite, w, h, look) ||
            !(nearest = textures_.Nearest(sprite, w, h, look, &baked))) {
            if (auto tex = textures_.Get(sprite, w, h, look))
                DrawTexture(*tex, center, size, degrees, false, false, Color::White());
            return;
        }
        textures_.Request(sprite, w, h, look);
    } else {
        nearest = textures_.Nearest(sprite, w, h, look, &baked);
        // A size in motion that has grown well past every raster has a sharper one made.
        if (nearest && textures_.workers() > 0 &&
            (nearest->width() * 4 < w * 3 || nearest->height() * 4 < h * 3))
            textures_.Request(sprite, w, h);
    }
    if (!nearest) nearest = textures_.Get(sprite, w, h);
    if (!nearest) return;
    if (baked)
        DrawTexture(*nearest, center, size, degrees, false, false, Color::White());
    else
        DrawTexture(*nearest, center, size, degrees, flipX, flipY, tint);
}

bool RenderContext::DrawStraight(Texture& texture, const SDL_Rect& dst, float degrees, bool flipX,
                                 bool flipY, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The software renderer turns through scratch surfaces, one pass each, and blends a pixel at
    // a time; drawn straight into its target a turn is one pass, and a copy blends four pixels
    // at a time. Opaque plain copies, stretches and mirrors stay with SDL.
    if (!pixels_ || !texture.readable() || texture.uniform()) return false;
    // Only the plain blend is done here (a light map multiplies what is under it).
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    if (SDL_GetTextureBlendMode(texture.sdl(), &mode) != 0) return false;
    if (mode != SDL_BLENDMODE_BLEND && !(mode == SDL_BLENDMODE_NONE && texture.opaque()))
        return false;
    bool tinted = (r & g & b & a) != 255;
    bool scaled = dst.w != texture.width() || dst.h != texture.height();
    bool plain = degrees == 0.0f && !flipX && !flipY && !scaled;
    if (plain && !tinted && texture.opaque()) return false;
    // Scaled or mirrored but not turned, SDL's own stretch or mirror is quicker than sampling
    // each pixel.
    if (degrees == 0.0f && !plain) return false;
    PixelImage image;
    image.width = texture.width();
    image.height = texture.height();
    if (!texture.ReadPixels(image.pixels, image.pitch)) return false;
    if (plain) {
        SDL_RenderFlush(renderer_);
        return BlendCopy(pixels_, {0, 0, view_.width, view_.height}, image, dst.x, dst.y, r, g,
                         b, a);
    }
    QuadPlacement quad;
    quad.centerX = dst.x + dst.w * 0.5f;
    quad.centerY = dst.y + dst.h * 0.5f;
    quad.width = float(dst.w);
    quad.height = float(dst.h);
    quad.degrees = -degrees;  // clockwise on a y-down target, as SDL turns
    quad.flipX = flipX;
    quad.flipY = flipY;
    quad.r = r, quad.g = g, quad.b = b, quad.a = a;
    SDL_RenderFlush(renderer_);  // what SDL has queued lands first
    return BlendQuad(pixels_, {0, 0, view_.width, view_.height}, image, quad);
}

void RenderContext::FillNow(const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a == 0) return;
    // A translucent fill of a software target blends four pixels at a time, several times
    // faster than SDL's per-pixel blend.
    if (pixels_ && a < 255) {
        SDL_RenderFlush(renderer_);
        if (BlendFill(pixels_, {rect.x, rect.y, rect.w, rect.h}, r, g, b, a)) return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &rect);
}

void RenderContext::FillRect(Vector2 center, Vector2 size, Color color) {
    if (color.a <= 0.0f) return;
    SDL_Rect r{int(std::lround(center.x - size.x * 0.5f)),
               int(std::lround(center.y - size.y * 0.5f)), int(std::lround(size.x)),
               int(std::lround(size.y))};
    DrawOp op;
    op.kind = DrawOp::Fill;
    op.x = r.x, op.y = r.y, op.w = r.w, op.h = r.h;
    op.r = ToByte(color.r), op.g = ToByte(color.g), op.b = ToByte(color.b), op.a = ToByte(color.a);
    Issue(std::move(op));
    ++drawCalls;
}

void RenderContext::Clear(Color background) {
    DrawOp op;
    op.kind = DrawOp::Clear;
    op.r = ToByte(background.r), op.g = ToByte(background.g), op.b = ToByte(background.b);
    op.a = 255;
    Issue(std::move(op));
}

void RenderContext::Execute(const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Clear:
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, 255);
            SDL_RenderClear(renderer_);
            break;
        case DrawOp::Fill:
            FillNow({op.x, op.y, op.w, op.h}, op.r, op.g, op.b, op.a);
            break;
        case DrawOp::Copy:
            Copy(op);
            break;
    }
}

void RenderContext::Issue(DrawOp op) {
    if (!still_) {
        Execute(op);
        return;
    }
    still_->Issue(std::move(op), *this);
}

void RenderContext::Finish() {
    if (still_) still_->Finish(*this);
}

// ---- RenderSystem ----

RenderSystem::~RenderSystem() {
    // May follow an earlier OnShutdown; clearing an empty cache does nothing.
    OnShutdown();
}

void RenderSystem::OnShutdown() {
    if (textures_) textures_->Clear();
}

void RenderSystem::SetTarget(SDL_Renderer* renderer, int width, int height, SDL_Surface* pixels) {
    if (renderer != renderer_ || (pixels != nullptr) != (pixels_ != nullptr)) {
        if (renderer) ReturnFreedPixelBuffers();
        if (textures_) textures_->Clear();
        textures_ = renderer
                        ? std::make_unique<TextureCache>(renderer, 48u << 20, pixels != nullptr)
                        : nullptr;
        if (textures_) textures_->SetWorkers(rasterWorkers_);
        renderer_ = renderer;
        ++generation_;
        idle_.clear();
    }
    if (width != width_ || height != height_) idle_.clear();  // asked for at the old size
    pixels_ = renderer ? pixels : nullptr;
    still_ = StillLayer();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void RenderSystem::SetRasterWorkers(int threads) {
    rasterWorkers_ = std::max(0, threads);
    if (textures_) textures_->SetWorkers(rasterWorkers_);
}

View RenderSystem::CurrentView() const {
    View view = DefaultView(width_, height_);
    // Without a main camera the default view stands. With one, the scale follows the target's
    // height: 100 pixels per unit on a 1920 high screen becomes 50 on a 960 high target.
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
// The sequence is the item's place in the tree walk and settles ties in the sort.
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

// Walks depth first, parents before children. An inactive or dying object hides its whole subtree,
// while a disabled component is skipped alone. Once a screen layer is found, the object's
// remaining components and its children are left to that layer.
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

namespace {
// `asShown`: `o` is walked even if hidden (a window about to open); its children never are.
void PrepareTree(GameObject* o, TextureCache& textures, const View& view, bool shown,
                 bool asShown = false) {
    // Only what shows: the art of every hidden window and room at once would crowd the
    // cache's budget out with rasters not drawn for a long while.
    if (o->IsPendingDestroy() || !(o->activeSelf() || asShown)) return;
    for (auto& c : o->components()) {
        if (c->IsPendingDestroy()) continue;
        if (auto* s = dynamic_cast<ScreenLayer*>(c.get())) {
            s->PrepareRasters(textures, view, shown);  // a canvas walks its own subtree
            return;
        }
        if (auto* r = dynamic_cast<Renderable*>(c.get()))
            r->PrepareRasters(textures, view, shown && c->enabled());
    }
    for (auto& child : o->children()) PrepareTree(child.get(), textures, view, shown);
}

// `root` as if shown now; under a screen layer (a window of an interface canvas), the layer
// knows where it lands.
void PrepareAsShown(GameObject* root, TextureCache& textures, const View& view) {
    for (GameObject* up = root; up; up = up->parentObject())
        for (auto& c : up->components())
            if (auto* layer = dynamic_cast<ScreenLayer*>(c.get())) {
                layer->PrepareSubtree(textures, view, *root);
                return;
            }
    PrepareTree(root, textures, view, false, true);
}
}  // namespace

void RenderSystem::PrepareSoon(GameObject& root) {
    if (!textures_ || textures_->workers() == 0) return;
    PrepareAsShown(&root, *textures_, CurrentView());
}

void RenderSystem::PrepareSoon(const Sprite& sprite, Vector2 worldSize) {
    if (!textures_ || textures_->workers() == 0 || !sprite.isSvg()) return;
    float ppu = CurrentView().pixelsPerUnit;
    IdleRequest r{&sprite, int(std::lround(worldSize.x * ppu)), int(std::lround(worldSize.y * ppu)),
                  {}};
    for (const IdleRequest& q : idle_)
        if (q.sprite == r.sprite && q.width == r.width && q.height == r.height) return;
    idle_.push_back(r);
}

void RenderSystem::PrepareLater(GameObject& root) {
    if (!textures_ || textures_->workers() == 0) return;
    for (const IdleRequest& q : idle_)
        if (q.root == &root) return;
    IdleRequest r;
    r.root = &root;
    idle_.push_back(r);
}

void RenderSystem::PrepareAhead(const View& view, bool wait) {
    // New or newly shown objects (a level, a window, a board) are looked over for the art they
    // show, and their rasters made on the workers together before they are first drawn.
    uint64_t changes = GameObject::createdCount() + GameObject::shownCount();
    if (textures_->workers() == 0) return;
    if (changes != preparedObjects_) {
        preparedObjects_ = changes;
        World::Current().ForEachRoot(
            [&](GameObject* root) { PrepareTree(root, *textures_, view, true); });
    }
    // What shows this frame is made now, on every worker and this thread at once, rather than
    // one after another as the drawing meets it (also what held frames asked for and is not
    // in yet).
    if (wait) textures_->FinishUrgent();
}

void RenderSystem::DrawFrame(bool mayHold) {
    lastFrameDrawn_ = false;
    if (!renderer_) return;
    View view = CurrentView();
    SDL_SetRenderTarget(renderer_, nullptr);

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

    textures_->Collect();
    uint64_t sceneLoads = World::Current().sceneLoadCount();
    if (sceneLoads != drawnSceneLoads_) {
        drawnSceneLoads_ = sceneLoads;
        HoldForNewScreen();
    }
    // A new screen's parts may set their art in their first frames: each of those frames
    // that would wait for art is held too.
    if (mayHold && holdWindow_ > 0 && textures_->workers() > 0 && heldFrames_ < kMaxHeldFrames) {
        PrepareAhead(view, false);
        if (textures_->urgentPendingCount() > 0) {
            ++heldFrames_;
            return;
        }
    }
    if (holdWindow_ > 0 && --holdWindow_ == 0) heldFrames_ = 0;
    lastFrameDrawn_ = true;
    PrepareAhead(view, true);
    // One waiting request at a time, once the workers have made all else asked of them and the
    // frames have stopped waiting for art: a screen that has just changed often asks for more
    // in its next frames, and a raster made ahead then would hold them up.
    if (textures_->urgentAsks() != urgentAsks_) {
        urgentAsks_ = textures_->urgentAsks();
        quietFrames_ = 0;
    } else if (quietFrames_ < kQuietFrames) {
        ++quietFrames_;
    }
    if (!idle_.empty() && textures_->pendingCount() == 0 && quietFrames_ >= kQuietFrames) {
        IdleRequest r = idle_.front();
        idle_.erase(idle_.begin());
        if (r.sprite)
            textures_->Request(*r.sprite, r.width, r.height);
        else if (GameObject* root = r.root.Get())
            PrepareAsShown(root, *textures_, view);
    }
    RenderContext context(renderer_, *textures_, view, pixels_);
    context.record = record_;
    if (pixels_ && stillLayer_) context.SetStillLayer(&still_);
    context.Clear(view.background);
    for (auto& item : world) item.renderable->Render(context);
    for (auto& item : screen) item.layer->RenderScreen(context);
    context.Finish();
    lastDrawCalls_ = context.drawCalls;
}

}  // namespace engine
