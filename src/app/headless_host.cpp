/*
 * Drives a game session on a simulated clock, one fixed step at a time. StepFrame advances the
 * clock, runs and times the session's frame, lets the framing watcher look at it, then calls the
 * hook; StepFrames and StepSeconds repeat it. RunHeadless steps a host for the time asked and
 * turns the outcome into an exit code.
 */
#include "app/headless_host.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"

namespace app {

namespace {
// Processor time of the calling thread (0 where the system cannot tell).
double ThreadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
    return 0;
}
}  // namespace

HeadlessHost::HeadlessHost(const Options& options, engine::DateTime utcStart, int64_t utcOffsetSeconds) {
    auto clock = std::make_unique<engine::SimulatedClock>(options.clockStart.value_or(utcStart),
                                                          utcOffsetSeconds);
    // Taken before the move below empties `clock`. The session's world then owns the object, so
    // this pointer is good only while the session lives.
    clock_ = clock.get();
    session_ = std::make_unique<GameSession>(options, std::move(clock));
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::StepFrame() {
    clock_->Advance(kStep);
    auto started = std::chrono::steady_clock::now();
    double cpuStarted = ThreadCpuSeconds();
    session_->Step();
    double updateSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Both times are read before the watcher and the hook run, so their cost is not counted as
    // update time.
    lastUpdateCpu_ = ThreadCpuSeconds() - cpuStarted;
    watcher_.Check();
    if (afterFrame_) afterFrame_(updateSeconds);
}

void HeadlessHost::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
}

// A part of a step counts as a whole one: 0.51 s is 30.6 steps and runs 31 frames.
void HeadlessHost::StepSeconds(double seconds) {
    // Whole steps; the small tolerance keeps 0.5 s at exactly 30 frames.
    int frames = int(std::ceil(seconds / kStep - 1e-6));
    StepFrames(frames);
}

int RunHeadless(const Options& options) {
    HeadlessHost host(options);
    double seconds = options.seconds.value_or(1.0);
    host.StepSeconds(seconds);
    // Checked before the screenshot, so a run that ends in a breach writes no picture.
    if (host.watcher().breach()) {
        std::fprintf(stderr, "%s\n", host.watcher().Summary().c_str());
        return 1;
    }
    if (!options.screenshot.empty() &&
        !engine::Screenshot::SavePng(host.world(), options.screenshot, options.width, options.height))
        return 1;
    // The game never got past the loading screen: the run did not do what it was started for.
    if (engine::PlayerPrefs::Store().trouble() == engine::PrefStore::Trouble::Unreadable) {
        std::fprintf(stderr, "whiskerhouse: the save could not be read; the game waited for it\n");
        return 1;
    }
    return 0;
}

}  // namespace app
