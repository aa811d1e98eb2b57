/*
 * Builds timed callbacks as coroutines on a component, in scaled or real time, and holds the
 * shared null-argument error of the list templates.
 */
#include "core/extensions.h"

#include "platform/log.h"

namespace Extensions {

engine::Routine Delay(float time, std::function<void()> callback) {
    return engine::DelayRoutine(time, std::move(callback), false);
}

engine::Routine DelayReal(float time, std::function<void()> callback) {
    return engine::DelayRoutine(time, std::move(callback), true);
}

engine::RoutineHandle StartDelayMethod(engine::Component* owner, float time, std::function<void()> callback) {
    // Without an owner nothing is scheduled: the callback is dropped and the caller gets an empty
    // handle.
    if (!owner) {
        engine::Debug::LogWarning("StartDelayMethod: no owner");
        return {};
    }
    return owner->StartCoroutine(Delay(time, std::move(callback)));
}

engine::RoutineHandle StartDelayMethodRealTime(engine::Component* owner, float time,
                                               std::function<void()> callback) {
    if (!owner) {
        engine::Debug::LogWarning("StartDelayMethodRealTime: no owner");
        return {};
    }
    return owner->StartCoroutine(DelayReal(time, std::move(callback)));
}

// Defined once here so the Replace and ReplaceAll templates all fail with the same message.
void ThrowSourceNull() { throw std::invalid_argument("Value cannot be null. (Parameter 'source')"); }

}  // namespace Extensions
