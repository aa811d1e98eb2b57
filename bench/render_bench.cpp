// Our frame against bare SDL: 500 sprites and 50 texts drawn headless by the software renderer
// at 720 x 1280, first through the render subsystem (collect, sort, place, tint, draw), then as
// the same texture copies at the same places issued straight to SDL. Prints both and the ratio;
// the goal is at most 1.2.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/game_session.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds a repeatable scene, draws it once with a recorder attached, and then times the render
// subsystem against a replay of the recorded copies on the same renderer. The world is stepped
// once before drawing and not again, so every timed frame shows the same state. Recording comes
// after the warm-up and is switched off before timing, so its cost stays out of both sides.
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kSprites = 500, kTexts = 50;

// A fixed seed gives the same scene on each run, as long as the calls to Random01 keep their
// order.
uint32_t gSeed = 12345;
// Steps a linear congruential generator that wraps at 32 bits. The top 24 bits divided by 2^24 fit
// a float exactly, so the result is at least 0 and always below 1.
float Random01() {
    gSeed = gSeed * 1664525u + 1013904223u;
    return float(gSeed >> 8) / float(1u << 24);
}

void BuildScene() {
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->transform()->localPosition = {0, 0, -10};
    const char* sprites[] = {"Textures/Fixture/cat", "Textures/Fixture/fish",
                             "Textures/Fixture/star", "Textures/Fixture/heart",
                             "Textures/Fixture/rug"};
    for (int i = 0; i < kSprites; ++i) {
        auto* go = engine::GameObject::Create("Sprite" + std::to_string(i));
        // Spreads x over -3.6 to 3.6 and y over -6.4 to 6.4, the same 9:16 shape as the screen.
        // Braces evaluate left to right, so x always takes the first random number.
        go->transform()->localPosition = {Random01() * 7.2f - 3.6f, Random01() * 12.8f - 6.4f, 0};
        float s = 0.25f + Random01() * 0.5f;
        go->transform()->localScale = {s, s, 1};
        if (i % 10 == 0) go->transform()->localEulerAngles.z = Random01() * 360;  // a few turned
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = sprites[i % 5];
        // Five sprites and seven orders share no factor, so each order holds all five textures and
        // sorting can't group the copies by texture.
        sr->sortingOrder = i % 7;
        sr->flipX = i % 3 == 0;
        sr->color = {1, 1, 1, i % 4 == 0 ? 0.8f : 1.0f};
    }
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    // Several scripts, so the text work isn't limited to Latin letters.
    const char* lines[] = {"Level 12: Find the cat!", "レベル12：猫を見つけよう！",
                           "ด่าน 12: หาแมวให้เจอ!", "Уровень 12: Найди кота!", "第12关：找到小猫！"};
    for (int i = 0; i < kTexts; ++i) {
        auto* go =
            engine::GameObject::Create("Text" + std::to_string(i), canvasObject->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = {Random01() * 600 - 300, Random01() * 1200 - 600};
        rt->sizeDelta = {420, 40};
        auto* text = go->AddComponent<engine::Text>();
        text->text = lines[i % 5];
        text->fontSize = 26;
        text->wrap = false;
        text->alignment = int(engine::TextAnchor::MiddleCenter);
    }
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    app::Options options;
    options.scene = "Home";
    app::GameSession session(options, std::make_unique<engine::SimulatedClock>());
    engine::World& world = session.world();
    // Set before the scene is built and stepped, so both see the size that is drawn later.
    engine::Screen::SetSize(kWidth, kHeight);
    BuildScene();
    session.Step();

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!surface || !renderer) {
        std::fprintf(stderr, "render_bench: no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    auto& rs = world.GetSubsystem<engine::RenderSystem>();
    rs.SetTarget(renderer, kWidth, kHeight);
    // Warm the caches: rasters at their drawn sizes, text blocks.
    for (int i = 0; i < 8; ++i) rs.DrawFrame();

    std::vector<engine::DrawRecord> calls;
    // The recorder writes into a local vector, so it must be detached before that vector goes
    // away.
    rs.SetRecorder(&calls);
    rs.DrawFrame();
    rs.SetRecorder(nullptr);
    SDL_Color bg{255, 244, 224, 255};

    // Replays the list in recorded order, which keeps the overlaps the same. It reads the textures
    // through the recorded pointers, so they must stay alive until the last round.
    auto bare = [&] {
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
        for (const auto& c : calls) {
            // Colour and alpha belong to the texture and persist in SDL, so each copy sets them
            // again. Otherwise a sprite at 0.8 alpha would fade the next one sharing its texture.
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_Rect dst{c.x, c.y, c.w, c.h};
            // Unturned, unflipped copies take SDL's plain call. For the others the angle is
            // negated because SDL turns clockwise: a recorded 30 is passed as -30.
            if (c.degrees == 0.0f && c.flip == 0)
                SDL_RenderCopy(renderer, c.texture, nullptr, &dst);
            else
                SDL_RenderCopyEx(renderer, c.texture, nullptr, &dst, -c.degrees, nullptr,
                                 SDL_RendererFlip(c.flip));
        }
    };
    auto ours = [&] { rs.DrawFrame(); };

    // Alternate short blocks so that machine noise hits both alike; keep each side's best block.
    constexpr int kRounds = 7, kFrames = 20;
    // Start values in seconds that any real block beats.
    double bestOurs = 1e9, bestBare = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) ours();
        auto t1 = Clock::now();
        for (int i = 0; i < kFrames; ++i) bare();
        auto t2 = Clock::now();
        // Outside load can only add time, so the smallest block average is the closest to the true
        // cost. Each of the 7 rounds gives one average over 20 frames.
        bestOurs = std::min(bestOurs, Seconds(t1 - t0) / kFrames);
        bestBare = std::min(bestBare, Seconds(t2 - t1) / kFrames);
    }
    // For example, 6 ms against 5 ms gives 1.2, just within the goal.
    double ratio = bestOurs / bestBare;
    std::printf(
        "render_bench: %d sprites + %d texts at %dx%d, software renderer, %zu copies a frame\n",
        kSprites, kTexts, kWidth, kHeight, calls.size());
    std::printf("  our frame      %8.3f ms\n", bestOurs * 1e3);
    std::printf("  bare SDL frame %8.3f ms\n", bestBare * 1e3);
    std::printf("  ratio          %8.3f  (goal <= 1.2)\n", ratio);

    // The session lives until main returns, longer than the renderer, so the subsystem is detached
    // first. The surface goes last because the renderer draws into it.
    rs.SetTarget(nullptr, kWidth, kHeight);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}
