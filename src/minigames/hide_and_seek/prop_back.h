// A background prop of the hide-and-seek course: it scrolls at its own rate, wears a sprite
// drawn at random each time it is switched on, and goes back to its pool at the finish.
#pragma once

#include <vector>

#include "platform/collider2d.h"
#include "platform/game_object.h"
#include "platform/sprite.h"

class PropBack : public engine::Component, public engine::ITriggerHandler {
public:
    float mulSpeed = 0.5f;  // scroll rate relative to the course
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::SpriteRef> sprites;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
