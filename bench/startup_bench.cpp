// Start-up overhead: what a start costs beyond the loading scene's fixed second. A player waits
// for max(that second, the load) plus everything before the loading scene shows and after its
// hold ends (scene activation, the house and the first level built). Headless, the held second
// passes in game time; its frames are counted apart so only the overhead is reported.
//
//   startup_bench [--runs N]      fresh data folder each run; prints the median and the worst
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/headless_host.h"
#include "core/scene_load_data.h"
#include "house/level_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Run {
    double beforeHold = 0;  // process work until the loading scene runs its first frame
    double held = 0;        // frames stepped while the fixed second runs (not overhead)
    double afterHold = 0;   // activation, house and level
    int frames = 0;
};

bool HouseReady() {
    LevelManager* lm = LevelManager::Existing();
    return lm && (lm->isGameplaying || lm->StoryFinished());
}

Run OneStart(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    Run run;
    Clock::time_point t0 = Clock::now();
    auto host = std::make_unique<app::HeadlessHost>(options);
    host->StepFrame();
    run.frames = 1;
    Clock::time_point holdStart = Clock::now();
    run.beforeHold = Ms(holdStart - t0);
    SceneLoadData* loader = nullptr;
    host->world().ForEachRoot([&](engine::GameObject* root) {
        for (SceneLoadData* l : root->GetComponentsInChildren<SceneLoadData>(true))
            if (!loader) loader = l;
    });
    double heldUntil = engine::Time::time() + (loader ? loader->minLoadTime : 1.0);
    Clock::time_point holdEnd = holdStart;
    bool holding = true;
    while (!HouseReady() && run.frames < 60 * 30) {
        host->StepFrame();
        ++run.frames;
        if (holding && engine::Time::time() >= heldUntil) {
            holding = false;
            holdEnd = Clock::now();
        }
    }
    Clock::time_point t3 = Clock::now();
    if (holding) holdEnd = t3;
    run.held = Ms(holdEnd - holdStart);
    run.afterHold = Ms(t3 - holdEnd);
    host.reset();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wh_startup_bench_" + std::to_string(::getpid()));
    OneStart(dir);  // warm the file cache, as a phone that has run the app before
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) all.push_back(OneStart(dir));
    std::filesystem::remove_all(dir);
    std::vector<double> overhead;
    for (const Run& r : all) overhead.push_back(r.beforeHold + r.afterHold);
    std::vector<double> sorted = overhead;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2], worst = sorted.back();
    const Run& mid = all[size_t(std::find(overhead.begin(), overhead.end(), median) - overhead.begin())];
    std::printf("startup_bench: %d cold starts on a fresh data folder, headless\n", runs);
    std::printf("  before the loading scene  %8.1f ms\n", mid.beforeHold);
    std::printf("  held second (frames)      %8.1f ms  (not overhead)\n", mid.held);
    std::printf("  after the hold            %8.1f ms\n", mid.afterHold);
    std::printf("  overhead median           %8.1f ms  worst %.1f ms  (goal < 150 ms)\n", median,
                worst);
    std::printf("  ratio %.3f\n", median / 150.0);
    return 0;
}
