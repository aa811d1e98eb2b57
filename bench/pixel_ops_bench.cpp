// The software target's own pixel routines against SDL's software renderer doing the same draw:
// a screen-sized dim, a translucent jar, a turned, scaled and tinted flame, a turned or mirrored
// skeleton part, a tinted text line and a text block scaled up (the drawing leaves plain
// stretches to SDL, which does them faster), each into a 720 x 1280 ARGB8888 target. Prints microseconds a draw
// for both (processor time of this thread, the best of five runs, so a busy machine shows less).
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>

#include "platform/pixel_ops.h"

using namespace engine;

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double MicrosEach(int count, const std::function<void()>& draw) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        double start = CpuSeconds();
        for (int i = 0; i < count; ++i) draw();
        best = std::min(best, (CpuSeconds() - start) / count * 1e6);
    }
    return best;
}

// A soft round blob with a bright core: alpha falls off towards the edge, like the art it stands for.
SDL_Surface* Blob(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            uint32_t a = d >= 1 ? 0 : uint32_t(std::lround((1 - d) * 255));
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                (a << 24) | 0xF7D774;
        }
    return s;
}

}  // namespace

int main() {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(target, nullptr, 0xFFFFF4E0u);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    const PixelRect screen{0, 0, 720, 1280};

    struct Art {
        const char* name;
        int w, h;        // image
        int dw, dh;      // drawn
        double degrees;  // clockwise
        uint8_t r, g, b, a;
        int count;
    };
    const Art arts[] = {
        {"jar, translucent, plain copy", 129, 460, 129, 460, 0, 255, 255, 255, 255, 400},
        {"flame, turned, scaled, tinted", 55, 55, 40, 40, 37, 255, 200, 120, 180, 4000},
        {"skeleton part, turned", 92, 70, 92, 70, 12, 255, 255, 255, 255, 2000},
        {"text block, scaled up", 400, 100, 520, 130, 0, 255, 255, 255, 255, 100},
        {"text line, tinted", 300, 40, 300, 40, 0, 60, 40, 30, 255, 1000},
        {"part, mirrored", 92, 70, 92, 70, 0, 255, 255, 255, 255, 2000},
    };
    std::printf("pixel_ops_bench: microseconds a draw into 720x1280 (cpu time, best of 5)\n");
    std::printf("  %-34s %10s %10s %8s\n", "draw", "SDL", "ours", "ratio");
    {
        double sdl = MicrosEach(50, [&] {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 23, 20, 31, 224);
            SDL_RenderFillRect(renderer, nullptr);
            SDL_RenderFlush(renderer);
        });
        double ours = MicrosEach(50, [&] { BlendFill(target, screen, 23, 20, 31, 224); });
        std::printf("  %-34s %10.1f %10.1f %8.2f\n", "screen dim, alpha 224", sdl, ours, sdl / ours);
    }
    for (const Art& art : arts) {
        SDL_Surface* image = Blob(art.w, art.h);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, image);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(tex, art.r, art.g, art.b);
        SDL_SetTextureAlphaMod(tex, art.a);
        SDL_Rect dst{360 - art.dw / 2, 640 - art.dh / 2, art.dw, art.dh};
        bool mirrored = std::string_view(art.name).find("mirrored") != std::string_view::npos;
        double sdl = MicrosEach(art.count, [&] {
            if (art.degrees != 0 || mirrored)
                SDL_RenderCopyEx(renderer, tex, nullptr, &dst, art.degrees, nullptr,
                                 mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            else
                SDL_RenderCopy(renderer, tex, nullptr, &dst);
            SDL_RenderFlush(renderer);
        });
        PixelImage pixels{static_cast<const uint32_t*>(image->pixels), image->w, image->h,
                          image->pitch};
        bool plain = art.degrees == 0 && art.w == art.dw && art.h == art.dh && !mirrored;
        QuadPlacement quad{360, 640, float(art.dw), float(art.dh), float(art.degrees), mirrored, false,
                           art.r, art.g, art.b, art.a};
        double ours = MicrosEach(art.count, [&] {
            if (plain)
                BlendCopy(target, screen, pixels, dst.x, dst.y, art.r, art.g, art.b, art.a);
            else
                BlendQuad(target, screen, pixels, quad);
        });
        std::printf("  %-34s %10.1f %10.1f %8.2f\n", art.name, sdl, ours, sdl / ours);
        SDL_DestroyTexture(tex);
        SDL_FreeSurface(image);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return 0;
}
