/*
 * Bobs a coin on a sine wave until it is taken, then leaves its movement to a path tween. The flag
 * isTaken separates the two, so the wave stops writing the position once the flight owns it. The
 * flight's end starts the take animation, and that animation's end event switches the object off.
 */
#include "minigames/hide_and_seek/golden.h"

#include <cmath>

#include "core/extensions.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "services/sound_manager.h"

void Golden::Update() {
    if (isStatic || isTaken) return;
    engine::Vector3 p = transform()->localPosition;
    // Replaces the local height with a value from -0.5 to 0.5. The offset is added before
    // multiplying, so posInArray 1 at speed 3 shifts the wave by 3 radians.
    p.y = 0.5f * std::sin((float(engine::Time::time()) + posInArray) * speed);
    transform()->localPosition = p;
}

void Golden::UpdateCoin() {
    // One coin is taken once, even if the cat touches it again on its way up.
    if (isTaken) return;
    isTaken = true;
    Extension::Hide(shadow.Get());
    engine::Vector3 p = transform()->position();
    // The completion holds this reference instead of the coin itself, and checks it before
    // playing.
    engine::Ref<engine::Animator> animator = _animator;
    engine::Tween::Path(transform(),
                        {p, p + engine::Vector3{0.5f, 2, 0}, p + engine::Vector3{1, 1.5f, 0}}, 0.5f,
                        engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([animator] {
            if (animator) animator->Play(ANIM_TAKE_GOLD);
        });
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySound(SoundName::Coin);
}

void Golden::OnEndGold() {
    gameObject()->SetActive(false);
}

void Golden::OnAnimationEvent(const std::string& event) {
    if (event == END_EVENT) OnEndGold();
}

WH_REGISTER_COMPONENT(Golden, f) {
    f.Field("posInArray", &Golden::posInArray);
    f.Field("shadow", &Golden::shadow);
    f.Field("_animator", &Golden::_animator);
    f.Field("speed", &Golden::speed);
    f.Field("isStatic", &Golden::isStatic);
}
