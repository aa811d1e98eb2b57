#include "platform/pixel_ops.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/render.h"
#include "platform/sprite.h"

using namespace engine;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr MakeSurface(int w, int h) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
            &SDL_FreeSurface};
}

uint32_t& PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A background with every channel varying, so a wrong channel order or rounding shows.
void Gradient(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            PixelAt(s, x, y) = (uint32_t(255 - x * 3) << 24) | (uint32_t(x * 5 % 256) << 16) |
                               (uint32_t(y * 7 % 256) << 8) | uint32_t((x + y) * 3 % 256);
}

int ChannelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

// The largest difference of any channel of any pixel between two surfaces of one size.
int WorstDiff(SDL_Surface* a, SDL_Surface* b) {
    int worst = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            worst = std::max(worst, ChannelDiff(PixelAt(a, x, y), PixelAt(b, x, y)));
    return worst;
}

// Two like surfaces over the gradient: one for our routines, one for SDL's renderer.
std::pair<SurfacePtr, SurfacePtr> GradientPair(int w, int h) {
    std::pair<SurfacePtr, SurfacePtr> both{MakeSurface(w, h), MakeSurface(w, h)};
    Gradient(both.first.get());
    Gradient(both.second.get());
    return both;
}

// `image` drawn into `target` by SDL's software renderer, blended, smoothed and tinted.
void SdlCopy(SDL_Surface* target, SDL_Surface* image, SDL_Rect dst, double degrees, int flip,
             uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    if (degrees != 0 || flip != 0)
        SDL_RenderCopyEx(renderer, tex, nullptr, &dst, degrees, nullptr, SDL_RendererFlip(flip));
    else
        SDL_RenderCopy(renderer, tex, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
}

// The image: left half opaque red, right half half-transparent blue, a clear border of 2 pixels.
SurfacePtr TestImage(int w, int h) {
    SurfacePtr img = MakeSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            PixelAt(img.get(), x, y) = border ? 0u : x < w / 2 ? 0xFFFF0000u : 0x800000FFu;
        }
    return img;
}

}  // namespace

TEST(BlendFill, MatchesTheRenderersBlendWithinTwoAndStaysInItsRect) {
    struct Case {
        uint8_t r, g, b, a;
    };
    const Case cases[] = {{23, 20, 31, 224}, {255, 255, 255, 1}, {0, 0, 0, 254}, {200, 100, 50, 128}};
    for (const Case& c : cases) {
        auto [ours, theirs] = GradientPair(37, 11);
        SDL_Rect rect{3, 2, 30, 7};  // odd width: the four-at-a-time loop and its tail
        ASSERT_TRUE(BlendFill(ours.get(), {rect.x, rect.y, rect.w, rect.h}, c.r, c.g, c.b, c.a));
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs.get());
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &rect);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        EXPECT_LE(WorstDiff(ours.get(), theirs.get()), 2) << "alpha " << int(c.a);
    }
    // Clipped to the surface; a 3-byte surface is left to the renderer.
    SurfacePtr small = MakeSurface(4, 4);
    SDL_FillRect(small.get(), nullptr, 0xFF000000u);
    EXPECT_TRUE(BlendFill(small.get(), {-10, -10, 12, 12}, 255, 255, 255, 255));
    EXPECT_EQ(PixelAt(small.get(), 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(small.get(), 2, 2), 0xFF000000u);
    SurfacePtr rgb24{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24),
                     &SDL_FreeSurface};
    EXPECT_FALSE(BlendFill(rgb24.get(), {0, 0, 4, 4}, 1, 2, 3, 100));
}

// Each placement drawn by BlendQuad and by the renderer's own turned copy: away from the quad's
// edges (where the two resample differently) the pixels agree.
TEST(BlendQuad, LandsWhereTheRenderersTurnedScaledTintedCopyDoes) {
    struct Case {
        int w, h;        // drawn size
        double degrees;  // clockwise, as SDL turns
        bool flipX, flipY;
        uint8_t r, g, b, a;
        int tolerance;
    };
    const Case cases[] = {
        {40, 30, 0, false, false, 255, 255, 255, 255, 2},  // plain: the same but for rounding
        {40, 30, 0, false, false, 200, 255, 128, 160, 2},  // tinted
        {40, 30, 90, false, false, 255, 255, 255, 255, 2},
        {40, 30, 180, true, false, 255, 255, 255, 255, 2},
        {40, 30, 0, false, true, 255, 255, 255, 200, 2},
        {60, 45, 0, false, false, 255, 255, 255, 255, 40},  // scaled up: filtered differently
        {40, 30, 30, false, false, 255, 255, 255, 255, 60},
    };
    SurfacePtr img = TestImage(40, 30);
    for (const Case& c : cases) {
        auto [ours, theirs] = GradientPair(100, 100);
        PixelImage image{static_cast<const uint32_t*>(img->pixels), img->w, img->h, img->pitch};
        SDL_Rect dst{50 - c.w / 2, 50 - c.h / 2, c.w, c.h};
        QuadPlacement quad{dst.x + c.w * 0.5f, dst.y + c.h * 0.5f, float(c.w), float(c.h),
                           float(c.degrees), c.flipX, c.flipY, c.r, c.g, c.b, c.a};
        ASSERT_TRUE(BlendQuad(ours.get(), {0, 0, 100, 100}, image, quad));

        int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SdlCopy(theirs.get(), img.get(), dst, c.degrees, flip, c.r, c.g, c.b, c.a);

        // Compare where neither copy sits near an edge of the turned quad or of the halves.
        float rad = float(c.degrees * M_PI / 180);
        int compared = 0, worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                float dx = x + 0.5f - 50, dy = y + 0.5f - 50;
                float lx = dx * std::cos(rad) + dy * std::sin(rad);
                float ly = -dx * std::sin(rad) + dy * std::cos(rad);
                float ex = std::fabs(lx), ey = std::fabs(ly), margin = 4;
                bool inside = ex < c.w * 0.5f - 2 - margin && ey < c.h * 0.5f - 2 - margin;
                bool outside = ex > c.w * 0.5f + margin || ey > c.h * 0.5f + margin;
                if ((!inside && !outside) || std::fabs(lx) < margin) continue;
                worst = std::max(worst, ChannelDiff(PixelAt(ours.get(), x, y),
                                                    PixelAt(theirs.get(), x, y)));
                ++compared;
            }
        EXPECT_GT(compared, 2000);
        EXPECT_LE(worst, c.tolerance) << c.w << "x" << c.h << " at " << c.degrees << " degrees";
    }
    // Only ARGB8888 targets are drawn into.
    SurfacePtr abgr{SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888),
                    &SDL_FreeSurface};
    PixelImage image{static_cast<const uint32_t*>(img->pixels), img->w, img->h, img->pitch};
    EXPECT_FALSE(BlendQuad(abgr.get(), {0, 0, 8, 8}, image, QuadPlacement{4, 4, 8, 8}));
}

