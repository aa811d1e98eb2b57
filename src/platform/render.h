// Drawing on SDL's renderer: textures and their cache, the world-to-pixel view, and the render
// subsystem that draws every sprite, particle system and interface canvas once per frame.
//
// Order of a frame's drawing: the camera's background colour; world things (sprites, particles)
// by sorting layer, then sorting order, then farther z first, then hierarchy order; then the
// canvases by their sorting order, each in hierarchy order (children over parents).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/world.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class Sprite;
class Canvas;
class RasterWorkers;
struct RasterTraits;

// What making textures has cost so far, summed over the cache's life: benchmarks read it before
// and after a frame to tell rasterising and text from the rest of the drawing.
struct TextureCosts {
    double rasterSeconds = 0;  // SVG rasterising and PNG decoding, texture upload included
    int rasters = 0;
    double textSeconds = 0;  // text layout and glyph rendering, texture upload included
    int texts = 0;
    int ahead = 0;  // rasters made on worker threads and taken in (their upload is in rasterSeconds)
    std::string lastRaster;  // "path WxH" of the latest raster, to name a slow frame's cause
    double waitSeconds = 0;  // the main thread waiting for rasters the frame draws (in rasterSeconds)

    // Each raster taken in, when `keepLog` is set (benchmarks clear the log every frame).
    struct Made {
        std::string what;  // "path WxH"
        double seconds;    // making it, on whichever thread did
        char where;        // 'd' made as drawn, 'u' urgent (on a worker or while waiting), 'a' ahead
    };
    bool keepLog = false;
    std::vector<Made> log;
};

// Adds the time from its making to its end to `costs` as one text rendered.
class TextCostScope {
public:
    explicit TextCostScope(TextureCosts& costs);
    ~TextCostScope();
    TextCostScope(const TextCostScope&) = delete;
    TextCostScope& operator=(const TextCostScope&) = delete;

private:
    TextureCosts& costs_;
    std::chrono::steady_clock::time_point started_;
};

// An SDL texture owned by the cache of the renderer that made it. Reads as empty once that
// renderer is gone, so nothing outlives its renderer.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(SDL_Texture* texture, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return texture_ != nullptr; }
    void Release();
    // Every pixel fully covers what is under it: drawn untinted it is copied, not blended.
    bool opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // Every pixel is this one colour (ARGB): drawn as a fill, not copied.
    bool uniform() const { return uniform_; }
    uint32_t uniformColor() const { return uniformColor_; }
    void SetUniform(uint32_t argb) {
        uniform_ = true;
        uniformColor_ = argb;
    }
    // Made readable for a software target (its pixels are drawn from straight when turned,
    // scaled or tinted): true and the pixels when it is.
    bool readable() const { return readable_; }
    void SetReadable(bool readable) { readable_ = readable; }
    bool ReadPixels(const uint32_t*& pixels, int& pitch) const;
    // Bumped by whoever writes new pixels into the texture in place (a light map, an erased
    // mask), so a layer composed from the old ones is not reused.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

private:
    SDL_Texture* texture_;
    int width_, height_;
    bool opaque_ = false;
    bool uniform_ = false;
    uint32_t uniformColor_ = 0;
    bool readable_ = false;
    uint64_t version_ = 0;
};

// What a raster has baked into its pixels besides the art: a tint (alpha included) and
// mirrorings. The software renderer copies a tinted, mirrored or scaled texture several times
// slower than a plain one, so a look that holds is baked once and then copied plainly.
struct RasterLook {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool flipX = false, flipY = false;

    static RasterLook Of(Color tint, bool flipX, bool flipY);
    bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255 && !flipX && !flipY; }
    bool operator==(const RasterLook&) const = default;
};

// Counts the frames a drawn look (pixel size, tint, mirroring) has held, so that sizes and
// tints in motion reuse a raster instead of making one per frame.
class LookTracker {
public:
    static constexpr int kSettleFrames = 3;
    // Notes this frame's look; true while it has changed within the last few frames.
    bool Changing(Vector2 pixels, Color tint, bool flipX, bool flipY);

private:
    Vector2 pixels_{-1, -1};
    RasterLook look_;
    int stableFrames_ = 0;
};

