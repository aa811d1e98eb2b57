// The cat of hide and seek: what it runs into on the course decides what happens.
#pragma once

#include <functional>

#include "platform/collider2d.h"
#include "platform/game_object.h"
#include "platform/skeleton_animation.h"

class HnSCatController : public engine::Component, public engine::ITriggerHandler {
public:
    engine::Ref<engine::SkeletonAnimation> anim;
    std::function<void()> finishCallback;
    std::function<void(float)> scanCallback;
    std::function<void(bool)> incSpeedCallback;
    std::function<void()> tutorialCallback;
    bool collising = false;  // touching a trigger: new ones are ignored until it leaves one

    void SetFinishCallback(std::function<void()> f) { finishCallback = std::move(f); }
    void SetScanCallback(std::function<void(float)> f) { scanCallback = std::move(f); }
    void SetSpeedCallback(std::function<void(bool)> f) { incSpeedCallback = std::move(f); }
    void SetTutorialCallback(std::function<void()> f) { tutorialCallback = std::move(f); }

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};
