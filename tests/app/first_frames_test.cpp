// The play scene's first frames, drawn as a phone draws them after the loading screen: the very
// first one already shows the house set up (the HUD, the MC whole and where he stands, the cats
// in their places), so it looks like the frames that follow.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/headless_host.h"
#include "platform/scene.h"
#include "platform/screenshot.h"
#include "platform/settings.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kWidth = 180, kHeight = 320;

SurfacePtr Draw(app::HeadlessHost& host) {
    SDL_Surface* drawn = engine::Screenshot::RenderToSurface(host.world(), kWidth, kHeight);
    SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    return {rgba, &SDL_FreeSurface};
}

// The share of pixels that differ clearly between two frames.
double Changed(const SDL_Surface& a, const SDL_Surface& b) {
    long changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < kWidth * 4; x += 4) {
            int d = std::abs(pa[x] - pb[x]) + std::abs(pa[x + 1] - pb[x + 1]) +
                    std::abs(pa[x + 2] - pb[x + 2]);
            changed += d > 48;
        }
    }
    return double(changed) / (kWidth * kHeight);
}
}  // namespace

TEST(FirstFrames, ThePlaySceneIsSetUpBeforeItsFirstFrameIsDrawn) {
    struct Case {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"a new player", [] {}},
        {"chapter 5", [] { testing_support::WriteStorySave({.level = 5, .rated = true}); }},
        {"the free house", [] { testing_support::WriteFinishedStory({.tv = 1, .table = true}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDataDir data;
        c.save();
        auto host = testing_support::StartApp(data);
        engine::Settings::Set("adNetworkFillRate", "0");  // no app-open ad over the house
        ASSERT_TRUE(host->StepUntil(
            [] { return engine::SceneManager::GetActiveScene()->name() == "ModePlay"; }, 10));
        SurfacePtr first = Draw(*host);
        host->StepFrames(3);
        SurfacePtr later = Draw(*host);
        ASSERT_TRUE(first && later);
        EXPECT_LT(Changed(*first, *later), 0.02);
    }
}
