/*
 * Turns each frame's pointer events into handler calls on the objects under the pointer. In the
 * Input phase OnPhase applies the pending input and routes the events one by one: Down starts a
 * Gesture under its finger id, Move updates it and Up removes it. Press picks the handler objects
 * with one raycast, and the later events of the gesture go to those stored objects, wherever the
 * pointer is by then. They are held as Refs and checked again before each call, because handlers
 * may destroy objects or switch them off.
 */
#include "platform/event_system.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"

namespace engine {

namespace {
// The handler interfaces do not derive from Component, so the dynamic_cast crosses over through
// the component's real type.
template <class H>
bool HasHandler(GameObject* o) {
    if (o->IsPendingDestroy() || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The hit object or the nearest parent with a live handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parentObject())
        if (HasHandler<H>(o)) return o;
    return nullptr;
}

GameObject* FindDragHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parentObject())
        if (HasHandler<IDragHandler>(o) || HasHandler<IBeginDragHandler>(o) ||
            HasHandler<IEndDragHandler>(o))
            return o;
    return nullptr;
}

// Calls every live handler of kind H on the object.
template <class H, class Call>
void Execute(const Ref<GameObject>& target, Call call) {
    // The target may have been picked at press time, many frames ago, so it can be gone or
    // inactive by now.
    GameObject* o = target.Get();
    if (!o || o->IsPendingDestroy() || !o->activeInHierarchy()) return;
    // Snapshot: a handler may add, remove or switch off components, its own included.
    std::vector<Ref<Component>> handlers;
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get())) handlers.push_back(c.get());
    // Each Ref is resolved just before its call, which skips components that an earlier handler
    // destroyed or disabled.
    for (auto& h : handlers)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}
}  // namespace

// ---- widgets and triggers ----

void UiRaycastTarget::OnEnable() { World::Current().GetSubsystem<EventSystem>().RegisterUiTarget(this); }

void UiRaycastTarget::OnDisable() {
    if (auto* events = World::Current().FindSubsystem<EventSystem>()) events->UnregisterUiTarget(this);
}

void EventTrigger::AddListener(EventTriggerType type, Listener listener) {
    // Calling an empty std::function throws, so empty listeners are never stored.
    if (listener) listeners_.emplace_back(type, std::move(listener));
}

void EventTrigger::RemoveAllListeners() { listeners_.clear(); }

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& e) {
    std::vector<Listener> calls;  // a listener may add listeners
    for (auto& [t, l] : listeners_)
        if (t == type) calls.push_back(l);
    // Working on copies also means that a listener calling RemoveAllListeners does not cut off the
    // others for this event.
    for (auto& l : calls) l(e);
}

WH_REGISTER_COMPONENT(EventTrigger, f) {}

// ---- the event system ----

void EventSystem::RegisterUiTarget(UiRaycastTarget* target) {
    // A repeated registration keeps its old place, and places decide ties in Raycast.
    if (std::find(uiTargets_.begin(), uiTargets_.end(), target) == uiTargets_.end())
        uiTargets_.push_back(target);
}

void EventSystem::UnregisterUiTarget(UiRaycastTarget* target) {
    // Also sweeps out entries whose widget no longer exists.
    uiTargets_.erase(std::remove_if(uiTargets_.begin(), uiTargets_.end(),
                                    [&](const Ref<UiRaycastTarget>& t) { return !t || t == target; }),
                     uiTargets_.end());
}

PointerHit EventSystem::Raycast(Vector2 screenPos) const {
    UiRaycastTarget* top = nullptr;
    for (auto& ref : uiTargets_) {
        UiRaycastTarget* t = ref.Get();
        if (!t || !t->isActiveAndEnabled() || !t->UiHitTest(screenPos)) continue;
        // With >=, a later entry wins a tie: depths 3, 5, 5 pick the third widget.
        if (!top || t->UiDepth() >= top->UiDepth()) top = t;
    }
    if (top) return {top->gameObject(), true, nullptr};
    Vector3 world = Camera::ScreenToWorldOnPlane(screenPos);
    if (Collider2D* c = Physics2D::OverlapPoint(world)) return {c->gameObject(), false, c};
    return {};
}

bool EventSystem::IsDragging(int pointerId) const {
    auto it = gestures_.find(pointerId);
    return it != gestures_.end() && it->second.data.dragging;
}

bool EventSystem::PressedOffThisFrame(const GameObject* object) const {
    if (!World::HasCurrent()) return false;
    for (const PointerEvent& e : World::Current().GetSubsystem<PointerInput>().frameEvents()) {
        if (e.phase != PointerPhase::Down) continue;
        // A press on empty space has no hit, so the walk up the parents never runs and the press
        // counts as off the object.
        GameObject* hit = Raycast(e.position).gameObject;
        bool on = false;
        for (Transform* t = hit ? hit->transform() : nullptr; t && !on; t = t->parent())
            on = t->gameObject() == object;
        if (!on) return true;
    }
    return false;
}

