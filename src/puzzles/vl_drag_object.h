// A draggable element of a trick puzzle's screen layer: it follows the finger, and when let go
// before the right drag has happened it slides home with the lose sound.
#pragma once

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"

class VLDragObject : public engine::Component {
public:
    static constexpr float RETURN_SECONDS = 0.5f;

    engine::Vector2 previousPosition;

    void OnDragDelegate(const engine::PointerEventData& data);
    void OnDragReleaseFail();

    void Start() override;

private:
    engine::Routine ReturnHome();
    engine::Vector3 homeLocal_;  // the layout offset it started with
};
