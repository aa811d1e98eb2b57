// Event routing: turns this frame's pointer events into calls on the handler interfaces of the
// object under the pointer. Components opt in by inheriting the handler interfaces below.
//
// What is under a pointer: interface widgets first (UiRaycastTarget, top-most first), then 2D
// colliders, top-most by sorting (see Physics2D::OverlapPoint). Only the first hit counts: it
// blocks whatever lies beneath it, even when it handles nothing.
//
// Handlers are looked up on the hit object and then its parents; the first object with an
// active and enabled handler of the kind gets the event, on every such handler it has.
//   down    on press, to the down handler above the hit.
//   up      on release, to the up handler above the press point, wherever the pointer is now.
//   click   on release, when the click handler above the release point is the one above the
//           press point and no drag began in between.
//   begin drag / drag / end drag   to the drag handler above the press point. A drag begins once
//           the pointer is dragThreshold pixels or more from where it was pressed; then every
//           move is a drag and the release ends it (after up and click).
// Inactive objects and disabled components never receive events.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/world.h"

namespace engine {

class Collider2D;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;        // screen pixels, origin bottom-left
    Vector2 delta;           // screen pixels moved since the previous event of this pointer
    Vector2 pressPosition;   // screen pixels where the pointer went down
    Vector3 worldPosition;   // `position` on the world plane z = 0 (Camera::ScreenToWorldOnPlane)
    Vector3 pressWorldPosition;
    Ref<GameObject> pointerCurrentRaycast;  // what the pointer is over at this event
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// The hook interface widgets implement so that routing can find them. Registered while the
// component is enabled; a widget that overrides OnEnable/OnDisable must call these.
class UiRaycastTarget : public Component {
public:
    // True when the screen point (pixels, origin bottom-left) falls on this widget.
    virtual bool UiHitTest(Vector2 screenPos) const = 0;
    // Larger is nearer the viewer; the top-most widget under the pointer wins. Ties go to the
    // widget enabled last.
    virtual int UiDepth() const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

// A component that forwards pointer events to listeners added in code. Like the usual engines'
// event trigger it handles every kind, so it takes all pointer events of its object.
enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Listener = std::function<void(const PointerEventData&)>;
    void AddListener(EventTriggerType type, Listener listener);
    void RemoveAllListeners();

    void OnPointerDown(const PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(const PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

private:
    void Fire(EventTriggerType type, const PointerEventData& e);
    std::vector<std::pair<EventTriggerType, Listener>> listeners_;
};

// What routing finds under a screen point.
struct PointerHit {
    GameObject* gameObject = nullptr;
    bool ui = false;                  // an interface widget rather than a collider
    Collider2D* collider = nullptr;   // set for collider hits
    explicit operator bool() const { return gameObject != nullptr; }
};

class EventSystem final : public Subsystem {
public:
    // Pixels a pressed pointer must travel from its press point before a drag begins: enough to
    // absorb a finger's wobble on a phone screen, little enough that a short drag still drags.
    static constexpr float kDefaultDragThreshold = 10;

    static EventSystem& Current() { return World::Current().GetSubsystem<EventSystem>(); }

    float dragThreshold = kDefaultDragThreshold;

    // While blocked (modal moments), presses reach no handler; a gesture that began before the
    // block still gets its drags, release and end of drag, so nothing is left half-dragged. The
    // raw Input readings are not affected.
    void SetInputBlocked(bool blocked) { blocked_ = blocked; }
    bool inputBlocked() const { return blocked_; }

    // The top-most widget or collider under a screen point.
    PointerHit Raycast(Vector2 screenPos) const;
    // True while a gesture of this pointer is dragging.
    bool IsDragging(int pointerId = 0) const;
    // True when a finger went down this frame on a point where the top-most thing is neither
    // `object` nor under it: what popups and fields that close on a press elsewhere ask.
    bool PressedOffThisFrame(const GameObject* object) const;

    void RegisterUiTarget(UiRaycastTarget* target);
    void UnregisterUiTarget(UiRaycastTarget* target);

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

private:
    struct Gesture {
        PointerEventData data;
        Ref<GameObject> clickHandler;  // the click handler above the press point
        Ref<GameObject> upHandler;     // the up handler above the press point
        bool ignored = false;          // pressed while input was blocked
    };
    void Route(const PointerEvent& e);
    void Press(Gesture& g, const PointerEvent& e);
    void Move(Gesture& g, const PointerEvent& e);
    void Release(Gesture& g, const PointerEvent& e);
    void UpdatePosition(Gesture& g, Vector2 position);

    std::map<int, Gesture> gestures_;
    std::vector<Ref<UiRaycastTarget>> uiTargets_;  // in the order they were enabled
    bool blocked_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
