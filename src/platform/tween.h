// Tweens: values driven over time on transforms, fades and plain numbers, with easings, loops,
// delays and sequences. Game code reads like this:
//
//   engine::Tween::Move(transform, {1, 2, 0}, 0.5f).SetEase(engine::Ease::OutBack).OnComplete(f);
//   auto s = engine::Sequence::Create();
//   s.Append(engine::Tween::MoveX(t, 3, 1)).AppendInterval(0.5f).AppendCallback(g).SetLoops(-1);
//
// Factories return a small handle: copyable and weak. Once a tween is complete or killed its
// handle reads as inactive and every call on it does nothing.
//
// Timing: tweens run in the world's Animate phase (after updates and routines, before late
// updates). A tween created during a frame takes its start values in that frame's Animate phase
// and begins to advance in the next frame. Start values are read from the target when the tween
// starts (after its delay; inside a sequence, when the sequence reaches it), so tweens queued one
// after another continue from where the previous one ended. Tweens use scaled game time (a time
// scale of 0 freezes them) unless SetUpdate(true) makes them run on real time.
//
// Lifetime: the animated object (the transform, the faded component, or what SetTarget names) is
// held weakly; when it is destroyed the tween is dropped quietly, without callbacks. SetLink ties a
// tween to one more object in the same way, typically the component whose callback it calls.
// Completion callbacks run after the final value is applied.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/world.h"

namespace engine {

class AlphaTarget;
class Transform;

// Named easings: each maps the fraction of time 0..1 to the fraction of change, starting at 0 and
// ending at 1 (Back and Elastic overshoot on the way).
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The easing of every tween that sets none. Sequences default to Linear instead, so that their
// parts keep their own timing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a time fraction t (clamped to 0..1).
float EaseValue(Ease ease, float t);

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop goes on from where the previous one ended (sequences: Restart)
};

enum class PathType { Linear, CatmullRom };
// Full3D: the object moves through the points in all three axes and keeps its orientation.
enum class PathMode { Full3D };
inline constexpr int kDefaultPathResolution = 10;  // samples per segment of a curved path

namespace detail {
struct TweenData;
}
struct TweenFactory;

// The part of a handle shared by tweens and sequences.
class TweenBase {
public:
    TweenBase() = default;
    // Waiting for its delay, playing or paused; false once complete or killed.
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    // Seconds of one loop, or of all loops (-1 for infinite loops); the delay is not included.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, all loops counted.
    float Elapsed() const;
    // Stops the tween. With `complete` the final value is applied and OnComplete runs first.
    // Tweens inside a sequence are controlled through the sequence; killing one is refused.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    uint64_t id() const { return id_; }

protected:
    explicit TweenBase(uint64_t id) : id_(id) {}
    detail::TweenData* Data() const;       // nullptr once gone
    detail::TweenData* Unstarted() const;  // nullptr (and a warning) once started
    void DoSetEase(Ease ease) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetDelay(float seconds) const;
    void DoSetUpdate(bool ignoreTimeScale) const;
    void DoSetTarget(const Object* target) const;
    void DoSetLink(const Object* owner) const;
    void DoOnStart(std::function<void()> f) const;
    void DoOnUpdate(std::function<void()> f) const;
    void DoOnComplete(std::function<void()> f) const;
    void DoSetPaused(bool paused) const;

    uint64_t id_ = 0;
};

