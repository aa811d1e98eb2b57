/*
 * Implements the waiting side of routines: each co_await stores in the promise what the routine
 * waits for, then suspends it. Resuming is left to whoever holds the handle and reads that record.
 * Waits are stamped from the current World's clock.
 */
#include "platform/routine.h"

#include <exception>

#include "platform/log.h"
#include "platform/world.h"

namespace engine {
namespace detail {

Routine RoutinePromise::get_return_object() { return Routine(RoutineCoro::from_promise(*this)); }

void RoutinePromise::unhandled_exception() {
    failed = true;
    try {
        // Rethrowing recovers the exception's type for the message; it is swallowed here, so it
        // doesn't reach the code that resumed the routine.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine failed: ") + e.what());
    } catch (...) {
        Debug::LogError("routine failed");
    }
}

static RoutineWait Wait(RoutineWait::Kind kind, double until = 0) {
    RoutineWait w;
    w.kind = kind;
    w.until = until;
    w.afterFrame = World::Current().time().frameCount;
    return w;
}

std::suspend_always RoutinePromise::await_transform(WaitForSeconds w) {
    // The deadline is absolute: waiting 0.5 s at time 12 stores 12.5.
    wait = Wait(RoutineWait::GameTime, World::Current().time().time + double(w.seconds));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    wait = Wait(RoutineWait::RealTime, World::Current().time().realtimeSinceStartup + double(w.seconds));
    return {};
}

std::suspend_always RoutinePromise::await_transform(NextFrame) {
    wait = Wait(RoutineWait::Frame);
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitUntil w) {
    wait = Wait(RoutineWait::Until);
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always RoutinePromise::await_transform(Routine&& child) {
    wait = Wait(RoutineWait::Child);
    // Release takes the handle out of the temporary Routine, whose destructor would otherwise
    // destroy the child.
    wait.child = child.Release();
    if (wait.child) wait.child.promise().wait.afterFrame = -1;  // its first part runs at once
    else wait.kind = RoutineWait::Frame;
    return {};
}

}  // namespace detail

// The body starts suspended, so the delay counts from the first resume, not from this call.
Routine DelayRoutine(float seconds, std::function<void()> f, bool realTime) {
    if (realTime) co_await WaitForSecondsRealtime{seconds};
    else co_await WaitForSeconds{seconds};
    if (f) f();
}

}  // namespace engine