// Art of one colour all over (the dim behind a window) is kept as one pixel and drawn as a fill:
// the same pixels as the full raster copied, at a fraction of the cache's bytes.
TEST(TextureCacheUniform, OneColourArtIsKeptAsAPixelAndDrawnAsAFill) {
    auto dim = Sprite::FromBytes(
        "Textures/dim",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
        R"(<rect x="0" y="0" width="20" height="20" fill="#2E3A59"/></svg>)",
        true);
    ASSERT_NE(dim, nullptr);
    for (bool straight : {false, true}) {
        SurfacePtr target = MakeSurface(64, 48);
        Gradient(target.get());
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
        {
            TextureCache cache(renderer, 48u << 20, straight);
            View view;
            view.width = 64;
            view.height = 48;
            RenderContext context(renderer, cache, view, straight ? target.get() : nullptr);
            RasterLook look = RasterLook::Of({1, 1, 1, 0.55f}, false, false);
            auto texture = cache.Get(*dim, 200, 150, look);
            ASSERT_NE(texture, nullptr);
            EXPECT_TRUE(texture->uniform());
            EXPECT_EQ(cache.bytes(), 4u);
            EXPECT_EQ(texture->width(), 200);
            context.DrawTexture(*texture, {32, 24}, {200, 150}, 0, false, false, Color::White());
        }
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        // The baked colour #2E3A59 at alpha 140 over the gradient, everywhere.
        SurfacePtr expected = MakeSurface(64, 48);
        Gradient(expected.get());
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                uint32_t d = PixelAt(expected.get(), x, y), want = 0;
                const uint32_t c[4] = {0x59, 0x3A, 0x2E, 0xFF};
                for (int lane = 0; lane < 4; ++lane) {
                    double v = (c[lane] * 140.0 + ((d >> (lane * 8)) & 0xff) * 115.0) / 255.0;
                    want |= uint32_t(std::lround(v)) << (lane * 8);
                }
                worst = std::max(worst, ChannelDiff(PixelAt(target.get(), x, y), want));
            }
        EXPECT_LE(worst, 2) << (straight ? "drawn straight" : "through SDL");
    }
}

TEST(BlendCopy, MatchesTheRenderersBlendedCopyPlainAndTinted) {
    struct Case {
        int x, y;  // where the image's top-left lands; off the target in part
        uint8_t r, g, b, a;
    };
    const Case cases[] = {{5, 7, 255, 255, 255, 255}, {-9, 60, 255, 255, 255, 255},
                          {30, 20, 250, 128, 0, 200}, {70, -5, 255, 255, 255, 90}};
    // Clear, opaque and half-clear runs, with odd widths for the four-at-a-time loop's tail.
    SurfacePtr img = TestImage(41, 31);
    for (const Case& c : cases) {
        auto [ours, theirs] = GradientPair(100, 80);
        PixelImage image{static_cast<const uint32_t*>(img->pixels), img->w, img->h, img->pitch};
        ASSERT_TRUE(BlendCopy(ours.get(), {0, 0, 100, 80}, image, c.x, c.y, c.r, c.g, c.b, c.a));
        SdlCopy(theirs.get(), img.get(), {c.x, c.y, img->w, img->h}, 0, 0, c.r, c.g, c.b, c.a);
        EXPECT_LE(WorstDiff(ours.get(), theirs.get()), 2)
            << "at " << c.x << "," << c.y << " alpha " << int(c.a);
    }
}

// Drawn straight into a software target, a texture keeps its blend mode: a light map multiplies.
TEST(TextureCacheUniform, ATextureWithAnotherBlendModeIsLeftToTheRenderer) {
    SurfacePtr target = MakeSurface(16, 16);
    SDL_FillRect(target.get(), nullptr, 0xFFC8C8C8u);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    {
        TextureCache cache(renderer, 1u << 20, true);
        View view;
        view.width = view.height = 16;
        RenderContext context(renderer, cache, view, target.get());
        SurfacePtr half = MakeSurface(16, 16);
        SDL_FillRect(half.get(), nullptr, 0xFF808080u);
        auto texture = cache.FromSurface(half.get());
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_MOD);
        context.DrawTexture(*texture, {8, 8}, {16, 16}, 0, false, false, Color::White());
        context.DrawTexture(*texture, {8, 8}, {16, 16}, 30, false, false, Color::White());
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    // 200 * 128 / 255 twice over in the middle, where both copies cover.
    EXPECT_LE(ChannelDiff(PixelAt(target.get(), 8, 8) | 0xFF000000u, 0xFF323232u), 2);
}
