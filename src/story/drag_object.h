// A piece of the balance puzzle: the finger carries it, and on release it is told where to
// settle. The piece keeps its finger offset so it does not jump under the pointer.
#pragma once

#include <functional>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"

class DragObject : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    // Seconds of fall per world unit.
    static constexpr float FALL_SECONDS_PER_UNIT = 0.01f;

    // How far above a landing line the piece rests.
    float height = 0;
    // The piece's own floor line.
    float bottomY = 0;

    bool isDragging = false;
    engine::Vector3 diffPos;
    std::function<void(DragObject*)> startDragCallback;
    std::function<void(DragObject*)> finishDragCallback;

    // Either callback may be empty.
    void SetDragCallback(std::function<void(DragObject*)> onStart,
                         std::function<void(DragObject*)> onFinish);
    // Falls (or rises) straight to height `y`; x and z stay where they are.
    void MoveToBottom(float x, float y, float z);
    // Switches the collider that takes the finger.
    void ActiveDrag(bool active);
    // Whether the collider takes the finger.
    bool DragActive() const;
    // Still on its way to a landing line.
    bool IsFalling() const;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
};
