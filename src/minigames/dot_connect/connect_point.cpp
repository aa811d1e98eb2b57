/*
 * Draws one point's line and turns pointer events into callbacks. A begin-drag reports the index,
 * a drag moves the line's far end with the pointer, and an end-drag hands over the drop position,
 * which the puzzle may answer by calling ConnectToOther. A link is written into connectedObject on
 * both points, but its line is drawn by the dragged one.
 */
#include "minigames/dot_connect/connect_point.h"

#include "platform/prefab_fields.h"

using engine::Vector3;

void ConnectPoint::SetCallback(int pointIndex, std::function<void(int)> onStartDrag,
                               std::function<void(Vector3)> onEndDrag,
                               std::function<void()> onCheckFinish) {
    index = pointIndex;
    startDrag = std::move(onStartDrag);
    endDrag = std::move(onEndDrag);
    checkFinish = std::move(onCheckFinish);
}

Vector3 ConnectPoint::AnchorPosition() const {
    return connectPoint ? connectPoint->transform()->position() : transform()->position();
}

ConnectPoint* ConnectPoint::Linked() const {
    return connectedObject ? connectedObject->GetComponent<ConnectPoint>() : nullptr;
}

// A line needs two positions before SetPosition(1, ...) can move its far end, and a drag or reset
// must not depend on Start having run.
void ConnectPoint::EnsureLine() {
    if (!lineRender) lineRender = GetComponent<engine::LineRenderer>();
    if (lineRender && lineRender->positionCount() < 2) lineRender->SetPositionCount(2);
}

void ConnectPoint::Start() {
    EnsureLine();
    if (!lineRender) return;
    // Anchors and pointer positions are given in world space, so the line has to read them that
    // way.
    lineRender->useWorldSpace = true;
    lineRender->startWidth = LINE_WIDTH;
    lineRender->endWidth = LINE_WIDTH;
    lineRender->SetPositionCount(2);
    lineRender->SetPosition(0, AnchorPosition());
    lineRender->SetPosition(1, AnchorPosition());
    lineRender->startColor = {0, 0, 0, 1};
    lineRender->endColor = {0, 0, 0, 1};
}

void ConnectPoint::ResetLine() {
    EnsureLine();
    if (lineRender) lineRender->SetPosition(1, AnchorPosition());
}

void ConnectPoint::ConnectToOther(ConnectPoint* other) {
    if (!other) {
        ResetLine();
        // The link may have been drawn from the other end, so that line is pulled back too.
        if (ConnectPoint* linked = Linked()) {
            linked->ResetLine();
            connectedObject = nullptr;
        }
        return;
    }
    // Old links of both ends go first: relinking A from B to C resets B's line and frees B. If the
    // two are already linked to each other, the first pass clears both and the second finds
    // nothing.
    for (ConnectPoint* p : {this, other}) {
        if (ConnectPoint* linked = p->Linked()) {
            linked->ResetLine();
            linked->connectedObject = nullptr;
            p->connectedObject = nullptr;
            p->ResetLine();
        }
    }
    EnsureLine();
    if (lineRender) lineRender->SetPosition(1, other->AnchorPosition());
    connectedObject = other->gameObject();
    other->connectedObject = gameObject();
    // Comes last because the check reads the links of both ends.
    if (checkFinish) checkFinish();
}

void ConnectPoint::OnBeginDrag(const engine::PointerEventData&) {
    if (!dragEnabled) return;
    isDragging_ = true;
    if (startDrag) startDrag(index);
}

void ConnectPoint::OnDrag(const engine::PointerEventData& eventData) {
    // Set only by a begin-drag that dragEnabled let through, so a refused drag is ignored to its
    // end.
    if (!isDragging_) return;
    EnsureLine();
    if (lineRender) lineRender->SetPosition(1, eventData.worldPosition);
}

void ConnectPoint::OnEndDrag(const engine::PointerEventData& eventData) {
    if (!isDragging_) return;
    isDragging_ = false;
    if (endDrag) endDrag(eventData.worldPosition);
}

WH_REGISTER_COMPONENT(ConnectPoint, f) {
    f.Field("trueConnect", &ConnectPoint::trueConnect);
    f.Field("connectPoint", &ConnectPoint::connectPoint);
    f.Field("lineRender", &ConnectPoint::lineRender);
}
