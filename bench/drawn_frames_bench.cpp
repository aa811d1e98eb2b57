// Every frame of the whole game as a player sees it: the autoplay bot plays from a fresh data
// folder (story, trick puzzles, marshmallow levels) and each frame is drawn as the window would
// draw it, with the software renderer into one target kept for the whole run (so the texture
// cache lives and trims as in the window). Prints, for the frames after the loading scene, the
// frame time (update plus drawing) per series and per chapter, the worst frames with their
// chapter, step and cause, and the run's peak memory and texture-cache size.
//
//   drawn_frames_bench [--goals story:21,vl:21,mm:21] [--frames N] [--size 720x1280]
//                      [--segment 1710] [--worst 12] [--full-house] [--shots DIR --every N]
//
// Between frames the workers that make art ahead get the rest of the frame's 1/60 s while they
// have work, as they do while the window waits for the display; other frames run back to back.
//
// --frames stops after N frames past the loading scene (a quick look at the first chapters);
// --full-house starts past the story in a furnished house (a quick look at the two series);
// --shots writes every Nth frame after the loading scene as DIR/frame_NNNNNN.png, to compare the
// drawing of two builds.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/saves.h"
#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/storage.h"
#include "story/level_base.h"

namespace {

// Processor time of the calling thread: unlike the wall clock it does not grow while the
// thread waits for a core, so it tells a slow frame from a busy machine.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kFrameSeconds = 1.0 / 60;  // the window's frame at 60 Hz

struct Frame {
    int chapter;  // index into the chapter names
    int step;     // the story chapter's step, -1 elsewhere
    double levelSeconds;
    double update, draw, raster, text;  // ms
    double drawCpu;                      // ms of the main thread's processor time while drawing
    double updateCpu;                    // the same, updating
    int rasters, texts;
    double wait;                         // ms the drawing waited for rasters it shows
    std::string slowRasters;             // the costliest rasters taken in, when it rasterised

    double total() const { return update + draw; }
    double drawing() const { return std::max(0.0, draw - raster - text); }
    const char* cause() const {
        double d = drawing();
        if (raster >= text && raster >= d && raster >= update) return "rasterising";
        if (text >= d && text >= update) return "text";
        return d >= update ? "drawing" : "update";
    }
};

// Where the game is: a series ("story", "vl", "mm", or "house" for the free house between them)
// and the level of that series being played.
struct Place {
    std::string series, chapter;
    int step = -1;
};

Place Locate(app::HeadlessHost& host) {
    Place p;
    engine::Scene* scene = host.world().activeScene();
    if (!scene || scene->name() == "Home") return {"loading", "loading", -1};
    LevelManager* lm = LevelManager::Existing();
    GameManager* gm = GameManager::Instance();
    int story = gm ? gm->dataCreatePlayer.currentLevel : 0;
    if (!lm || (!lm->isGameplaying && story > LevelManager::TOTAL_STORY_LEVEL))
        return {"house", "house", -1};
    switch (lm->isGameplaying ? LevelManager::currentGameType : GameType::Story) {
        case GameType::Story:
            p.series = "story";
            p.chapter = "story " + std::to_string(std::min(story, LevelManager::TOTAL_STORY_LEVEL));
            if (engine::GameObject* level = lm->currentLevel.Get())
                if (auto* base = level->GetComponent<LevelBase>()) p.step = base->stepIndex;
            break;
        case GameType::VexaLumo:
            p.series = "vl";
            p.chapter = "vl " + std::to_string(LevelManager::SeriesLevel(
                                    PlayerDataPrefabs::VEXALUMO_LEVEL()));
            break;
        case GameType::MarshMallow:
            p.series = "mm";
            p.chapter = "mm " + std::to_string(LevelManager::SeriesLevel(
                                    PlayerDataPrefabs::MARSHMALLOW_LEVEL()));
            break;
    }
    return p;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t at = size_t(std::min<double>(double(v.size() - 1), q * double(v.size() - 1) + 0.5));
    return v[at];
}

struct Summary {
    size_t frames = 0;
    double median = 0, p99 = 0, max = 0;
    size_t over8 = 0, over16 = 0, over33 = 0;
    size_t over4 = 0;  // the 99th percentile's goal
};

Summary Summarise(const std::vector<double>& totals) {
    Summary s;
    s.frames = totals.size();
    if (totals.empty()) return s;
    s.median = Percentile(totals, 0.5);
    s.p99 = Percentile(totals, 0.99);
    s.max = *std::max_element(totals.begin(), totals.end());
    for (double t : totals) {
        s.over8 += t > 1000.0 / 120;
        s.over16 += t > 1000.0 / 60;
        s.over33 += t > 1000.0 / 30;
        s.over4 += t > 4.0;
    }
    return s;
}

void PrintRow(const std::string& name, const Summary& s) {
    std::printf("  %-14s %7zu %8.2f %8.2f %8.1f %7zu %7zu %7zu %7zu\n", name.c_str(), s.frames,
                s.median, s.p99, s.max, s.over8, s.over16, s.over33, s.over4);
}

void PrintHeader(const char* what) {
    std::printf("  %-14s %7s %8s %8s %8s %7s %7s %7s %7s\n", what, "frames", "median", "p99", "max",
                ">8.3", ">16.7", ">33", ">4");
}

}  // namespace

