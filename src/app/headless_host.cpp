#include "app/headless_host.h"

#include <cmath>

#include "platform/log.h"
#include "platform/screenshot.h"

namespace app {

HeadlessHost::HeadlessHost(const Options& options, engine::DateTime utcStart, int64_t utcOffsetSeconds) {
    auto clock = std::make_unique<engine::SimulatedClock>(utcStart, utcOffsetSeconds);
    clock_ = clock.get();
    session_ = std::make_unique<GameSession>(options, std::move(clock));
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::StepFrame() {
    clock_->Advance(kStep);
    session_->Step();
    if (afterFrame) afterFrame();
}

void HeadlessHost::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
}

void HeadlessHost::StepSeconds(double seconds) {
    // Whole steps; the small tolerance keeps 0.5 s at exactly 30 frames.
    int frames = int(std::ceil(seconds / kStep - 1e-6));
    StepFrames(frames);
}

int RunHeadless(const Options& options) {
    HeadlessHost host(options);
    double seconds = options.seconds.value_or(1.0);
    host.StepSeconds(seconds);
    if (!options.screenshot.empty() &&
        !engine::Screenshot::SavePng(host.world(), options.screenshot, options.width, options.height))
        return 1;
    return 0;
}

}  // namespace app