// Fluent setters, returning the handle's own type so chains keep sequence methods.
template <class Self>
class TweenOps : public TweenBase {
public:
    using TweenBase::TweenBase;
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    // `loops` plays in all; -1 loops forever. Inside a sequence, infinite loops count as one.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // Seconds before the tween starts (before it starts only).
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // true: run on real time, ignoring the time scale (for windows that pause the game).
    Self& SetUpdate(bool ignoreTimeScale) {
        DoSetUpdate(ignoreTimeScale);
        return self();
    }
    // The object Tween::Kill(target) finds this tween by; it also ends the tween when destroyed.
    Self& SetTarget(const Object* target) {
        DoSetTarget(target);
        return self();
    }
    // One more object whose destruction drops the tween quietly.
    Self& SetLink(const Object* owner) {
        DoSetLink(owner);
        return self();
    }
    // Once, when the delay is over and the start values are taken.
    Self& OnStart(std::function<void()> f) {
        DoOnStart(std::move(f));
        return self();
    }
    // After every frame's new value.
    Self& OnUpdate(std::function<void()> f) {
        DoOnUpdate(std::move(f));
        return self();
    }
    // Once, after the final value is applied.
    Self& OnComplete(std::function<void()> f) {
        DoOnComplete(std::move(f));
        return self();
    }
    Self& Pause() {
        DoSetPaused(true);
        return self();
    }
    Self& Play() {
        DoSetPaused(false);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOps<Tween> {
public:
    Tween() = default;

    // Moves to a world (Move) or local (LocalMove) position, in world units.
    static Tween Move(Transform* target, Vector3 to, float duration);
    static Tween LocalMove(Transform* target, Vector3 to, float duration);
    // Moves along one axis only; the other coordinates stay free for other code.
    static Tween MoveX(Transform* target, float to, float duration);
    static Tween MoveY(Transform* target, float to, float duration);
    static Tween LocalMoveX(Transform* target, float to, float duration);
    static Tween LocalMoveY(Transform* target, float to, float duration);
    // Scales the local scale.
    static Tween Scale(Transform* target, Vector3 to, float duration);
    static Tween Scale(Transform* target, float to, float duration);
    // Rotates to world (Rotate) or local (LocalRotate) Euler angles in degrees, each axis the
    // short way round. A relative rotation (SetRelative) turns by the angles as given, so
    // (0, 0, 360) is a full spin.
    static Tween Rotate(Transform* target, Vector3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform* target, Vector3 eulerDegrees, float duration);
    // Fades the opacity of a sprite, image or text (any component implementing AlphaTarget).
    static Tween Fade(AlphaTarget* target, float to, float duration);
    // Moves through `points` in world (Path) or local (LocalPath) space, starting from where the
    // object is; a first point equal to the start position is skipped. Linear paths run straight
    // between the points, Catmull-Rom paths curve through each of them; `resolution` is the
    // number of samples per segment used to keep the speed even along a curve.
    static Tween Path(Transform* target, std::vector<Vector3> points, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = kDefaultPathResolution);
    static Tween LocalPath(Transform* target, std::vector<Vector3> points, float duration,
                           PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                           int resolution = kDefaultPathResolution);
    // Drives any number or colour through a getter and a setter. No target: tie it to an object
    // with SetTarget or SetLink when the setter reaches into one.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float duration);
    // Calls `onValue` with a number going from `from` to `to`.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // The end value is an offset from the start value (before the tween starts only).
    Tween& SetRelative(bool relative = true);

    // Kills every running tween and sequence whose target is `target` (for a GameObject, also
    // those on its transform and components) and returns how many. With `complete` each one
    // jumps to its end and runs OnComplete first. Parts of a sequence go with their sequence
    // (give the sequence a target with SetTarget to find it this way).
    template <class T>
    static int Kill(const T* target, bool complete = false) {
        return KillTarget(AsObject(target), complete);
    }
    using TweenBase::Kill;
    static int KillAll(bool complete = false);
    template <class T>
    static bool IsTweening(const T* target) {
        return CountTarget(AsObject(target)) > 0;
    }

private:
    friend struct TweenFactory;
    explicit Tween(uint64_t id) : TweenOps(id) {}
    static int KillTarget(const Object* target, bool complete);
    static int CountTarget(const Object* target);
    static const Object* CrossCast(const AlphaTarget* target);
    template <class T>
    static const Object* AsObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return CrossCast(target);
    }
};

// A timeline of tweens, intervals and callbacks played as one tween. Build it in the frame it is
// created (before it starts); parts added later are refused.
class Sequence : public TweenOps<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // Adds a tween after everything added so far.
    Sequence& Append(const TweenBase& tween);
    // Adds a tween starting together with the last one added.
    Sequence& Join(const TweenBase& tween);
    // Adds a tween at `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    // Callbacks run each time the playhead passes them, in either direction.
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float atSeconds, std::function<void()> f);

private:
    explicit Sequence(uint64_t id) : TweenOps(id) {}
    friend struct TweenFactory;
    void Add(double at, uint64_t childId);
};

// The per-world engine service that owns and runs the tweens.
class TweenSystem final : public Subsystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

    // Running tweens and sequences (parts of sequences not counted).
    size_t activeCount() const;

    // Plumbing for the handles.
    detail::TweenData* Find(uint64_t id) const;
    detail::TweenData& Create();
    void Adopt(detail::TweenData& parent, detail::TweenData& child);
    void Kill(detail::TweenData& d, bool complete);
    int KillTarget(const Object* target, bool complete);
    int CountTarget(const Object* target) const;
    int KillAll(bool complete);

private:
    void Forget(detail::TweenData& d);

    std::vector<std::unique_ptr<detail::TweenData>> tweens_;  // top level, in creation order
    std::vector<detail::TweenData*> snapshot_;
    std::unordered_map<uint64_t, detail::TweenData*> byId_;  // includes parts of sequences
    double lastScaled_ = 0;
    double lastUnscaled_ = 0;
};

}  // namespace engine
