// Look-up of objects by name, the test-segment number, and the silent log of the shipped game.
#pragma once

#include <string>
#include <string_view>

#include "platform/game_object.h"

namespace Utils {

// The first object named `strFindName` in `objInput` and its descendants, inactive ones
// included, in hierarchy order (the object itself first); nullptr when there is none.
engine::GameObject* GetGameObjectByName(engine::GameObject* objInput, std::string_view strFindName);

template <class T>
T* GetComponentByName(engine::GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    for (T* c : go->GetComponentsInChildren<T>(true))
        if (c->gameObject()->name == name) return c;
    return nullptr;
}

// `number` plus ten times the app version read as digits ("1.7.1" -> 171): 0 -> 1710.
int GetSegmentId(int number);
// The same rule for a given version string (0 for a version that is not all digits).
int SegmentIdForVersion(int number, std::string_view version);

// Silent in the shipped game.
inline void Log(std::string_view) {}
inline void LogWarning(std::string_view) {}
inline void LogError(std::string_view) {}

}  // namespace Utils
