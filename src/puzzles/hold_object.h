// A press area: tells its callback when the finger goes down (true) and up (false).
#pragma once

#include <functional>

#include "platform/event_system.h"
#include "platform/game_object.h"

class HoldObject : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    std::function<void(bool)> holdingAction;

    void SetCallback(std::function<void(bool)> action) { holdingAction = std::move(action); }
    void OnPointerDown(const engine::PointerEventData&) override {
        if (holdingAction) holdingAction(true);
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        if (holdingAction) holdingAction(false);
    }
};
