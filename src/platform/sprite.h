// Sprites (SVG or PNG images found by resource path) and the SpriteRenderer that draws one in
// the world with a colour, flips and a sorting layer and order.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/alpha_target.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"

namespace engine {

// An image asset. "Textures/Fixture/cat" is assets/Textures/Fixture/cat.svg or .png (SVG first).
class Sprite {
public:
    static constexpr float kPixelsPerUnit = 100;

    // Cached by path. nullptr, logged with the path, when the file is missing or not an image.
    static std::shared_ptr<const Sprite> Load(std::string_view path);
    // Builds a sprite from bytes already in memory (tests, tools); nullptr when not an image.
    static std::shared_ptr<const Sprite> FromBytes(std::string path, std::string bytes, bool svg);
    static void ClearCache();

    const std::string& path() const { return path_; }
    bool isSvg() const { return svg_; }
    const std::string& bytes() const { return bytes_; }
    // Natural size in pixels (the SVG's width and height, the PNG's pixels).
    Vector2 pixelSize() const { return pixelSize_; }
    // Natural size in world units.
    Vector2 worldSize() const { return pixelSize_ / kPixelsPerUnit; }

private:
    std::string path_;
    std::string bytes_;
    bool svg_ = false;
    Vector2 pixelSize_;
};

// A sprite named in a field: the path, loaded on first use.
struct SpriteRef {
    std::string path;

    SpriteRef() = default;
    SpriteRef(std::string p) : path(std::move(p)) {}  // NOLINT: paths read naturally as sprites
    SpriteRef(const char* p) : path(p) {}             // NOLINT
    // The sprite, or nullptr when the path is empty or does not load.
    const Sprite* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const SpriteRef& o) const { return path == o.path; }

private:
    mutable std::shared_ptr<const Sprite> loaded_;
    mutable std::string loadedPath_;
};

class SpriteRenderer : public Component, public Renderable, public AlphaTarget {
public:
    SpriteRef sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Drawn size in world units before the transform's scale; (0, 0) is the sprite's own size.
    Vector2 size;

    // The size drawn before scale: `size`, or the sprite's natural size.
    Vector2 DrawSize() const;
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    int RenderSortingLayer() const override { return sortingLayer; }
    int RenderSortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& context) override;

private:
    LookTracker look_;
};

}  // namespace engine
