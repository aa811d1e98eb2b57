/*
 * Moves one puzzle piece by pointer and by tween, both on the same transform. A drag stores the
 * pointer's offset, reapplies it on each move and reports start and finish through two callbacks;
 * the fall is a tween keyed to the transform, so a new drag or fall can cancel it.
 */
#include "story/drag_object.h"

#include <cmath>

#include "platform/collider2d.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"

void DragObject::SetDragCallback(std::function<void(DragObject*)> onStart,
                                 std::function<void(DragObject*)> onFinish) {
    startDragCallback = std::move(onStart);
    finishDragCallback = std::move(onFinish);
}

// The time grows with the distance: from y 5 to y 1 takes 4 x 0.01 = 0.04 s. SetTarget ties the
// tween to the transform that Kill and IsFalling look up.
void DragObject::MoveToBottom(float, float y, float) {
    engine::Transform* t = transform();
    engine::Tween::Kill(t);
    float from = t->position().y;
    engine::Tween::MoveY(t, y, std::fabs(from - y) * FALL_SECONDS_PER_UNIT).SetTarget(t);
}

void DragObject::ActiveDrag(bool active) {
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(active);
}

bool DragObject::DragActive() const {
    auto* c = GetComponent<engine::Collider2D>();
    return c && c->enabled();
}

bool DragObject::IsFalling() const {
    return engine::Tween::IsTweening(transform());
}

void DragObject::OnBeginDrag(const engine::PointerEventData& e) {
    // A piece picked up mid-fall stays in the finger, not in the fall.
    engine::Tween::Kill(transform());
    // Pointer (3, 2) on a piece at (2, 2) gives offset (1, 0); moving to (5, 4) then puts the
    // piece at (4, 4).
    diffPos = e.worldPosition - transform()->position();
    if (startDragCallback) startDragCallback(this);
    isDragging = true;
}

void DragObject::OnDrag(const engine::PointerEventData& e) {
    if (!isDragging) return;
    engine::Vector3 p = e.worldPosition - diffPos;
    p.z = 0;
    transform()->SetPosition(p);
}

void DragObject::OnEndDrag(const engine::PointerEventData&) {
    // A release on the frame the collider went off still ends the drag it began.
    if (!isDragging) return;
    // Cleared first, so the finish callback already sees the drag as over.
    isDragging = false;
    if (finishDragCallback) finishDragCallback(this);
}

WH_REGISTER_COMPONENT(DragObject, f) {
    f.Field("height", &DragObject::height);
    f.Field("bottomY", &DragObject::bottomY);
}
