// One search light of the seeker: grows from a glint to its full radius, then sweeps.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/game_object.h"
#include "platform/light2d.h"
#include "platform/routine.h"
#include "platform/tween.h"

enum class EyeState : int32_t { Normal = 0, Scan = 1 };

class EyeCheck : public engine::Component {
public:
    static constexpr float START_RADIUS = 0.1f;
    static constexpr float GROW_DELAY = 0.5f;    // seconds before the light grows
    static constexpr float GROW_SECONDS = 1.5f;  // from START_RADIUS to targetSize

    engine::Ref<engine::Light2D> _dynamicLight;
    float targetSize = 6;  // world units
    EyeState _eyeState = EyeState::Normal;
    float timeHalfScanCircle = 2;
    float timeDelayHalfScan = 1;
    engine::Sequence s;

    EyeState EyeState_() const { return _eyeState; }
    // The light: `_dynamicLight`, or the one on this object when content leaves it unset.
    engine::Light2D* Light();
    // Sets the state and switches the light object on.
    void SetEyeState(EyeState state);

    // Scans: on after `timeDelay` seconds the light grows, then sweeps; with `isScanByTime` it
    // goes out `time` seconds after the call.
    void ScanEye(float time, float timeDelay, bool isScanByTime);
    // Looks straight ahead (180 degrees) and grows after `timeDelay` seconds.
    void NormalEye(float time, float timeDelay);
    // Waits GROW_DELAY, grows the radius over GROW_SECONDS, then runs `callback` if any.
    engine::Routine INormalEye(std::function<void()> callback);
    // The endless sweep to 180 degrees, each half circle after timeDelayHalfScan.
    void Scan();
    void OnHide();

    void Awake() override;
    void OnEnable() override;
};
