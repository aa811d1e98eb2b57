/*
 * Finds where a scene object is on the screen and touches it there. Each tap helper turns down
 * what it cannot touch, then goes through TapAt, so the host's finger does the acting and its
 * answer is passed back.
 */
#include "app/autoplay/screen.h"

#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/ui.h"

namespace app::autoplay {

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

std::optional<engine::Vector2> ScreenOfWorld(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    // The depth is dropped, so a result alone does not prove the point is in view.
    engine::Vector3 s = camera->WorldToScreenPoint(world);
    return engine::Vector2{s.x, s.y};
}

bool TapAt(HeadlessHost& host, const engine::GameObject* o) {
    auto point = HeadlessHost::ScreenPointOf(o);
    if (!point) return false;
    return host.Tap(o, *point);
}

bool TapButton(HeadlessHost& host, const engine::Ref<engine::Button>& button) {
    if (!button || !button->IsInteractable()) return false;
    return TapAt(host, button->gameObject());
}

bool TapCollider(HeadlessHost& host, engine::GameObject* o) {
    if (!Shown(o)) return false;
    for (auto* c : o->GetComponentsInChildren<engine::Collider2D>(false))
        if (c->isActiveAndEnabled()) return TapAt(host, c->gameObject());
    return false;
}

}  // namespace app::autoplay