void EventSystem::OnShutdown() { shutDown_ = true; }

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input || shutDown_) return;
    auto& input = World::Current().GetSubsystem<PointerInput>();
    input.ApplyFrame();
    // A copy, so the loop stays valid if a handler changes the input's own list.
    std::vector<PointerEvent> events = input.frameEvents();
    for (const PointerEvent& e : events) Route(e);
}

void EventSystem::Route(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down: {
            Gesture& g = gestures_[e.fingerId];
            // Starts from scratch, so no drag flag or handler of an earlier press by this finger
            // carries over.
            g = Gesture{};
            Press(g, e);
            break;
        }
        case PointerPhase::Move:
            if (auto it = gestures_.find(e.fingerId); it != gestures_.end()) Move(it->second, e);
            break;
        case PointerPhase::Up:
            if (auto it = gestures_.find(e.fingerId); it != gestures_.end()) {
                // Taken out of the map before any handler runs: IsDragging is already false during
                // up, click and end drag, though the event data still says dragging.
                Gesture g = std::move(it->second);
                gestures_.erase(it);
                Release(g, e);
            }
            break;
    }
}

void EventSystem::UpdatePosition(Gesture& g, Vector2 position) {
    // The delta needs the old position, so it comes first: from (100, 50) to (104, 47) it is (4,
    // -3).
    g.data.delta = position - g.data.position;
    g.data.position = position;
    g.data.worldPosition = Camera::ScreenToWorldOnPlane(position);
}

void EventSystem::Press(Gesture& g, const PointerEvent& e) {
    PointerEventData& d = g.data;
    d.pointerId = e.fingerId;
    d.position = d.pressPosition = e.position;
    d.worldPosition = d.pressWorldPosition = Camera::ScreenToWorldOnPlane(e.position);
    if (blocked_) {
        // The gesture stays in the map marked as ignored, so its moves and release stay silent
        // even if the block is lifted meanwhile.
        g.ignored = true;
        return;
    }
    PointerHit hit = Raycast(e.position);
    d.pointerCurrentRaycast = hit.gameObject;
    if (!hit) return;
    // Each kind is searched for separately, so down, click and up may belong to different
    // ancestors of the hit.
    GameObject* down = FindHandler<IPointerDownHandler>(hit.gameObject);
    g.clickHandler = FindHandler<IPointerClickHandler>(hit.gameObject);
    g.upHandler = FindHandler<IPointerUpHandler>(hit.gameObject);
    // Falls back from the down handler to the click handler, then to the hit object itself.
    d.pointerPress = down ? down : g.clickHandler ? g.clickHandler.Get() : hit.gameObject;
    d.pointerDrag = FindDragHandler(hit.gameObject);
    d.eligibleForClick = true;
    if (down) Execute<IPointerDownHandler>(Ref<GameObject>(down), [&](auto& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(Gesture& g, const PointerEvent& e) {
    UpdatePosition(g, e.position);
    PointerEventData& d = g.data;
    if (g.ignored) return;
    d.pointerCurrentRaycast = Raycast(e.position).gameObject;
    if (!d.dragging) {
        if (!d.pointerDrag) return;
        // Compares squares to avoid a root: at threshold 10, a travel of (6, 8) gives 100 and
        // starts the drag, while (6, 7) gives 85 and waits.
        if ((d.position - d.pressPosition).SqrLength() < dragThreshold * dragThreshold) return;
        d.dragging = true;
        // Stays false for the rest of the gesture, so moving back to the press point does not
        // restore the click.
        d.eligibleForClick = false;
        Execute<IBeginDragHandler>(d.pointerDrag, [&](auto& h) { h.OnBeginDrag(d); });
    }
    // The move that crosses the threshold gets both begin drag and drag.
    Execute<IDragHandler>(d.pointerDrag, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(Gesture& g, const PointerEvent& e) {
    UpdatePosition(g, e.position);
    PointerEventData& d = g.data;
    if (g.ignored) return;
    GameObject* over = Raycast(e.position).gameObject;
    d.pointerCurrentRaycast = over;
    Execute<IPointerUpHandler>(g.upHandler, [&](auto& h) { h.OnPointerUp(d); });
    // The release point is looked at again: an up handler may have switched things off.
    if (d.eligibleForClick && g.clickHandler &&
        FindHandler<IPointerClickHandler>(Raycast(e.position).gameObject) == g.clickHandler.Get())
        Execute<IPointerClickHandler>(g.clickHandler, [&](auto& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag, [&](auto& h) { h.OnEndDrag(d); });
}

}  // namespace engine
