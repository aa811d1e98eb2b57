/*
 * Finds a prop's sprite renderer once, repaints it each time the prop is enabled, and despawns the
 * prop when it touches an object tagged Finish.
 */
#include "minigames/hide_and_seek/prop_back.h"

#include "core/rand_number.h"
#include "platform/object_pool.h"
#include "platform/sprite_fields.h"

void PropBack::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void PropBack::OnEnable() {
    if (!spriteRenderer || sprites.empty()) return;
    // The upper bound is the list size, so it must be exclusive: three sprites need 0 to 2.
    spriteRenderer->sprite = sprites[size_t(RandNumber::Random(0, int(sprites.size())))];
}

void PropBack::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other->gameObject()->CompareTag("Finish")) engine::ObjectPool::Despawn(gameObject());
}

WH_REGISTER_COMPONENT(PropBack, f) {
    f.Field("mulSpeed", &PropBack::mulSpeed);
    f.Field("spriteRenderer", &PropBack::spriteRenderer);
    f.Field("sprites", &PropBack::sprites);
}
