#include "minigames/dress_up/match_drag_item.h"

#include <cmath>

#include "platform/collider2d.h"
#include "platform/prefab_fields.h"
#include "platform/sprite.h"

using engine::Vector2;
using engine::Vector3;

void MatchDragItem::SetCallback(std::function<void(MatchDragItem*)> onStart,
                                std::function<void(DragDirection, Vector3)> onDrag,
                                std::function<void()> onEnd) {
    startDrag = std::move(onStart);
    dragging = std::move(onDrag);
    endDrag = std::move(onEnd);
}

void MatchDragItem::Start() {
    Vector3 p = transform()->position();
    // BecomeEmpty returns the cell to this spot, so Start has to run before the piece is first
    // moved.
    startPos = {p.x, p.y};
    draging = false;
}

DragDirection MatchDragItem::DirectionTowards(Vector2 piece, Vector2 pointer) {
    // With the piece at (0, 0), a pointer at (0.3, -0.8) gives Down, while the tie (0.5, 0.5)
    // falls through to Right.
    if (std::fabs(pointer.x - piece.x) < std::fabs(pointer.y - piece.y))
        return pointer.y < piece.y ? DragDirection::Down : DragDirection::Up;
    return pointer.x < piece.x ? DragDirection::Left : DragDirection::Right;
}

void MatchDragItem::OnBeginDrag(const engine::PointerEventData& e) {
    if (!dragActive_ || merging || type == MatchItemType::Empty) return;
    Vector3 p = transform()->position();
    distance = Vector2{e.worldPosition.x - p.x, e.worldPosition.y - p.y};
    draging = true;
    if (startDrag) startDrag(this);
}

void MatchDragItem::OnDrag(const engine::PointerEventData& e) {
    if (!dragActive_ || !draging) return;
    Vector3 p = transform()->position();
    // Measured from where the piece is now, not from where the drag began, so the direction can
    // change from step to step as the board moves the piece.
    direction = DirectionTowards({p.x, p.y}, {e.worldPosition.x, e.worldPosition.y});
    if (dragging) dragging(direction, e.worldPosition);
}

void MatchDragItem::OnEndDrag(const engine::PointerEventData&) {
    // Always heard, even with drag handling off: lifting the finger must give every cell its
    // drags back, also during a merge.
    draging = false;
    direction = DragDirection::None;
    if (endDrag) endDrag();
}

void MatchDragItem::BecomeEmpty() {
    type = MatchItemType::Empty;
    merging = false;
    draging = false;
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    // An empty cell draws nothing: neither the piece nor the tile it sits in.
    for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->SetEnabled(false);
    transform()->SetPosition({startPos.x, startPos.y, 0});
}

WH_REGISTER_COMPONENT(MatchDragItem, f) {
    // "type" names the component class in content, so the piece's kind goes by another key.
    f.Field("itemType", &MatchDragItem::type);
    f.Field("row", &MatchDragItem::row);
    f.Field("col", &MatchDragItem::col);
}
