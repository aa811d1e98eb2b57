// Object pools: instances of a template are taken out and given back instead of being built and
// destroyed each time. A given-back instance is deactivated and kept under a hidden holder;
// taking it again moves it where asked and activates it, so its components see OnEnable again
// (not Awake or Start): pooled components reset themselves in OnEnable.
//
// A template is a prefab by path or a live object built from content (anything Instantiate can
// copy). Pools belong to the world; kept instances live in the scene that was active when they
// were made and go with it when it unloads.
#pragma once

#include "platform/game_object.h"
#include "platform/prefab.h"

namespace engine {

namespace ObjectPool {
// A kept instance or, when none is left, a new one; active, under `parent` (or at the root of the
// active scene). nullptr, logged, when the template cannot be built.
GameObject* Spawn(const PrefabRef& prefab, Transform* parent = nullptr);
GameObject* Spawn(GameObject* templateObject, Transform* parent = nullptr);
// The same, then placed at a world position.
GameObject* Spawn(const PrefabRef& prefab, Vector3 position, Transform* parent = nullptr);
GameObject* Spawn(GameObject* templateObject, Vector3 position, Transform* parent = nullptr);

// Gives an instance back: deactivated and kept for the next Spawn of its template. An object that
// did not come from a pool is destroyed (and logged); giving back twice does nothing.
void Despawn(GameObject* instance);

// Builds instances until `count` are kept for the template.
void Prewarm(const PrefabRef& prefab, int count);
void Prewarm(GameObject* templateObject, int count);

// Kept (given back, not taken) instances of a template.
int KeptCount(const PrefabRef& prefab);
int KeptCount(GameObject* templateObject);
}  // namespace ObjectPool

}  // namespace engine
