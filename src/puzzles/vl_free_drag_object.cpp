#include "puzzles/vl_free_drag_object.h"

#include "platform/prefab_fields.h"
#include "platform/ui.h"
#include "puzzles/level_base_controller.h"

void VLFreeDragObject::OnBeginDrag(const engine::PointerEventData&) {
    startLocal_ = transform()->localPosition;
}

void VLFreeDragObject::OnDrag(const engine::PointerEventData& data) {
    // Measured from the press, so the element keeps the spot where the finger picked it up.
    engine::Vector2 move = data.position - data.pressPosition;
    if (engine::Canvas* canvas = LevelBaseController::CanvasOf(transform()))
        move = canvas->ScreenToCanvas(data.position) - canvas->ScreenToCanvas(data.pressPosition);
    transform()->localPosition = {startLocal_.x + move.x, startLocal_.y + move.y, 0};
}

WH_REGISTER_COMPONENT(VLFreeDragObject, f) {}
