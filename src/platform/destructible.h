// Destructible sprites: an image with its own alpha mask that stamps erase, for stains to scrub
// away. A stamp is the alpha of another image, laid over the world at a centre, a size (world
// units) and an angle; where it is opaque it takes opacity off every destructible sprite under it.
//
//   engine::Destructible::StampAll("Textures/Stains/stamp", centre, {5, 5}, 0, 1);
//   if (stain->RemainingAlpha() < 0.0001f) Clean();
//
// Masks are kept on the CPU, so stamping and the remaining alpha work headless; a drawn sprite
// uploads its mask to a texture of its own when it changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/alpha_target.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace engine {

// The opacity of an image sampled on a grid, rows from the top.
class AlphaMap {
public:
    AlphaMap() = default;
    AlphaMap(int width, int height, std::vector<uint8_t> alpha)
        : width_(width), height_(height), alpha_(std::move(alpha)) {}

    // The stamp shape of an image, rasterised once per path at `resolution` x `resolution`.
    // nullptr (logged) when the image does not load.
    static std::shared_ptr<const AlphaMap> LoadStamp(const SpriteRef& image, int resolution = 128);
    static void ClearCache();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return alpha_.empty(); }
    // Bilinear opacity 0..1 at (u, v) in 0..1 from the bottom-left; 0 outside.
    float Sample(float u, float v) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> alpha_;
};

class DestructibleSprite : public Component, public Renderable, public AlphaTarget {
public:
    SpriteRef sprite;
    Color color;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Drawn size in world units before the transform's scale; (0, 0) is the sprite's own size.
    Vector2 size;
    // Mask cells per world unit of `size` (each side is capped at 1024 cells).
    float maskPixelsPerUnit = 64;

    // Reads the mask from the sprite again: every earlier stamp is undone.
    void Rebuild();
    // The share of the sprite's opacity still left: 1 untouched, 0 fully erased (also when the
    // sprite has no opaque pixel or does not load).
    float RemainingAlpha() const;
    // Erases with a stamp centred at `center` (world), `stampSize` world units big, turned by
    // `degrees` counter-clockwise. Each cell loses stamp opacity x `hardness` (0..1) of full
    // opacity. False when the stamp misses the sprite.
    bool Stamp(const AlphaMap& stamp, Vector2 center, Vector2 stampSize, float degrees,
               float hardness);
    // The current opacity 0..1 of the mask at a world point; 0 off the sprite.
    float AlphaAt(Vector2 world) const;

    int maskWidth() const {
        EnsureMask();
        return maskW_;
    }
    int maskHeight() const {
        EnsureMask();
        return maskH_;
    }
    Vector2 DrawSize() const;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    int RenderSortingLayer() const override { return sortingLayer; }
    int RenderSortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& context) override;

private:
    // The mask is made from the sprite on first need and again when the sprite or size changes.
    void EnsureMask() const;
    void BuildMask() const;
    // World point to mask cell coordinates (x right, y down, in cells).
    bool WorldToCell(Vector2 world, float& cx, float& cy) const;

    mutable int maskW_ = 0, maskH_ = 0;
    mutable std::vector<uint8_t> rgb_;    // colour of each cell, 3 bytes
    mutable std::vector<uint8_t> alpha_;  // current opacity of each cell
    mutable int64_t originalSum_ = 0, currentSum_ = 0;
    mutable std::string builtFrom_;
    mutable Vector2 builtSize_;
    mutable bool built_ = false;
    mutable bool dirty_ = true;
    std::shared_ptr<Texture> texture_;
    uint64_t textureGeneration_ = 0;
    std::vector<uint32_t> upload_;
};

// The destructible sprites of one world, for the operation that stamps them all at once.
class DestructibleWorld final : public Subsystem {
public:
    void Register(DestructibleSprite* sprite);
    void Unregister(DestructibleSprite* sprite);
    // Enabled sprites, in the order they were enabled.
    std::vector<DestructibleSprite*> Sprites() const;

private:
    std::vector<Ref<DestructibleSprite>> sprites_;
};

namespace Destructible {
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Stamps every enabled destructible sprite whose sorting layer (0..31) is in `layerMask` with the
// image `stamp`; see DestructibleSprite::Stamp for the rest. Returns how many sprites it touched.
// A stamp image that does not load is logged and stamps nothing.
int StampAll(const SpriteRef& stamp, Vector2 center, Vector2 size, float degrees, float hardness,
             uint32_t layerMask = kAllLayers);
int StampAll(const AlphaMap& stamp, Vector2 center, Vector2 size, float degrees, float hardness,
             uint32_t layerMask = kAllLayers);
}  // namespace Destructible

}  // namespace engine
