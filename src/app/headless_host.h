// The headless host: no window, fixed 1/60 s steps as fast as the machine allows, and a
// simulated device clock, so every result is the same on any machine. Tests, benchmarks and
// the autoplay bot drive the game through it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framing_watcher.h"
#include "app/game_session.h"
#include "platform/clock.h"
#include "platform/math.h"

namespace app {

class HeadlessHost {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // `utcStart` is the device's UTC "now" when the app starts; `utcOffset` its local offset.
    explicit HeadlessHost(const Options& options = {},
                          engine::DateTime utcStart = engine::SimulatedClock::DefaultStart(),
                          int64_t utcOffsetSeconds = 0);
    ~HeadlessHost();

    engine::World& world() { return session_->world(); }
    engine::SimulatedClock& clock() { return *clock_; }

    // Advances real time by one step, then runs a frame.
    void StepFrame();
    // Called after every frame the host steps, with the seconds that frame's update took
    // (benchmarks draw and time each frame there); empty for none.
    // Processor time the last frame's update took on this thread (unlike the wall time the
    // hook gets, it does not grow while the thread waits for a core).
    double lastUpdateCpuSeconds() const { return lastUpdateCpu_; }
    void SetAfterFrame(std::function<void(double updateSeconds)> hook) {
        afterFrame_ = std::move(hook);
    }
    void StepFrames(int frames);
    // Steps until at least `seconds` more of simulated real time have passed.
    void StepSeconds(double seconds);
    // Steps until `done()` holds or `maxSeconds` of real time passed; true when it held.
    template <class F>
    bool StepUntil(F&& done, double maxSeconds) {
        double end = clock_->RealSeconds() + maxSeconds;
        while (!done()) {
            if (clock_->RealSeconds() >= end) return false;
            StepFrame();
        }
        return true;
    }

    // The finger: input through the same path as a player's, screen pixels, origin bottom-left.
    // Every press names the object it means to touch and is made only where a person could make
    // it (engine::Finger): inside the screen, with that object topmost under the finger. A
    // refused gesture presses nothing, steps no frame, returns false and is kept in
    // `refusals()`. Each gesture steps the frames it takes (a tap is a press frame and a release
    // frame).
    bool Tap(const engine::GameObject* meant, engine::Vector2 screen);
    bool Hold(const engine::GameObject* meant, engine::Vector2 screen, double seconds);
    bool Drag(const engine::GameObject* meant, engine::Vector2 from, engine::Vector2 to,
              double seconds);
    // A drag through several points, `secondsPerLeg` between each two.
    bool DragThrough(const engine::GameObject* meant, const std::vector<engine::Vector2>& points,
                     double secondsPerLeg);
    // The finger's single steps, for gestures the ones above don't cover (hold, then move...).
    // Each steps one frame.
    bool Press(const engine::GameObject* meant, engine::Vector2 screen);
    bool MoveTo(engine::Vector2 screen);
    bool Release(engine::Vector2 screen);
    // The same on an active object found by name, at its ScreenPointOf. False (logged) when
    // there is no such object, it has neither widget nor collider, or the finger refuses.
    bool TapObject(const std::string& name);
    bool DragObject(const std::string& name, engine::Vector2 toScreen, double seconds);
    // Why a press at `screen` would not reach `meant` (empty when it would).
    static std::string WhyNotPressable(const engine::GameObject* meant, engine::Vector2 screen);
    // Every gesture the finger refused in this run, oldest first.
    const std::vector<std::string>& refusals();
    // Where a player would touch the object: the middle of its widget or collider on screen.
    static std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject* object);
    // The first object with this name in any loaded scene, depth first.
    engine::GameObject* Find(const std::string& name, bool includeInactive = false);

    // The framing watcher, on from the start: it looks at every frame stepped.
    FramingWatcher& watcher() { return watcher_; }

private:
    engine::SimulatedClock* clock_ = nullptr;  // owned by the world
    FramingWatcher watcher_;
    std::unique_ptr<GameSession> session_;
    std::function<void(double)> afterFrame_;
    double lastUpdateCpu_ = 0;
};

// Runs the game headless as the options say; the process exit code.
int RunHeadless(const Options& options);

}  // namespace app
