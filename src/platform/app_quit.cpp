/*
 * Delivers the quit notice through a per-world subsystem whose flag is shared by both routes, the
 * direct call and the world's shutdown, so whichever comes first does the work and the other finds
 * it done.
 */
#include "platform/app_quit.h"

#include <vector>

#include "platform/game_object.h"
#include "platform/world.h"

namespace engine {

namespace {

class QuitNotice final : public Subsystem {
public:
    bool told = false;
    World* world = nullptr;
    // Stays false until WatchApplicationQuit, so otherwise the shutdown tells nobody.
    bool watching = false;
    void OnShutdown() override {
        if (watching && world) SendApplicationQuit(*world);
    }
};

void Collect(GameObject* o, std::vector<Ref<Component>>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (auto& c : o->components())
        if (dynamic_cast<ApplicationQuitHandler*>(c.get())) out.emplace_back(c.get());
    for (auto& child : o->children()) Collect(child.get(), out);
}

}  // namespace

void SendApplicationQuit(World& world) {
    QuitNotice& notice = world.GetSubsystem<QuitNotice>();
    if (notice.told) return;
    // Raised before the handlers run, so one that asks for the quit again returns at once instead
    // of starting a second round.
    notice.told = true;
    // Handlers may create or destroy objects: walk a snapshot of handles.
    std::vector<Ref<Component>> handlers;
    world.ForEachRoot([&](GameObject* root) { Collect(root, handlers); });
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        dynamic_cast<ApplicationQuitHandler*>(c)->OnApplicationQuit();
    }
}

void WatchApplicationQuit(World& world) {
    QuitNotice& notice = world.GetSubsystem<QuitNotice>();
    notice.world = &world;
    notice.watching = true;
}

}  // namespace engine