// Textures of one SDL renderer. SVG sprites are rasterised at the pixel size they are drawn at
// and kept per size (a scaled blit costs about three times an unscaled one in the software
// renderer); PNG sprites are decoded once and scaled when drawn. Least recently used sizes are
// dropped past a byte budget.
class TextureCache {
public:
    // `readable`: textures are made so their pixels can be read back (a software target that is
    // drawn into straight).
    explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = 48u << 20,
                          bool readable = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite at exactly `width` x `height` pixels with `look` baked in (SVG), or at its
    // natural size as it is (PNG: the look is not baked). nullptr when the image cannot be
    // decoded (logged once with its path).
    std::shared_ptr<Texture> Get(const Sprite& sprite, int width, int height,
                                 const RasterLook& look = {});
    // Any rasterised size of an SVG sprite already cached with no look or `look` baked in,
    // preferring the nearest to the given size; nullptr if none. `baked` tells which. Lets
    // animated sizes reuse a raster instead of making one per frame.
    std::shared_ptr<Texture> Nearest(const Sprite& sprite, int width, int height,
                                     const RasterLook& look = {}, bool* baked = nullptr);
    // A texture from a surface (text blocks); the surface stays owned by the caller.
    std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);

    // Rasters ahead of their first draw. With workers, Request() has an SVG raster made on a
    // worker thread and Collect() takes the finished ones in; with none (the default) Request()
    // makes it at once. Nothing is done for a raster cached or asked for already.
    void SetWorkers(int threads);
    int workers() const { return workerThreads_; }
    // An `urgent` request is for something drawn this frame: FinishUrgent() waits for it.
    void Request(const Sprite& sprite, int width, int height, const RasterLook& look = {},
                 bool urgent = false);
    // Makes the urgent requests (on this thread too) and takes every finished raster in.
    void FinishUrgent();
    // Uploads the rasters the workers finished (main thread, before drawing a frame): all that
    // a frame waits for, and of those made ahead about one big raster's worth a frame, so a
    // batch made ahead (a room) is not all uploaded in the frame it comes in.
    void Collect();
    static constexpr size_t kAheadBytesPerFrame = 4u << 20;
    // Waits for every request and takes it in.
    void Finish();
    bool Cached(const Sprite& sprite, int width, int height, const RasterLook& look = {}) const;
    size_t pendingCount() const { return pending_.size(); }
    // Rasters a frame asked for as urgent that are not in yet.
    int urgentPendingCount() const;
    // Rasters asked for as urgent or made as drawn so far: a frame waited for them.
    uint64_t urgentAsks() const { return urgentAsks_; }
    // Frees every texture (the renderer is about to go away).
    void Clear();

    size_t bytes() const { return bytes_; }
    // Pixels of the live textures made from surfaces (text blocks, light maps): held by what
    // draws them, outside the budget.
    size_t looseBytes() const;
    size_t budget() const { return budget_; }
    size_t entryCount() const { return entries_.size(); }
    int rasterCount() const { return rasterCount_; }
    TextureCosts& costs() { return costs_; }
    static std::string KeyOf(const Sprite& sprite, int width, int height, const RasterLook& look);

