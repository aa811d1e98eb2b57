// Delayed calls, the way nearly every timed step of the game is written, and list helpers.
#pragma once

#include <algorithm>
#include <functional>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "platform/game_object.h"
#include "platform/routine.h"

namespace Extensions {

// Runs `callback` (if present) after `time` seconds of scaled game time, on `owner`: a time of 0
// still waits for the next frame, a time scale of 0 holds it, and it never runs once `owner` is
// destroyed or deactivated first.
engine::RoutineHandle StartDelayMethod(engine::Component* owner, float time, std::function<void()> callback);
engine::Routine Delay(float time, std::function<void()> callback);
// The same in real seconds since start, unaffected by the time scale.
engine::RoutineHandle StartDelayMethodRealTime(engine::Component* owner, float time,
                                               std::function<void()> callback);
engine::Routine DelayReal(float time, std::function<void()> callback);

[[noreturn]] void ThrowSourceNull();

// A lazily computed sequence with every element equal to `oldValue` read as `newValue`.
template <class T>
auto Replace(const std::vector<T>* source, T oldValue, T newValue) {
    if (!source) ThrowSourceNull();
    return *source | std::views::transform([oldValue, newValue](const T& v) {
        return v == oldValue ? newValue : v;
    });
}

// Replaces the first element equal to `oldValue` in place; its index, or -1.
template <class T>
int Replace(std::vector<T>* source, const T& oldValue, const T& newValue) {
    if (!source) ThrowSourceNull();
    auto it = std::find(source->begin(), source->end(), oldValue);
    if (it == source->end()) return -1;
    *it = newValue;
    return int(it - source->begin());
}

template <class T>
void ReplaceAll(std::vector<T>* source, const T& oldValue, const T& newValue) {
    if (!source) ThrowSourceNull();
    std::replace(source->begin(), source->end(), oldValue, newValue);
}

}  // namespace Extensions

// Show and hide of scene objects.
namespace Extension {
inline void Show(engine::GameObject* o) { if (o) o->SetActive(true); }
inline void Hide(engine::GameObject* o) { if (o) o->SetActive(false); }
inline void Show(engine::Component* c) { if (c) c->gameObject()->SetActive(true); }
inline void Hide(engine::Component* c) { if (c) c->gameObject()->SetActive(false); }
template <class T>
T* Cast(engine::Component* c) { return dynamic_cast<T*>(c); }
}  // namespace Extension
