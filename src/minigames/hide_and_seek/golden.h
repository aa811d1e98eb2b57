// A coin on the hide-and-seek course: it bobs until the cat touches it, then flies up and
// plays its take animation, whose end hides it.
#pragma once

#include "platform/animation.h"
#include "platform/game_object.h"

class Golden : public engine::Component, public engine::AnimationEventHandler {
public:
    static constexpr const char* ANIM_TAKE_GOLD = "TakeGold";
    // The take animation's end event.
    static constexpr const char* END_EVENT = "OnEndGold";

    float posInArray = 0;  // phase offset of the bobbing
    engine::Ref<engine::GameObject> shadow;
    engine::Ref<engine::Animator> _animator;
    float speed = 3;
    bool isStatic = false;
    bool isTaken = false;

    // Taken by the cat (once): the flight, the coin sound and then the take animation.
    void UpdateCoin();
    void OnEndGold();

    void Update() override;
    void OnAnimationEvent(const std::string& event) override;
};