private:
    struct Entry {
        std::string key;
        const Sprite* sprite;
        int width, height;
        RasterLook look;  // baked in
        std::shared_ptr<Texture> texture;
        size_t bytes;  // counted against the budget
    };
    void Touch(std::list<Entry>::iterator it);
    // Drops the least recently used textures until `incoming` more bytes fit the budget.
    void Trim(size_t incoming);
    // `known`: the raster's traits when already found (on a worker); else found here.
    void Insert(std::string key, const Sprite* sprite, const RasterLook& look, SDL_Surface* surface,
                const RasterTraits* known = nullptr);
    // Takes the finished rasters in: the urgent ones and up to `aheadBytes` of the others.
    void TakeIn(size_t aheadBytes);
    SDL_Texture* MakeTexture(SDL_Surface* surface) const;

    SDL_Renderer* renderer_;
    bool readable_ = false;
    size_t budget_;
    size_t bytes_ = 0;
    int rasterCount_ = 0;
    TextureCosts costs_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::vector<std::weak_ptr<Texture>> loose_;  // made from surfaces; released on Clear
    std::set<std::string> failed_;               // sprites that would not decode, reported once
    std::unique_ptr<RasterWorkers> workers_;
    int workerThreads_ = 0;
    std::set<std::string> pending_;  // keys asked of the workers, not yet taken in
    uint64_t urgentAsks_ = 0;
};

// How world units map onto the target's pixels this frame.
struct View {
    int width = 720, height = 1280;  // target pixels
    Vector2 center;                  // world point at the middle of the target
    float pixelsPerUnit = 100;
    Color background{1.0f, 0.957f, 0.878f, 1};  // palette cream

    // Pixels with the origin top-left, y down (SDL's convention).
    Vector2 WorldToPixel(Vector3 world) const {
        return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
                height * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
};

// The view when a scene has no camera: a portrait 9:16 design frame of 7.2 x 12.8 world units
// centred on the origin, fitted so the whole frame shows on any window shape.
View DefaultView(int width, int height);

// One texture copy as the renderer issued it (benchmarks replay these with bare SDL calls).
struct DrawRecord {
    SDL_Texture* texture;
    int x, y, w, h;
    float degrees;
    int flip;
    uint8_t r, g, b, a;
};

// One draw as the render context issues it: the still layer compares these frame to frame.
struct DrawOp {
    enum Kind : uint8_t { Clear, Fill, Copy } kind = Clear;
    Texture* texture = nullptr;    // Copy
    std::shared_ptr<Texture> held;  // keeps the texture's address from being reused meanwhile
    uint64_t version = 0;
    int x = 0, y = 0, w = 0, h = 0;
    float degrees = 0;
    bool flipX = false, flipY = false;
    uint8_t r = 0, g = 0, b = 0, a = 0;

    // The same draw as `o`, of pixels that have not changed since (a texture no one holds can
    // not be told from a new one at its address, so it never matches).
    bool Same(const DrawOp& o) const {
        return kind == o.kind && texture == o.texture && (kind != Copy || (held && o.held)) &&
               version == o.version && x == o.x && y == o.y && w == o.w && h == o.h &&
               degrees == o.degrees && flipX == o.flipX && flipY == o.flipY && r == o.r &&
               g == o.g && b == o.b && a == o.a;
    }
};

class RenderContext;

// The still layer of a software target: the leading draws that repeat frame after frame (the
// room, the board under the pieces that move) are drawn once, the target's pixels kept after
// them, and later frames that begin with the same draws start from those pixels instead.
class StillLayer {
public:
    void Issue(DrawOp op, RenderContext& context);
    // Draws what is still held back and plans the next frame's copy.
    void Finish(RenderContext& context);
    int restores() const { return restores_; }
    size_t keptDraws() const { return keptOps_; }

private:
    void Run(size_t index, RenderContext& context);
    void Capture(RenderContext& context);
    void Restore(RenderContext& context);

    std::vector<DrawOp> last_, current_;
    std::vector<double> lastSeconds_, currentSeconds_;  // what each draw cost
    std::vector<uint32_t> pixels_;  // the target after the first keptOps_ draws of last_
    int width_ = 0, height_ = 0;
    size_t keptOps_ = 0;    // 0: nothing kept
    size_t captureAt_ = 0;  // keep the pixels after this many draws this frame
    bool holding_ = false;  // this frame's draws so far match the kept ones and wait
    bool restored_ = false, captured_ = false;  // this frame
    double copySeconds_ = 0.0004;  // what a copy of the whole target costs (measured)
    int restores_ = 0;
};

// What a draw call gets: the SDL renderer, its textures and the view.
class RenderContext {
public:
    // `pixels`: the surface a software renderer draws into, when known; translucent fills and
    // turned, scaled or tinted copies are then drawn into it straight.
    RenderContext(SDL_Renderer* renderer, TextureCache& textures, const View& view,
                  SDL_Surface* pixels = nullptr)
        : renderer_(renderer), textures_(textures), view_(view), pixels_(pixels) {}