int main(int argc, char** argv) {
    std::string goals = "story:21,vl:21,mm:21";
    int segment = 1710, width = 720, height = 1280, worstCount = 12;
    long frameBudget = 0, every = 600;
    std::string shots;
    bool fullHouse = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--full-house") == 0) fullHouse = true;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--goals") == 0) goals = argv[i + 1];
        if (std::strcmp(argv[i], "--segment") == 0) segment = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--frames") == 0) frameBudget = std::atol(argv[i + 1]);
        if (std::strcmp(argv[i], "--worst") == 0) worstCount = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
        if (std::strcmp(argv[i], "--every") == 0) every = std::max(1L, std::atol(argv[i + 1]));
        if (std::strcmp(argv[i], "--size") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "drawn_frames_bench: bad size %s (WxH)\n", argv[i + 1]);
            return 2;
        }
    }
    std::vector<app::AutoplayGoal> goalList;
    std::stringstream list(goals);
    for (std::string text; std::getline(list, text, ',');) {
        auto goal = app::ParseAutoplayGoal(text);
        if (!goal) {
            std::fprintf(stderr, "drawn_frames_bench: bad goal %s\n", text.c_str());
            return 2;
        }
        goalList.push_back(*goal);
    }
    int errors = 0;
    engine::Debug::SetSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("wh_drawn_frames_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (fullHouse) {
        engine::Storage::SetDataDirectory(dir);
        engine::PlayerPrefs::Reopen();
        testing_support::WriteFullHouse();
    }
    app::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    options.testSegment = segment;
    options.width = width;
    options.height = height;

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "drawn_frames_bench: no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    auto host = std::make_unique<app::HeadlessHost>(options);
    engine::Screen::SetSize(width, height);
    auto& rs = host->world().GetSubsystem<engine::RenderSystem>();
    rs.SetRasterWorkers(3);  // as the window does
    rs.SetTarget(renderer, width, height, surface);
    engine::TextureCache& cache = *rs.textures();
    cache.costs().keepLog = true;
    if (!shots.empty()) std::filesystem::create_directories(shots);

    std::vector<std::string> chapters;
    std::map<std::string, int> chapterIndex;
    std::map<int, std::string> seriesOf;
    std::vector<Frame> frames;
    long loadingFrames = 0;
    long heldFrames = 0, holdRun = 0, longestHold = 0;  // frames left undrawn for a new screen
    size_t peakCache = 0, peakLoose = 0;
    double peakSeen = 0;
    std::string peakWhere = "the loading scene";  // where the peak memory was last raised
    std::string lastChapter;
    double levelStart = 0;
    host->SetAfterFrame([&](double updateSeconds) {
        engine::TextureCosts before = cache.costs();
        double cpuStart = ThreadCpuSeconds();
        auto started = std::chrono::steady_clock::now();
        rs.DrawFrame();
        double drawSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        double drawCpu = ThreadCpuSeconds() - cpuStart;
        // The window waits for the display after each frame, and the raster workers go on
        // meanwhile: while they have work, the rest of the frame's 1/60 s passes here as it
        // would there. Frames with nothing being made run back to back.
        if (cache.pendingCount() > 0)
            std::this_thread::sleep_until(
                started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(kFrameSeconds - updateSeconds)));
        const engine::TextureCosts& after = cache.costs();
        peakCache = std::max(peakCache, cache.bytes());
        if (frames.size() % 30 == 0) peakLoose = std::max(peakLoose, cache.looseBytes());
        Place place = Locate(*host);
        if (place.series == "loading") {
            ++loadingFrames;
            cache.costs().log.clear();  // the rasters named for a frame are its own
            return;
        }
        if (!rs.lastFrameDrawn()) {
            ++heldFrames;
            longestHold = std::max(longestHold, ++holdRun);
        } else {
            holdRun = 0;
        }
        double now = host->clock().RealSeconds();
        if (place.chapter != lastChapter) {
            lastChapter = place.chapter;
            levelStart = now;
        }
        auto [it, added] = chapterIndex.emplace(place.chapter, int(chapters.size()));
        if (added) {
            chapters.push_back(place.chapter);
            seriesOf[it->second] = place.series;
        }
        Frame f{it->second,
                place.step,
                now - levelStart,
                updateSeconds * 1e3,
                drawSeconds * 1e3,
                (after.rasterSeconds - before.rasterSeconds) * 1e3,
                (after.textSeconds - before.textSeconds) * 1e3,
                drawCpu * 1e3,
                host->lastUpdateCpuSeconds() * 1e3,
                after.rasters - before.rasters,
                after.texts - before.texts,
                (after.waitSeconds - before.waitSeconds) * 1e3,
                {}};
        // Name the three costliest rasters of the frame: d made as drawn, u made for this frame
        // on the workers, a made ahead and only taken in now.
        auto& log = cache.costs().log;
        std::sort(log.begin(), log.end(), [](auto& a, auto& b) { return a.seconds > b.seconds; });
        for (size_t i = 0; i < std::min<size_t>(3, log.size()); ++i) {
            char note[200];
            std::snprintf(note, sizeof note, "%s%c %s %.1f", i ? ", " : "; ", log[i].where,
                          log[i].what.c_str(), log[i].seconds * 1e3);
            f.slowRasters += note;
        }
        if (log.size() > 3) f.slowRasters += " +" + std::to_string(log.size() - 3);
        log.clear();
        if (double peak = PeakMiB(); peak > peakSeen + 0.5) {
            peakSeen = peak;
            peakWhere = place.chapter + (place.step >= 0 ? ", step " + std::to_string(place.step)
                                                         : std::string()) +
                        ", frame " + std::to_string(frames.size() + 1);
        }
        frames.push_back(std::move(f));
        if (!shots.empty() && frames.size() % size_t(every) == 0) {
            SDL_RenderPresent(renderer);
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06zu.png", frames.size());
            IMG_SavePNG(surface, (std::filesystem::path(shots) / name).string().c_str());
        }
    });

    // This run measures frames: it plays on past a framing breach (the autoplay runs of CI are
    // the ones that stop there).
    app::AutoplayLimits limits;
    limits.stopOnFramingBreach = false;
    limits.stop = [&] { return frameBudget > 0 && long(frames.size()) >= frameBudget; };
    app::AutoplayResult result = app::Autoplay(*host, goalList, [](const std::string&) {}, limits);
    host->SetAfterFrame(nullptr);
    int rasters = cache.costs().rasters, texts = cache.costs().texts;
    int stillFrames = rs.stillLayer().restores();
    size_t finalCache = cache.bytes(), finalEntries = cache.entryCount(), budget = cache.budget();
    peakLoose = std::max(peakLoose, cache.looseBytes());
    rs.SetTarget(nullptr, width, height);
    host.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    engine::Analytics::Service().Close();
    engine::PlayerPrefs::Reopen();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    std::printf(
        "drawn_frames_bench: goals %s, segment %d, %dx%d software renderer, one target; "
        "%zu frames after the loading scene (%ld in it)%s\n",
        goals.c_str(), segment, width, height, frames.size(), loadingFrames,
        result.reached ? "" : (" - " + result.reason).c_str());
    std::vector<double> totals, totalCpus, draws, drawCpus, updates, updateCpus;
    for (const Frame& f : frames) {
        totals.push_back(f.total());
        totalCpus.push_back(f.drawCpu + f.updateCpu);
        draws.push_back(f.draw);
        drawCpus.push_back(f.drawCpu);
        updates.push_back(f.update);
        updateCpus.push_back(f.updateCpu);
    }
    Summary all = Summarise(totals);
    std::printf("  frame time (update + drawing), ms:\n");
    PrintHeader("");
    PrintRow("all frames", all);
    PrintRow("all, cpu", Summarise(totalCpus));
    PrintRow("drawing only", Summarise(draws));
    PrintRow("drawing, cpu", Summarise(drawCpus));
    PrintRow("update only", Summarise(updates));
    PrintRow("update, cpu", Summarise(updateCpus));

    std::printf("  per series (update + drawing), ms:\n");
    PrintHeader("series");
    for (const char* series : {"story", "vl", "mm", "house"}) {
        std::vector<double> t;
        for (const Frame& f : frames)
            if (seriesOf[f.chapter] == series) t.push_back(f.total());
        if (!t.empty()) PrintRow(series, Summarise(t));
    }
    std::printf("  per chapter (update + drawing), ms:\n");
    PrintHeader("chapter");
    for (size_t c = 0; c < chapters.size(); ++c) {
        std::vector<double> t;
        for (const Frame& f : frames)
            if (f.chapter == int(c)) t.push_back(f.total());
        PrintRow(chapters[c], Summarise(t));
    }

    std::vector<const Frame*> worst;
    for (const Frame& f : frames) worst.push_back(&f);
    size_t shown = std::min(worst.size(), size_t(std::max(0, worstCount)));
    std::partial_sort(worst.begin(), worst.begin() + shown, worst.end(),
                      [](const Frame* a, const Frame* b) { return a->total() > b->total(); });
    std::printf("  worst frames:\n");
    for (size_t i = 0; i < shown; ++i) {
        const Frame& f = *worst[i];
        std::string where = chapters[f.chapter];
        if (f.step >= 0) where += ", step " + std::to_string(f.step);
        char line[1024];
        std::snprintf(line, sizeof line,
                      "  %7.2f ms  %s, %.1f s in: %s (rasterising %.2f ms, %d as drawn, waited "
                      "%.2f ms; text %.2f ms in %d; drawing %.2f ms, cpu %.2f ms; update %.2f ms, cpu "
                      "%.2f ms)%s",
                      f.total(), where.c_str(), f.levelSeconds, f.cause(), f.raster, f.rasters,
                      f.wait, f.text, f.texts, f.drawing(), f.drawCpu, f.update, f.updateCpu,
                      f.slowRasters.c_str());
        std::printf("%s\n", line);
    }
    std::printf("  goal after the loading scene: p99 %.2f ms (goal < 4), max %.2f ms, %zu frames "
                "over 16.7 ms (goal 0)\n",
                all.p99, all.max, all.over16);
    std::printf("  rasters made    %10d\n", rasters);
    std::printf("  frames held     %10ld undrawn while a new screen's art was made (scene, level, "
                "board, result window, full-screen ad) (the last frame stays on screen), at most "
                "%ld in a row\n",
                heldFrames, longestHold);
    std::printf("  texts rendered  %10d\n", texts);
    std::printf("  still layer     %10d frames began from the kept pixels of their repeated draws\n",
                stillFrames);
    std::printf("  texture cache   %10.1f MiB at most, %.1f MiB in %zu textures at the end "
                "(budget %.0f MiB)\n",
                peakCache / kMiB, finalCache / kMiB, finalEntries, budget / kMiB);
    std::printf("  text, light maps %9.1f MiB at most (textures outside the budget)\n",
                peakLoose / kMiB);
    std::printf("  peak memory     %10.1f MiB  (goal < 150), last raised in %s\n", PeakMiB(),
                peakWhere.c_str());
    std::printf("  errors logged   %10d\n", errors);
    if (!result.reached && result.reason != "stopped") {
        std::printf("  stuck           %s\n", result.reason.c_str());
        return 1;
    }
    return 0;
}
