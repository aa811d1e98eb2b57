// The rasteriser gives the same pixels for the same art every time: dashed strokes are where it
// was seen to go wrong (stray bars across the ad card, different from one frame to the next).
#include "platform/raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, size_t(a->w) * 4))
            return false;
    return true;
}

}  // namespace

TEST(RasterSvg, EveryShippedDashedArtRasterisesTheSameEachTime) {
    std::vector<fs::path> dashed;
    for (auto& e : fs::recursive_directory_iterator(fs::path(WH_SOURCE_DIR) / "assets"))
        if (e.path().extension() == ".svg" && Read(e.path()).find("stroke-dasharray") != std::string::npos)
            dashed.push_back(e.path());
    ASSERT_FALSE(dashed.empty());
    for (const fs::path& file : dashed) {
        std::string svg = Read(file);
        for (int size : {120, 300, 640}) {
            SCOPED_TRACE(file.string() + " at " + std::to_string(size));
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> first(
                engine::RasterSvg(svg, {100, 100}, size, size, {}), SDL_FreeSurface);
            ASSERT_NE(first, nullptr);
            for (int again = 0; again < 6; ++again) {
                // What the heap held before is not what it holds now, as between two frames.
                std::vector<unsigned char> churn(size_t(4096 + again * 777), Uint8(0x5a + again));
                std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> next(
                    engine::RasterSvg(svg, {100, 100}, size, size, {}), SDL_FreeSurface);
                churn.clear();
                churn.shrink_to_fit();
                ASSERT_NE(next, nullptr);
                ASSERT_TRUE(SamePixels(first.get(), next.get()));
            }
        }
    }
}
