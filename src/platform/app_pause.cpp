/*
 * Holds one process-wide paused flag and passes each change of it on, first to the audio device
 * and then to handlers gathered from the world's object trees.
 */
#include "platform/app_pause.h"

#include <vector>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace engine {

namespace {
bool gPaused = false;

// An inactive or dying object ends the walk there, so its children are skipped too.
void Collect(GameObject* o, std::vector<Ref<Component>>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (auto& c : o->components())
        if (dynamic_cast<ApplicationPauseHandler*>(c.get())) out.emplace_back(c.get());
    for (auto& child : o->children()) Collect(child.get(), out);
}
}  // namespace

void SendApplicationPause(World& world, bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    Audio::Device().SetAppPaused(paused);
    // Handlers may create or destroy objects: walk a snapshot of handles.
    std::vector<Ref<Component>> handlers;
    world.ForEachRoot([&](GameObject* root) { Collect(root, handlers); });
    for (auto& h : handlers) {
        Component* c = h.Get();
        // An earlier handler may have destroyed or disabled this one since the snapshot.
        if (!c || !c->isActiveAndEnabled()) continue;
        dynamic_cast<ApplicationPauseHandler*>(c)->OnApplicationPause(paused);
    }
}

bool IsApplicationPaused() {
    return gPaused;
}

}  // namespace engine
