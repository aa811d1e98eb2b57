// The whole game played by the autoplay bot from a fresh data folder, headless: how much faster
// than real time it runs (game time over wall time) and the process's peak memory.
//
//   whole_game_bench [--goals story:21,vl:21,mm:21] [--segment 1710]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {
using Clock = std::chrono::steady_clock;

// Plays a comma-separated list of goals in order on one headless host, so each goal continues from
// where the last one left the game. The game clock and the wall clock are read around the play,
// and their quotient is the speed. The peak comes from the operating system's high-water mark for
// the process, so it can be read after the host is gone. The exit code is 0 when all goals are
// reached, 1 when the bot gets stuck and 2 for a goal that can't be parsed.
double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}
}  // namespace

int main(int argc, char** argv) {
    std::string goals = "story:21,vl:21,mm:21";
    int segment = 1710;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--goals") == 0) goals = argv[i + 1];
        if (std::strcmp(argv[i], "--segment") == 0) segment = std::atoi(argv[i + 1]);
    }
    int errors = 0;
    engine::Debug::SetSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("wh_whole_game_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    options.testSegment = segment;

    Clock::time_point start = Clock::now();
    auto host = std::make_unique<app::HeadlessHost>(options);
    double gameStart = host->clock().RealSeconds();
    int levels = 0;
    std::string stuck;
    std::stringstream list(goals);
    for (std::string text; std::getline(list, text, ',');) {
        auto goal = app::ParseAutoplayGoal(text);
        if (!goal) {
            std::fprintf(stderr, "whole_game_bench: bad goal %s\n", text.c_str());
            return 2;
        }
        // This run measures speed and memory: it plays on past a framing breach (the autoplay
        // runs of CI are the ones that stop there).
        app::AutoplayLimits limits;
        limits.stopOnFramingBreach = false;
        app::AutoplayResult r =
            app::Autoplay(*host, *goal, [&](const std::string&) { ++levels; }, limits);
        if (!r.reached) {
            stuck = text + ": " + r.reason;
            break;
        }
    }
    double gameSeconds = host->clock().RealSeconds() - gameStart;
    double wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    host.reset();
    engine::Analytics::Service().Close();
    engine::PlayerPrefs::Reopen();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    std::printf("whole_game_bench: goals %s, segment %d, %d levels finished\n", goals.c_str(),
                segment, levels);
    std::printf("  game time       %10.1f s\n", gameSeconds);
    std::printf("  wall time       %10.1f s\n", wallSeconds);
    std::printf("  speed           %10.0f x real time  (goal >= 200)\n",
                wallSeconds > 0 ? gameSeconds / wallSeconds : 0);
    std::printf("  peak memory     %10.1f MiB  (goal < 150)\n", PeakMiB());
    std::printf("  errors logged   %10d\n", errors);
    if (!stuck.empty()) {
        std::printf("  stuck           %s\n", stuck.c_str());
        return 1;
    }
    return 0;
}
