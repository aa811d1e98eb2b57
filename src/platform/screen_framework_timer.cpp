/*
 * Keeps one-shot real-time callbacks in a subsystem of the world and runs the ones that are due in
 * the input phase. Timer builds an entry and returns a handle that shares the entry's flag, so a
 * cancel from outside and a firing from inside are seen on both sides. Cancelled entries stay in
 * the list until the next input phase or pending count drops them.
 */
#include "platform/screen_framework_timer.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-6;  // the same tolerance the routine waits use

class ReactiveTimers final : public Subsystem {
public:
    struct Entry {
        double due = 0;
        long long afterFrame = 0;  // never fires in the frame that made it
        bool owned = false;
        Ref<Component> owner;
        std::shared_ptr<bool> disposed;
        std::function<void()> onFire;
    };

    void Add(Entry entry) { entries_.push_back(std::move(entry)); }

    int Pending() {
        Prune();
        return int(entries_.size());
    }

    void OnPhase(FramePhase phase) override {
        if (phase != FramePhase::Input || entries_.empty()) return;
        const TimeState& t = World::Current().time();
        // Handlers start new timers (a check that re-arms itself): they join after this walk.
        std::vector<Entry> due;
        std::vector<Entry> waiting;
        for (auto& e : entries_) {
            if (Dead(e)) continue;
            // A zero-delay timer made in frame 7 has reached its time at once but still waits for
            // frame 8.
            bool ready =
                t.frameCount > e.afterFrame && t.realtimeSinceStartup + kTimeEpsilon >= e.due;
            (ready ? due : waiting).push_back(std::move(e));
        }
        // Must come before the handlers run: a timer added by one of them would be overwritten if
        // the list were put back later.
        entries_ = std::move(waiting);
        for (auto& e : due) {
            if (Dead(e)) continue;  // an earlier handler of this frame cancelled it
            *e.disposed = true;
            try {
                if (e.onFire) e.onFire();
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("Reactive timer: handler failed: ") + ex.what());
            }
        }
    }

private:
    // The owner counts only when one was given; otherwise an empty reference would look like a
    // destroyed owner.
    static bool Dead(const Entry& e) { return *e.disposed || (e.owned && !e.owner.Get()); }
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return Dead(e); });
    }
    std::vector<Entry> entries_;
};

}  // namespace

namespace Reactive {

Disposable Timer(double realSeconds, std::function<void()> onFire, Component* owner) {
    World& world = World::Current();
    const TimeState& t = world.time();
    ReactiveTimers::Entry e;
    e.due = t.realtimeSinceStartup + (realSeconds > 0 ? realSeconds : 0);
    e.afterFrame = t.frameCount;
    e.owned = owner != nullptr;
    e.owner = owner;
    e.disposed = std::make_shared<bool>(false);
    e.onFire = std::move(onFire);
    Disposable handle(e.disposed);
    world.GetSubsystem<ReactiveTimers>().Add(std::move(e));
    return handle;
}

int PendingTimers() {
    return World::Current().GetSubsystem<ReactiveTimers>().Pending();
}

}  // namespace Reactive

}  // namespace engine
