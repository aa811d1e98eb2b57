// What the autoplay bot can see of the scene and where it can touch it. Reading the scene is
// fine; acting on it goes through the host's finger only.
#pragma once

#include <optional>
#include <vector>

#include "app/headless_host.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/world.h"

namespace engine {
class Button;
}

namespace app::autoplay {

// The first active and enabled component of this type in any loaded scene.
template <class T>
T* FindActive(HeadlessHost& host) {
    T* found = nullptr;
    host.world().ForEachRoot([&](engine::GameObject* root) {
        if (found || !root->activeInHierarchy()) return;
        for (T* c : root->template GetComponentsInChildren<T>(false))
            if (c->isActiveAndEnabled()) {
                found = c;
                return;
            }
    });
    return found;
}

// Every active and enabled component of this type, scene order.
template <class T>
std::vector<T*> FindAllActive(HeadlessHost& host) {
    std::vector<T*> all;
    host.world().ForEachRoot([&](engine::GameObject* root) {
        if (!root->activeInHierarchy()) return;
        for (T* c : root->template GetComponentsInChildren<T>(false))
            if (c->isActiveAndEnabled()) all.push_back(c);
    });
    return all;
}

bool Shown(const engine::GameObject* o);
// The screen point of a world position through the main camera.
std::optional<engine::Vector2> ScreenOfWorld(engine::Vector3 world);
bool TapAt(HeadlessHost& host, const engine::GameObject* o);
// An interactable button, tapped in its middle.
bool TapButton(HeadlessHost& host, const engine::Ref<engine::Button>& button);
// A house object is touched where one of its enabled colliders is (it may sit on a child).
bool TapCollider(HeadlessHost& host, engine::GameObject* o);

}  // namespace app::autoplay
