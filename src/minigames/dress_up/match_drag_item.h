// One cell of the dress-up match board: a piece (or an empty cell) that takes the pointer's
// drag and tells the board which way the finger is heading.
#pragma once

#include <cstdint>
#include <functional>

#include "minigames/pair_link/match_item_type.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"

enum class DragDirection : int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

class MatchDragItem : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    MatchItemType type = MatchItemType::Empty;
    engine::Vector2 startPos;  // resting place in the world
    int32_t row = 0, col = 0;  // row 0 is the top row, column 0 the leftmost
    bool draging = false;
    engine::Vector2 distance;  // pointer offset at drag start; recorded only
    DragDirection direction = DragDirection::None;
    std::function<void(MatchDragItem*)> startDrag;
    std::function<void(DragDirection, engine::Vector3)> dragging;
    std::function<void()> endDrag;

    bool Dragging() const { return draging; }
    void SetDragging(bool value) { draging = value; }
    void SetCallback(std::function<void(MatchDragItem*)> onStart,
                     std::function<void(DragDirection, engine::Vector3)> onDrag,
                     std::function<void()> onEnd);

    // The board switches drag handling per cell; a cell with it off ignores new drags.
    void SetDragActive(bool active) { dragActive_ = active; }
    bool dragActive() const { return dragActive_; }
    // On its way into a merge: no longer a piece to drag or to pair with.
    bool merging = false;

    // Empties the cell: no kind, no collider, no picture, back at its resting place.
    void BecomeEmpty();
    // The direction of a drag step towards `pointer` from the piece's current place: vertical
    // when the vertical distance is the larger, horizontal otherwise (ties included).
    static DragDirection DirectionTowards(engine::Vector2 piece, engine::Vector2 pointer);

    void Start() override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

private:
    bool dragActive_ = true;
};
