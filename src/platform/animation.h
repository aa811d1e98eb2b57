// Frame animations (a list of sprites shown in turn) and the Animator: named states, each a
// small clip of frames and key tracks (uniform scale, alpha, position offset, turn), as a result
// mark's "Appear" pop. Both run in the world's Animate phase, in scaled game time unless told
// to use real time.
//
// Prefab form of an Animator state:
//   {"name": "Appear", "duration": 0.5, "loop": false, "next": "", "event": "CompleteAppear",
//    "scale": [[0, 0], [0.3, 1.2], [0.5, 1]], "alpha": [[0, 0], [0.2, 1]],
//    "position": [[0, 0, -0.5], [0.5, 0, 0]], "rotation": [[0, -10], [0.5, 0]],
//    "frames": ["Textures/a", "Textures/b"], "framesPerSecond": 12}
// Key times are seconds into the state; values between keys are linear, and hold past the ends.
// Scale multiplies the object's scale when the state began, position adds to its place then,
// rotation adds degrees about z; alpha sets the opacity of the object's sprite, image or text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace engine {

// Components on an animated object may hear the state's "event" when the state ends.
class AnimationEventHandler {
public:
    virtual ~AnimationEventHandler() = default;
    virtual void OnAnimationEvent(const std::string& event) = 0;
};

struct AnimationKey {
    float time = 0;
    Vector3 value;  // x for one-number tracks
};

// Linear value of a track at `time`; `fallback` when the track is empty.
Vector3 SampleTrack(const std::vector<AnimationKey>& keys, float time, Vector3 fallback);

struct AnimatorState {
    std::string name;
    float duration = -1;  // seconds; below 0: the last key's time or the frames' length
    float Length() const;
    bool loop = false;
    std::string next;   // state to play when this one ends ("" stays on the last values)
    std::string event;  // sent to AnimationEventHandler components when it ends
    std::vector<AnimationKey> scale, alpha, position, rotation;
    std::vector<SpriteRef> frames;
    float framesPerSecond = 12;
};

class FrameAnimation : public Component {
public:
    std::vector<SpriteRef> frames;
    float framesPerSecond = 12;
    bool loop = true;
    bool playOnAwake = true;
    bool unscaledTime = false;
    std::function<void()> onComplete;  // a non-looping run reached its last frame

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int currentFrame() const { return frame_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // One step of `dt` seconds (the animation phase calls it).
    void Advance(float dt);
    bool usesUnscaledTime() const { return unscaledTime; }

private:
    void Show(int frame);
    bool playing_ = false;
    float time_ = 0;
    int frame_ = -1;
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;  // played when enabled
    float speed = 1;
    bool unscaledTime = false;

    // Starts a state from its beginning (or a fraction into it). An unknown name is logged.
    void Play(const std::string& state, float normalizedTime = 0);
    bool HasState(const std::string& state) const { return Find(state) != nullptr; }
    const std::string& currentState() const { return current_; }
    // 0 at the start of the current state, 1 at its end (loops count on: 2.5 is mid third turn).
    float normalizedTime() const;
    bool isPlaying() const { return playing_; }
    // Called with the state's name each time a state ends (a loop ends each turn).
    void AddStateCompleteListener(std::function<void(const std::string&)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float dt);
    bool usesUnscaledTime() const { return unscaledTime; }

private:
    const AnimatorState* Find(const std::string& name) const;
    void Apply(const AnimatorState& s, float t);
    void Finish(const AnimatorState& s);

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    int lastFrame_ = -1;
    Vector3 basePosition_, baseScale_{1, 1, 1};
    float baseRotation_ = 0;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

// Ticks frame animations, animators and particle systems in the Animate phase. Components add
// themselves while enabled.
class AnimationSystem final : public Subsystem {
public:
    void Add(Component* component);
    void Remove(Component* component);
    void OnPhase(FramePhase phase) override;
    size_t count() const { return items_.size(); }

private:
    std::vector<Ref<Component>> items_;
};

// Shows a sprite on the object's SpriteRenderer or Image; false when it has neither.
bool SetObjectSprite(GameObject* object, const SpriteRef& sprite);

}  // namespace engine
