// A reactive timer: fires once, on the main thread, in the first frame at or after a delay of
// real time (the time scale does not slow it). The caller keeps a Disposable to cancel it; a
// timer given an owner also ends, unfired, when the owner is destroyed.
//
//   newDayCheck.Dispose();
//   newDayCheck = engine::Reactive::Timer(secondsToMidnight, [this] { CheckNewDay(); }, this);
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Component;

// A handle to pending work. Copies share the work; disposing any of them cancels it. An empty
// handle (the default) disposes nothing. Letting a handle go does not cancel the work.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<bool> disposed) : disposed_(std::move(disposed)) {}

    void Dispose() {
        if (disposed_) *disposed_ = true;
    }
    // True once disposed, or when the work is over (fired); false for an empty handle.
    bool IsDisposed() const { return disposed_ && *disposed_; }
    bool Empty() const { return !disposed_; }

private:
    std::shared_ptr<bool> disposed_;
};

namespace Reactive {
// Runs `onFire` once after `realSeconds` (0 or less: the next frame). `owner` may be nullptr.
Disposable Timer(double realSeconds, std::function<void()> onFire, Component* owner = nullptr);
// Timers waiting in the current world (tests).
int PendingTimers();
}  // namespace Reactive

}  // namespace engine
