// A world on a simulated clock for unit tests: every step is 1/60 s of real time.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"

namespace testing_support {

// Drives an engine::World frame by frame and records what the engine logs. Step moves the
// simulated clock before it steps the world, so a frame runs at its new time. LogCapture swaps its
// own sink into engine::Debug, which the whole program shares, so nested captures must end in
// reverse order for the right sink to come back.
class TestWorld {
public:
    TestWorld() : world(std::make_unique<engine::SimulatedClock>()) {}
    engine::SimulatedClock& clock() { return static_cast<engine::SimulatedClock&>(world.clock()); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock().Advance(1.0 / 60.0);
            world.Step();
        }
    }
    // Rounds up to whole frames: 0.51 s is 30.6 frames and takes 31. The 1e-6 keeps rounding noise
    // just above a whole count from adding a frame.
    void StepSeconds(double seconds) { Step(int(std::ceil(seconds * 60.0 - 1e-6))); }

    engine::World world;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view m) {
            lines.push_back({level, std::string(m)});
        });
    }
    ~LogCapture() { engine::Debug::SetSink(previous_); }
    bool Contains(std::string_view needle) const {
        for (auto& l : lines)
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }
    int Errors() const {
        int n = 0;
        for (auto& l : lines) n += l.level == engine::LogLevel::Error;
        return n;
    }
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    engine::Debug::Sink previous_;
};

}  // namespace testing_support