    SDL_Renderer* sdl() const { return renderer_; }
    TextureCache& textures() const { return textures_; }
    const View& view() const { return view_; }

    // Draws `texture` with its centre at `center` (pixels), `size` pixels big, turned by
    // `degrees` counter-clockwise, tinted by `tint` (alpha included).
    void DrawTexture(Texture& texture, Vector2 center, Vector2 size, float degrees, bool flipX,
                     bool flipY, Color tint);
    // Draws a sprite: SVGs are rasterised at the drawn size with the tint and mirroring baked in
    // unless `animating` (then a cached plain raster is scaled and tinted until the look
    // settles).
    void DrawSprite(const Sprite& sprite, Vector2 center, Vector2 size, float degrees, bool flipX,
                    bool flipY, Color tint, bool animating = false);
    void FillRect(Vector2 center, Vector2 size, Color color);
    // The whole target in `background` (the frame's first draw).
    void Clear(Color background);
    // Draws through `still` (software targets), or at once with nullptr (the default).
    void SetStillLayer(StillLayer* still) { still_ = still; }
    // Ends the frame's drawing: whatever the still layer held back is drawn.
    void Finish();
    // Draws `op` now.
    void Execute(const DrawOp& op);
    SDL_Surface* pixels() const { return pixels_; }

    int drawCalls = 0;
    std::vector<DrawRecord>* record = nullptr;

private:
    void Issue(DrawOp op);
    void Copy(const DrawOp& op);
    bool DrawStraight(Texture& texture, const SDL_Rect& dst, float degrees, bool flipX, bool flipY,
                      uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void FillNow(const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    View view_;
    SDL_Surface* pixels_;
    StillLayer* still_ = nullptr;
};

// A world-space thing the render subsystem draws (sprites, particles).
class Renderable {
public:
    virtual ~Renderable() = default;
    virtual int RenderSortingLayer() const = 0;
    virtual int RenderSortingOrder() const = 0;
    virtual void Render(RenderContext& context) = 0;
    // Asks `textures` for the rasters this will draw, ahead of its first draw; `shown` when it is
    // drawn this frame (then asked as urgent). Nothing by default.
    virtual void PrepareRasters(TextureCache& textures, const View& view, bool shown) {}
};

// A screen-space layer drawn after the world (interface canvases).
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual int ScreenSortingOrder() const = 0;
    virtual void RenderScreen(RenderContext& context) = 0;
    // As Renderable::PrepareRasters, for the layer's active subtree.
    virtual void PrepareRasters(TextureCache& textures, const View& view, bool shown) {}
    // Asks ahead for the rasters of `node`, an object of the layer's subtree, as if it were
    // shown now (its descendants as they are set): a window about to open.
    virtual void PrepareSubtree(TextureCache& textures, const View& view, const GameObject& node) {}
};

// Draws the world into a target each Render phase. With no target nothing is drawn (headless
// runs that take no screenshot).
class RenderSystem final : public Subsystem {
public:
    ~RenderSystem() override;
    // The renderer to draw into and its output size in pixels; nullptr detaches (and frees every
    // texture made for the old renderer).
    // `pixels`: the surface a software renderer draws into (screenshots, benchmarks), so the
    // drawing can write some of it straight; nullptr when unknown or not software.
    void SetTarget(SDL_Renderer* renderer, int width, int height, SDL_Surface* pixels = nullptr);
    SDL_Renderer* target() const { return renderer_; }
    TextureCache* textures() { return textures_.get(); }
    // Worker threads that make rasters ahead of their first draw, for this target and the next
    // (the window and benchmarks; 0, the default, rasterises on the main thread when drawn).
    void SetRasterWorkers(int threads);
    // Has the art of `root`'s subtree made on the workers ahead of its showing, as if `root` were
    // shown now (its descendants as they are set): a window the game is about to open. The
    // rasters wait in the cache for the frame that shows it. Nothing without workers.
    void PrepareSoon(GameObject& root);
    // The same for one sprite that may show soon at `worldSize` in world units, before anything
    // that shows it is built (a board's backdrop while the room that opens the board shows).
    // It is asked of the workers once they have nothing else to make and no frame has waited
    // for art for a few frames, so it never holds up the art of the frames around it.
    void PrepareSoon(const Sprite& sprite, Vector2 worldSize);
    // `root`'s subtree as PrepareSoon(root) would, but asked as that sprite is: art that shows
    // within seconds rather than frames (the room a walk leads to). Nothing if `root` is gone
    // by then.
    void PrepareLater(GameObject& root);
    // Frames in a row without a wait for art before a waiting request is asked.
    static constexpr int kQuietFrames = 3;
    // Bumped whenever the target changes; holders of textures compare it to know theirs are gone.
    uint64_t generation() const { return generation_; }

