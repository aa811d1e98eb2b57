// The raster workers make art ahead of its first draw without piling finished rasters up beside
// the texture cache's budget, and without ever keeping back what a frame waits for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/raster.h"

using engine::RasterWorkers;

namespace {

// A job for a 512 x 512 raster of one colour: 1 MiB of pixels once made.
std::unique_ptr<RasterWorkers::Job> Job(int n, bool urgent = false) {
    auto job = std::make_unique<RasterWorkers::Job>();
    job->key = "art" + std::to_string(n);
    job->svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
               R"(<rect width="64" height="64" fill="#3a7"/></svg>)";
    job->natural = {64, 64};
    job->width = job->height = 512;
    job->urgent = urgent;
    return job;
}

constexpr size_t kJobBytes = 512 * 512 * 4;

size_t Free(std::vector<std::unique_ptr<RasterWorkers::Job>> jobs) {
    size_t made = 0;
    for (auto& job : jobs) {
        if (job->surface) ++made;
        SDL_FreeSurface(job->surface);
    }
    return made;
}

}  // namespace

TEST(RasterWorkers, WorkAheadWaitsWhileTheFinishedPileIsBigAndGoesOnOnceItIsTaken) {
    constexpr int kThreads = 3, kJobs = 24;
    static_assert(kJobs * kJobBytes > RasterWorkers::kWaitingBytes + kThreads * kJobBytes);
    RasterWorkers workers(kThreads);
    for (int i = 0; i < kJobs; ++i) workers.Submit(Job(i));
    size_t made = 0;
    int rounds = 0;
    while (made < size_t(kJobs)) {
        workers.WaitSettled();
        // Each worker may have started one job just under the limit.
        EXPECT_LE(workers.waitingBytes(), RasterWorkers::kWaitingBytes + kThreads * kJobBytes);
        made += Free(workers.TakeFinished());
        ASSERT_LT(++rounds, kJobs) << "the workers stopped for good";
    }
    EXPECT_EQ(made, size_t(kJobs));
    EXPECT_GT(rounds, 1) << "nothing was held back";
}

TEST(RasterWorkers, UrgentWorkAndAWaitForEverythingAreNeverHeldBack) {
    RasterWorkers workers(2);
    for (int i = 0; i < 20; ++i) workers.Submit(Job(i));
    workers.WaitSettled();
    ASSERT_GE(workers.waitingBytes(), RasterWorkers::kWaitingBytes);

    // A frame's urgent art is made with the pile still full: on this thread or a worker.
    workers.Submit(Job(100, true));
    workers.Submit(Job(101, true));
    std::vector<std::unique_ptr<RasterWorkers::Job>> taken;
    auto take = [&] {
        for (auto& job : workers.TakeFinished()) taken.push_back(std::move(job));
    };
    while (workers.WorkOnUrgent()) take();
    take();
    int urgentMade = 0;
    for (auto& job : taken) urgentMade += job->urgent && job->surface;
    EXPECT_EQ(urgentMade, 2);

    // Waiting for all of it (the cache letting go of its renderer) makes the rest too.
    workers.Submit(Job(200));
    workers.WaitIdle();
    take();
    EXPECT_EQ(Free(std::move(taken)), 23u);
}
