// Making the pixels of SVG art: a raster at an exact size with a look baked in, and a small pool
// of worker threads that makes rasters ahead of their first draw so the frame never waits for
// one. Nothing here touches a renderer; the texture cache uploads what the workers hand back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/math.h"
#include "platform/raster_bands.h"

struct SDL_Surface;

namespace engine {

struct RasterLook;

// The SVG document `svg` of natural size `natural` rasterised at exactly `width` x `height`
// pixels with `look` baked in, as an ARGB8888 surface (the caller frees it); nullptr when it
// cannot be decoded. Safe to call from any thread. With `together`, a big raster is made in up
// to `bands` bands run by it.
SDL_Surface* RasterSvg(const std::string& svg, Vector2 natural, int width, int height,
                       const RasterLook& look, const RunTogether* together = nullptr,
                       int bands = 0);
// True when every pixel of an ARGB8888 surface is fully opaque.
bool FullyOpaque(const SDL_Surface* surface);
// True when every pixel of an ARGB8888 surface is the same, given as `argb`.
bool UniformColor(const SDL_Surface* surface, uint32_t& argb);
// What the texture cache wants to know of a raster's pixels, found where it was made.
struct RasterTraits {
    bool opaque = false;
    bool uniform = false;
    uint32_t color = 0;  // when uniform, ARGB
};
RasterTraits TraitsOf(const SDL_Surface* surface);

// Rasters made on worker threads: Submit() queues one, TakeFinished() hands back those done.
class RasterWorkers {
public:
    struct Job {
        std::string key;  // the texture cache's key
        const void* owner = nullptr;  // the sprite the raster is for (never read here)
        std::string svg;
        Vector2 natural;
        int width = 0, height = 0;
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool flipX = false, flipY = false;
        bool urgent = false;  // wanted by this frame: made before the others
        SDL_Surface* surface = nullptr;  // the result; nullptr if it would not decode
        RasterTraits traits;             // of the result, found on the worker
        double seconds = 0;              // how long making it took
    };

    explicit RasterWorkers(int threads);
    ~RasterWorkers();  // waits for the running jobs, drops the queued ones
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    void Submit(std::unique_ptr<Job> job);
    // The jobs finished since the last call, in the order they finished: every urgent one, and
    // of those made ahead as many as fit in `aheadBytes` of pixels (at least one when any is
    // allowed); the rest stay for a later call, still counted as waiting.
    std::vector<std::unique_ptr<Job>> TakeFinished(size_t aheadBytes = SIZE_MAX);
    // Blocks until nothing is queued or running (the finished pile is not held back meanwhile).
    void WaitIdle();
    // Blocks until no job is being made and none may start: the queue is empty, or what is
    // left is work ahead held back by the finished pile.
    void WaitSettled();
    // Pixel bytes of the finished jobs not yet taken.
    size_t waitingBytes() const;
    // Urgent jobs queued, being made, or finished and not yet taken.
    int urgentCount() const;
    // Helps with the urgent jobs: makes one queued urgent job on the calling thread, or waits
    // until a worker finishes one. False once every urgent job is finished. The caller takes
    // the finished jobs in between, so a batch of rasters is never all held at once.
    bool WorkOnUrgent();
    // The job of `key`, queued, being made or finished ahead, becomes urgent: a frame now shows
    // what was asked for ahead. False when there is no such job (taken, or never asked).
    bool Promote(const std::string& key);
    // Finished rasters not yet taken are held back at about this many bytes: the workers start
    // no job ahead past it until TakeFinished() (urgent jobs are made regardless).
    static constexpr size_t kWaitingBytes = 8u << 20;

private:
    void Run();
    void Make(std::unique_ptr<Job> job);
    // Runs `tasks` on this thread and any idle one (a worker, or the main thread waiting for
    // urgent rasters), before any queued job; returns once all are done.
    void Together(std::vector<std::function<void()>>& tasks, Job& job);
    // Runs one queued band task (only of an urgent raster when `urgentOnly`); false when there
    // is none. Called with `lock` held; unlocks it while the task runs.
    bool RunBand(std::unique_lock<std::mutex>& lock, bool urgentOnly = false);

    bool HeldBack() const;  // mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::unique_ptr<Job>> queue_;
    struct Band {
        bool urgent;  // of a raster the frame waits for
        std::function<void()> run;
        const Job* job;  // the raster it is part of
    };
    std::deque<Band> bands_;  // parts of a big raster, for any idle thread
    int threadCount_ = 1;
    std::vector<std::unique_ptr<Job>> finished_;
    int running_ = 0;
    std::vector<Job*> runningJobs_;  // the jobs being made, owned by the threads making them
    int urgent_ = 0;  // urgent jobs queued or running
    size_t waitingBytes_ = 0;  // pixels of the finished jobs not yet taken
    int draining_ = 0;         // callers in WaitIdle()
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
