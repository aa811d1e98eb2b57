// The rasteriser gives the same pixels for the same art every time: dashed strokes are where it
// was seen to go wrong (stray bars across the ad card, different from one frame to the next).
#include "platform/raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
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

namespace {

SDL_Surface* Whole(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// Runs the bands one after another on this thread, in reverse, so no band leans on another's
// having run first.
const engine::RunTogether kInTurn = [](std::vector<std::function<void()>>& tasks) {
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) (*it)();
};

}  // namespace

TEST(RasterSvgInBands, GivesThePixelsOfTheWholeRaster) {
    struct Case {
        std::string name, svg;
        int width, height;
    };
    std::vector<Case> cases;
    // The big art of the game (rooms, backdrops, windows) at the sizes it is drawn at and odd ones.
    for (auto& e : fs::recursive_directory_iterator(fs::path(WH_SOURCE_DIR) / "assets")) {
        if (e.path().extension() != ".svg" || e.file_size() < 1000) continue;
        std::string svg = Read(e.path());
        if (svg.find("width=\"1440\"") == std::string::npos &&
            svg.find("width=\"1200\"") == std::string::npos &&
            svg.find("width=\"600\"") == std::string::npos)
            continue;
        cases.push_back({e.path().filename().string(), svg, 1440, 940});
        cases.push_back({e.path().filename().string() + " odd", svg, 997, 1301});
    }
    ASSERT_GE(cases.size(), 6u);
    // A view scaled into a larger size, a view not at the origin, fitted by height (cut in
    // columns), and round shapes crossing every band edge.
    const char* shapes =
        R"(<rect x="3" y="7" width="90" height="80" rx="12" fill="#F4A259" stroke="#5A3825"
        stroke-width="3"/><circle cx="50" cy="50" r="41.3" fill="#2E3A59" opacity="0.6"/>
        <path d="M5 95 Q50 0 95 95" stroke="#E07A3F" stroke-width="4" fill="none"/></svg>)";
    cases.push_back({"scaled view",
                     std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 100 100">)") + shapes,
                     900, 900});
    cases.push_back({"shifted view",
                     std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="-10 -20 100 100">)") + shapes,
                     1000, 640});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        SDL_Surface* loaded = Whole(c.svg, c.width, c.height);
        ASSERT_NE(loaded, nullptr);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> whole(
            SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
        SDL_FreeSurface(loaded);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> banded(
            engine::RasterSvgInBands(c.svg, c.width, c.height, 4, kInTurn), SDL_FreeSurface);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(banded, nullptr);
        ASSERT_EQ(banded->format->format, whole->format->format);
        ASSERT_EQ(banded->w, whole->w);
        ASSERT_EQ(banded->h, whole->h);
        // The rasteriser steps slanted edges down in fixed point from where it starts them, so
        // a band started below an edge's top may put its antialiased pixels a fraction of a
        // pixel aside; everything else is the same to the bit.
        size_t differing = 0, pixels = size_t(whole->w) * size_t(whole->h);
        long sumWhole = 0, sumBanded = 0;
        for (int y = 0; y < whole->h; ++y) {
            auto* a = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
            auto* b = static_cast<const Uint8*>(banded->pixels) + y * banded->pitch;
            for (int x = 0; x < whole->w; ++x) {
                differing += std::memcmp(a + x * 4, b + x * 4, 4) != 0;
                for (int k = 0; k < 4; ++k) sumWhole += a[x * 4 + k], sumBanded += b[x * 4 + k];
            }
        }
        EXPECT_LT(double(differing), 0.01 * double(pixels)) << differing << " pixels differ";
        EXPECT_NEAR(double(sumBanded), double(sumWhole), 1e-4 * double(sumWhole));
    }
}

TEST(RasterSvgInBands, LeavesDocumentsItCannotCutToTheWholeRaster) {
    const char* body = R"(<rect width="100" height="100" fill="#FF0000"/></svg>)";
    for (const char* root : {
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100" viewBox="0 0 100 100">)",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 100 100">)",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" preserveAspectRatio="none">)",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="4cm" height="100" viewBox="0 0 100 100">)",
             R"(<svg width="100" height="100" viewBox="0 0 100 100)",
         }) {
        SCOPED_TRACE(root);
        EXPECT_EQ(engine::RasterSvgInBands(std::string(root) + body, 800, 800, 4, kInTurn), nullptr);
    }
}
