// One point of the dot-connect puzzle: a picture with a collider and a line of its own, which the
// player drags out of its anchor and drops on a point of the other group.
#pragma once

#include <functional>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/line_renderer.h"
#include "platform/math.h"

class ConnectPoint : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    static constexpr float LINE_WIDTH = 0.1f;

    engine::Ref<ConnectPoint> trueConnect;            // the right partner; partners name each other
    engine::Ref<engine::GameObject> connectPoint;     // the anchor lines start and end at
    engine::Ref<engine::GameObject> connectedObject;  // the point it is linked to
    int index = 0;                                    // set by the puzzle
    engine::Ref<engine::LineRenderer> lineRender;     // its own line
    std::function<void(int)> startDrag;
    std::function<void(engine::Vector3)> endDrag;
    std::function<void()> checkFinish;

    bool IsDragging() const { return isDragging_; }
    // Whether the puzzle takes drags from this point (off once the puzzle is won or lost).
    bool dragEnabled = true;

    void SetCallback(int pointIndex, std::function<void(int)> onStartDrag,
                     std::function<void(engine::Vector3)> onEndDrag,
                     std::function<void()> onCheckFinish);
    // Links to `other` (its line ends at other's anchor), or takes the line back with nullptr.
    void ConnectToOther(ConnectPoint* other);
    // The line's end goes back to the own anchor.
    void ResetLine();
    // The anchor's world position (the point's own when it has no anchor).
    engine::Vector3 AnchorPosition() const;
    // The point this one is linked to, or nullptr.
    ConnectPoint* Linked() const;

    void Start() override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

private:
    void EnsureLine();
    bool isDragging_ = false;
};