    // The view of the current target (or of the design size when there is none).
    View CurrentView() const;
    int width() const { return width_; }
    int height() const { return height_; }

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;
    // Draws one frame into the target now. The first frames of a newly loaded scene are not
    // drawn while the workers make their art (`mayHold`, with workers, at most
    // kMaxHeldFrames): the target keeps the last frame, the loading screen, so no frame waits
    // for a whole scene's rasters. lastFrameDrawn() tells the host whether to present.
    void DrawFrame(bool mayHold = true);
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    static constexpr int kMaxHeldFrames = 30;
    // The same for a new screen built in the scene (a level or a board that takes the view, a
    // full-screen ad): the frames from the next one on are held while its art is made.
    void HoldForNewScreen() {
        holdWindow_ = kHoldWindowFrames;
        heldFrames_ = 0;
    }
    // Frames after a new screen in which a frame that would wait for art is held.
    static constexpr int kHoldWindowFrames = 4;

    int lastDrawCalls() const { return lastDrawCalls_; }
    // Keeps every texture copy of the following frames in `record` (nullptr stops).
    void SetRecorder(std::vector<DrawRecord>* record) { record_ = record; }
    // Whether a software target reuses the pixels of the draws that repeat frame to frame (on
    // by default).
    void SetStillLayerEnabled(bool on) {
        stillLayer_ = on;
        still_ = StillLayer();
    }
    const StillLayer& stillLayer() const { return still_; }

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* pixels_ = nullptr;
    int width_ = 720, height_ = 1280;
    uint64_t generation_ = 1;
    int rasterWorkers_ = 0;
    std::unique_ptr<TextureCache> textures_;
    int lastDrawCalls_ = 0;
    std::vector<DrawRecord>* record_ = nullptr;
    bool stillLayer_ = true;
    StillLayer still_;
    uint64_t preparedObjects_ = 0;  // objects made and shown at the last look ahead
    struct IdleRequest {
        const Sprite* sprite = nullptr;
        int width = 0, height = 0;
        Ref<GameObject> root;  // instead of a sprite: a subtree as if shown
    };
    std::vector<IdleRequest> idle_;  // asked for when the workers run out of work
    uint64_t urgentAsks_ = 0;        // the cache's count at the last frame
    int quietFrames_ = 0;            // frames since one waited for art
    // Asks for the art of new and newly shown objects; with `wait`, makes what shows now.
    void PrepareAhead(const View& view, bool wait);
    uint64_t drawnSceneLoads_ = 0;  // the world's scene loads seen by the frames so far
    int heldFrames_ = 0;
    int holdWindow_ = 0;  // frames left in which one waiting for art is held
    bool lastFrameDrawn_ = false;
};

}  // namespace engine
