// Pixel work done straight on a 32-bit surface, where the software renderer's own routines are
// slow: a translucent fill (the dim behind a window) and a turned, scaled and tinted copy of a
// texture (skeleton parts, particles) in one pass, with no scratch surfaces.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace engine {

// A rectangle of pixels, clipped by the caller or by the functions below.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Blends `r g b` at opacity `a` (0..255) over `rect` of `target`, as the renderer's blend mode
// does (colour: c*a + d*(1-a); alpha: a + d*(1-a)), each channel within 2 of SDL's rounding.
// False when the surface is not one these routines handle (not 4 bytes a pixel).
bool BlendFill(SDL_Surface* target, PixelRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// An ARGB8888 image with straight (not premultiplied) alpha, read only.
struct PixelImage {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // bytes a row
};

// Copies `image` unscaled into an ARGB8888 `target` with its top-left at `x`, `y`, tinted by
// `r g b a` and blended as the renderer's blend mode does (each channel within 2 of SDL's
// rounding), clipped to `clip`; clear runs are skipped. False when the target is not ARGB8888.
bool BlendCopy(SDL_Surface* target, PixelRect clip, const PixelImage& image, int x, int y,
               uint8_t r = 255, uint8_t g = 255, uint8_t b = 255, uint8_t a = 255);

// Where an image lands: the centre and size of its quad in target pixels (y down), turned by
// `degrees` clockwise on screen, mirrored before turning, and tinted (alpha included).
struct QuadPlacement {
    float centerX = 0, centerY = 0, width = 0, height = 0;
    float degrees = 0;
    bool flipX = false, flipY = false;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Draws `image` into an ARGB8888 `target` at `quad`, sampling it bilinearly and blending as the
// renderer's blend mode does, clipped to `clip`. False when the target is not ARGB8888.
bool BlendQuad(SDL_Surface* target, PixelRect clip, const PixelImage& image,
               const QuadPlacement& quad);

}  // namespace engine
