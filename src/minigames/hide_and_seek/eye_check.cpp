/*
 * Shows a light by switching its object on, waiting, and growing the radius in the coroutine
 * INormalEye. ScanEye also hands that coroutine a callback that starts the sweep, while NormalEye
 * stops at full size. OnHide switches the object off, and OnEnable puts the radius back and ends
 * an old sweep before the next showing.
 */
#include "minigames/hide_and_seek/eye_check.h"

#include "core/extensions.h"
#include "platform/prefab_fields.h"
#include "platform/world.h"

engine::Light2D* EyeCheck::Light() {
    if (!_dynamicLight) _dynamicLight = GetComponent<engine::Light2D>();
    return _dynamicLight.Get();
}

void EyeCheck::Awake() {
    Light();
}

void EyeCheck::OnEnable() {
    if (engine::Light2D* light = Light()) {
        light->pollEveryFrame = false;
        light->radius = START_RADIUS;
    }
    s.Kill();
}

void EyeCheck::SetEyeState(EyeState state) {
    _eyeState = state;
    gameObject()->SetActive(true);
}

void EyeCheck::ScanEye(float time, float timeDelay, bool isScanByTime) {
    SetEyeState(EyeState::Scan);
    Extensions::StartDelayMethod(this, timeDelay,
                                 [this] { StartCoroutine(INormalEye([this] { Scan(); })); });
    // Counted from the call, not from the end of timeDelay: ScanEye(3, 0, true) hides at 3 s, of
    // which waiting and growing take 0.5 + 1.5 s.
    if (isScanByTime) Extensions::StartDelayMethod(this, time, [this] { OnHide(); });
}

void EyeCheck::NormalEye(float, float timeDelay) {
    transform()->localEulerAngles = {0, 0, 180};
    SetEyeState(EyeState::Normal);
    Extensions::StartDelayMethod(this, timeDelay, [this] { StartCoroutine(INormalEye(nullptr)); });
}

engine::Routine EyeCheck::INormalEye(std::function<void()> callback) {
    co_await engine::WaitForSeconds{GROW_DELAY};
    float elapsed = 0;
    while (elapsed < GROW_SECONDS) {
        // Linear growth, looked up again after each wait: with targetSize 6, at 0.75 s the radius
        // is 0.1 + 5.9 * 0.5 = 3.05.
        if (engine::Light2D* light = Light())
            light->radius = START_RADIUS + (targetSize - START_RADIUS) * (elapsed / GROW_SECONDS);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (callback) callback();
}

void EyeCheck::Scan() {
    // Ends the former sweep first, or two endless sequences would turn the same transform.
    s.Kill();
    s = engine::Sequence::Create();
    s.AppendInterval(timeDelayHalfScan)
        .Append(engine::Tween::LocalRotate(transform(), {0, 0, 180}, timeHalfScanCircle * 0.5f)
                    .SetEase(engine::Ease::Linear))
        .SetLoops(-1)
        .SetLink(this);
}

void EyeCheck::OnHide() {
    gameObject()->SetActive(false);
}

WH_REGISTER_COMPONENT(EyeCheck, f) {
    f.Field("_dynamicLight", &EyeCheck::_dynamicLight);
    f.Field("targetSize", &EyeCheck::targetSize);
    f.Field("timeHalfScanCircle", &EyeCheck::timeHalfScanCircle);
    f.Field("timeDelayHalfScan", &EyeCheck::timeDelayHalfScan);
}
