// A frame of the free house: the living room with every décor slot filled, the MC, and all
// twelve cats on the floor, each running to a new spot as soon as it arrives. Reports the update
// alone and the update plus software rendering at 720x1280 against the 16.7 ms budget of a
// 60 Hz phone (goals on one core: update under 1 ms, update + render under 8.3 ms).
//
//   house_bench                      the figures
//   house_bench --screenshots DIR    also a PNG of each room (garden, living room, bedroom)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/saves.h"
#include "app/headless_host.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "platform/storage.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 720, kHeight = 1280;
constexpr double kBudgetMs = 1000.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Keeps every cat of the room running: a cat that stands still is sent to another Point node.
struct Wanderers {
    std::mt19937 rng{7};
    void Step(LevelManager* lm, HousePosition room) {
        auto& nodes = lm->nodesList[room];
        for (auto& [id, cat] : lm->mcCatsDic) {
            if (!cat || cat->moving || cat->catPosition != room) continue;
            for (int tries = 0; tries < 8; ++tries) {
                auto& node = nodes[rng() % nodes.size()];
                if (node && node->gameObject()->name.starts_with("Point")) {
                    cat->SetTargetPos(node.Get(), nullptr);
                    break;
                }
            }
        }
    }
};

// Puts the MC and three cats into a room, as a player walking in would find it.
void StageRoom(app::HeadlessHost& host, LevelManager* lm, HousePosition room, engine::Vector2 mc,
               const std::vector<std::string>& catNodes) {
    PlayerDataPrefabs::LAST_HOUSE_POSITION(room);
    PlayerDataPrefabs::LAST_PLAYER_POS({mc.x, mc.y, 0});
    PlayerDataPrefabs::LAST_PLAYER_ROTATE({0, 0, 0});
    lm->SetMCDefaultPos();
    size_t next = 0;
    for (auto& [id, cat] : lm->mcCatsDic) {
        engine::Transform* node =
            next < catNodes.size() ? lm->NodesOf(room)->Find(catNodes[next]) : nullptr;
        if (node && id % 4 == int(room) + 1 - (id == 0)) {
            cat->catPosition = room;
            cat->PlaceAt(node->position());
            cat->ChangeAnimation(MCCatAnimType::Idle, true, node->position(),
                                 {0, next % 2 ? 180.0f : 0.0f, 0});
            ++next;
        } else if (cat->catPosition == room) {
            cat->catPosition = HousePosition((int(room) + 1) % 3);
        }
        cat->gameObject()->SetActive(cat->catPosition == room);
    }
    host.StepSeconds(1.2);
}
}  // namespace

int main(int argc, char** argv) {
    std::string shots;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshots") == 0) shots = argv[i + 1];

    auto dir =
        std::filesystem::temp_directory_path() / ("wh_house_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Storage::SetDataDirectory(dir);
    engine::PlayerPrefs::Reopen();
    testing_support::WriteFullHouse();

    app::Options options;
    options.headless = true;
    options.scene = "ModePlay";
    options.dataDir = dir.string();
    auto host = std::make_unique<app::HeadlessHost>(options);
    engine::Screen::SetSize(kWidth, kHeight);
    host->StepSeconds(1);
    LevelManager* lm = LevelManager::Existing();
    if (!lm || lm->mcCatsDic.size() != 12) {
        std::fprintf(stderr, "house_bench: the free house did not start with twelve cats\n");
        return 1;
    }

    if (!shots.empty()) {
        std::filesystem::create_directories(shots);
        const struct {
            HousePosition room;
            engine::Vector2 mc;
            std::vector<std::string> cats;
            const char* file;
        } rooms[] = {{HousePosition::Garden,
                      {-12.2f, -1.4f},
                      {"Point13", "Point24", "Point27"},
                      "house_garden.png"},
                     {HousePosition::LivingRoom,
                      {3.4f, -4.2f},
                      {"Point5", "Point21", "Point26"},
                      "house_living_room.png"},
                     {HousePosition::BedRoom,
                      {15.5f, -2.4f},
                      {"Point5", "Point17", "Point27"},
                      "house_bedroom.png"}};
        for (const auto& r : rooms) {
            StageRoom(*host, lm, r.room, r.mc, r.cats);
            std::string file = (std::filesystem::path(shots) / r.file).string();
            if (!engine::Screenshot::SavePng(host->world(), file, kWidth, kHeight)) return 1;
            std::printf("house_bench: wrote %s\n", file.c_str());
        }
        PlayerDataPrefabs::LAST_HOUSE_POSITION(HousePosition::LivingRoom);
        lm->SetMCDefaultPos();
    }

    // Every cat into the living room, spread over its Point nodes, then all of them running.
    auto& nodes = lm->nodesList[HousePosition::LivingRoom];
    int n = 0;
    for (auto& [id, cat] : lm->mcCatsDic) {
        cat->catPosition = HousePosition::LivingRoom;
        cat->gameObject()->SetActive(true);
        for (int k = n; k < int(nodes.size()); ++k, ++n)
            if (nodes[k]->gameObject()->name.starts_with("Point")) {
                cat->PlaceAt(nodes[k]->position());
                ++n;
                break;
            }
    }
    Wanderers wander;
    auto frame = [&] {
        wander.Step(lm, HousePosition::LivingRoom);
        host->StepFrame();
    };
    for (int i = 0; i < 120; ++i) frame();

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "house_bench: no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    auto& rs = host->world().GetSubsystem<engine::RenderSystem>();
    rs.SetTarget(renderer, kWidth, kHeight);
    for (int i = 0; i < 30; ++i) {  // rasters at their drawn sizes
        frame();
        rs.DrawFrame();
    }

    // Short alternating blocks; each side keeps its best block against machine noise.
    constexpr int kRounds = 15, kFrames = 30;
    double bestUpdate = 1e9, bestRender = 1e9;
    int walking = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame();
        auto t1 = Clock::now();
        for (int i = 0; i < kFrames; ++i) rs.DrawFrame();
        auto t2 = Clock::now();
        bestUpdate = std::min(bestUpdate, Ms(t1 - t0) / kFrames);
        bestRender = std::min(bestRender, Ms(t2 - t1) / kFrames);
    }
    for (auto& [id, cat] : lm->mcCatsDic) walking += cat->moving;
    double total = bestUpdate + bestRender;
    std::printf(
        "house_bench: free house, living room, 19 decor slots filled, %zu cats (%d running), "
        "%dx%d software renderer, %d draw calls\n",
        lm->mcCatsDic.size(), walking, kWidth, kHeight, rs.lastDrawCalls());
    std::printf("  update           %7.3f ms  %5.1f%% of %.1f ms  (goal < 1 ms)\n", bestUpdate,
                100 * bestUpdate / kBudgetMs, kBudgetMs);
    std::printf("  update + render  %7.3f ms  %5.1f%% of %.1f ms  (goal < %.1f ms)\n", total,
                100 * total / kBudgetMs, kBudgetMs, kBudgetMs / 2);

    rs.SetTarget(nullptr, kWidth, kHeight);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
