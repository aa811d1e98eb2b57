// A draggable element of a trick puzzle's screen layer that stays where it is let go: for
// things the player moves out of the way (clouds, a diving suit), where letting go is no answer.
#pragma once

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"

class VLFreeDragObject : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData&) override {}

private:
    engine::Vector3 startLocal_;
};
