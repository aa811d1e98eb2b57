/*
 * Plays keyframe tracks and sprite sequences on scene objects. Components enlist with
 * AnimationSystem when enabled and leave it when disabled, and in the Animate phase the system
 * passes each of them the frame's time. In an Animator, Play records the object's resting pose,
 * Advance moves the clock, Apply writes the pose for that moment and Finish tells handlers and
 * listeners before moving on to a following state. FrameAnimation does the same for a plain list
 * of sprites. The last part reads both kinds from prefab JSON.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/alpha_target.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/prefab_fields.h"
#include "platform/sprite_fields.h"
#include "platform/ui.h"

namespace engine {

// ---- tracks ----

Vector3 SampleTrack(const std::vector<AnimationKey>& keys, float time, Vector3 fallback) {
    // Keys must be sorted by time. Before the first and after the last key the end values hold,
    // and an empty track gives the fallback.
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        // With values 1 at 0 s and 2 at 0.5 s, time 0.25 gives 1.5. Two keys at the same time make
        // a jump: the first value holds at that very time, the second right after it.
        if (time <= b.time) {
            float span = b.time - a.time;
            float t = span > 0 ? (time - a.time) / span : 1;
            return Vector3::Lerp(a.value, b.value, t);
        }
    }
    return keys.back().value;
}

float AnimatorState::Length() const {
    // An explicit duration wins, even zero. Otherwise the longest part decides: a scale track
    // ending at 0.4 s beside 6 frames at 12 a second gives 0.5 s.
    if (duration >= 0) return duration;
    float length = 0;
    for (auto* track : {&scale, &alpha, &position, &rotation})
        if (!track->empty()) length = std::max(length, track->back().time);
    if (!frames.empty() && framesPerSecond > 0)
        length = std::max(length, frames.size() / framesPerSecond);
    return length;
}

// An object with both components gets the sprite on its SpriteRenderer alone. False means that it
// has neither and nothing changed.
bool SetObjectSprite(GameObject* object, const SpriteRef& sprite) {
    if (auto* sr = object->GetComponent<SpriteRenderer>()) {
        sr->sprite = sprite;
        return true;
    }
    if (auto* image = object->GetComponent<Image>()) {
        image->sprite = sprite;
        return true;
    }
    return false;
}

// ---- AnimationSystem ----

void AnimationSystem::Add(Component* component) {
    // Listed once at most, otherwise a component would advance twice in a frame.
    if (std::find(items_.begin(), items_.end(), component) == items_.end())
        items_.emplace_back(component);
}

void AnimationSystem::Remove(Component* component) {
    items_.erase(std::remove(items_.begin(), items_.end(), component), items_.end());
}

void AnimationSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animate) return;
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [](const Ref<Component>& r) { return !r; }),
        items_.end());
    // Completion callbacks may start, stop or destroy animations: walk a snapshot.
    std::vector<Ref<Component>> snapshot = items_;
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        // Callbacks earlier in this walk may have destroyed or disabled a component that is still
        // in the snapshot. One enlisted during the walk gets its first step in the next Animate
        // phase.
        if (!c || c->IsPendingDestroy() || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animator*>(c))
            a->Advance(a->usesUnscaledTime() ? unscaled : scaled);
        else if (auto* f = dynamic_cast<FrameAnimation*>(c))
            f->Advance(f->usesUnscaledTime() ? unscaled : scaled);
        else if (auto* p = dynamic_cast<ParticleSystem*>(c))
            p->Advance(scaled);
    }
}

namespace {
void Enlist(Component* c) {
    World::Current().GetSubsystem<AnimationSystem>().Add(c);
}
void Delist(Component* c) {
    // Uses the find form and checks the result, so leaving is harmless when there is no animation
    // system.
    if (auto* s = World::Current().FindSubsystem<AnimationSystem>()) s->Remove(c);
}
}  // namespace

// ---- FrameAnimation ----

void FrameAnimation::Awake() {
    if (playOnAwake) Play();
}

void FrameAnimation::OnEnable() {
    Enlist(this);
}
void FrameAnimation::OnDisable() {
    Delist(this);
}

void FrameAnimation::Play() {
    playing_ = !frames.empty();
    time_ = 0;
    // No real frame has this number, so Show(0) sets the sprite even if frame 0 was showing.
    frame_ = -1;
    if (playing_) Show(0);
}

void FrameAnimation::Stop() {
    // The sprite stays on the current frame and onComplete is not called.
    playing_ = false;
}

void FrameAnimation::Show(int frame) {
    // Does nothing when the frame is unchanged, so the sprite is written, and a missing renderer
    // reported, only on a change.
    if (frame == frame_ || frame < 0 || frame >= int(frames.size())) return;
    frame_ = frame;
    if (!SetObjectSprite(gameObject(), frames[size_t(frame)]))
        Debug::LogWarning("FrameAnimation on '" + gameObject()->name +
                          "' has no SpriteRenderer or Image");
}

void FrameAnimation::Advance(float dt) {
    if (!playing_ || frames.empty() || framesPerSecond <= 0) return;
    time_ += dt;
    int n = int(frames.size());
    // The small addition makes up for rounding in the summed time: at 10 frames a second,
    // 0.29999998 s counts as step 3, not 2.
    int step = int(std::floor(time_ * framesPerSecond + 1e-4f));
    // The last frame gets its full share of time: 4 frames at 8 a second end at 0.5 s, not when
    // the fourth appears.
    if (!loop && step >= n) {
        Show(n - 1);
        // Cleared before the callback, so that a Play made inside onComplete stays in force.
        playing_ = false;
        if (onComplete) onComplete();
        return;
    }
    Show(step % n);
}

// ---- Animator ----

const AnimatorState* Animator::Find(const std::string& name) const {
    // If names repeat, the first state wins. The pointer leads into states and is good only until
    // that list changes.
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::OnEnable() {
    Enlist(this);
    // A state interrupted by disabling is still marked as playing, so it resumes where it stopped
    // and the default does not replace it.
    if (!defaultState.empty() && !playing_) Play(defaultState);
}

void Animator::OnDisable() {
    Delist(this);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorState* s = Find(state);
    // An unknown name leaves the running state untouched.
    if (!s) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "' has no state '" + state + "'");
        return;
    }
    Transform* t = transform();
    // A state started over another keeps the place the object had before either.
    if (!playing_ || current_.empty()) {
        // When the previous state has ended, the base is the pose it left behind, so a following
        // state's offsets start from there.
        basePosition_ = t->localPosition;
        baseScale_ = t->localScale;
        baseRotation_ = t->localEulerAngles.z;
    }
    current_ = state;
    // A start of 0.5 in a 2 s state begins at 1 s. Negative values count as 0.
    time_ = std::max(0.0f, normalizedTime) * s->Length();
    playing_ = true;
    lastFrame_ = -1;
    // Applied right away, so the object does not show its old pose until the next Animate phase.
    Apply(*s, time_);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Find(current_);
    // A state without length has no progress to measure, so it reads 0 while playing and 1
    // otherwise.
    if (!s || s->Length() <= 0) return playing_ ? 0.0f : 1.0f;
    return time_ / s->Length();
}

// Works from the stored base each time, so nothing adds up over frames. Scale multiplies the base,
// position and rotation are added to it, and alpha replaces the old value. Scale, rotation and
// alpha use only the x of a key. A property without a track is left alone.
void Animator::Apply(const AnimatorState& s, float t) {
    Transform* tr = transform();
    if (!s.scale.empty()) {
        float k = SampleTrack(s.scale, t, {1, 1, 1}).x;
        tr->localScale = baseScale_ * k;
    }
    if (!s.position.empty()) tr->localPosition = basePosition_ + SampleTrack(s.position, t, {});
    if (!s.rotation.empty())
        tr->localEulerAngles.z = baseRotation_ + SampleTrack(s.rotation, t, {}).x;
    if (!s.alpha.empty()) {
        float a = mathf::Clamp01(SampleTrack(s.alpha, t, {1, 1, 1}).x);
        for (auto* target : gameObject()->GetComponents<AlphaTarget>()) target->SetAlpha(a);
    }
    if (!s.frames.empty() && s.framesPerSecond > 0) {
        int n = int(s.frames.size());
        // Past the end a plain state holds its last frame and a looping one wraps. With 4 frames
        // at 8 a second, time 0.5 is step 4, which gives frame 3 or frame 0.
        int f = std::min(n - 1, int(std::floor(t * s.framesPerSecond + 1e-4f)));
        if (s.loop) f = int(std::floor(t * s.framesPerSecond + 1e-4f)) % n;
        if (f != lastFrame_) {
            lastFrame_ = f;
            SetObjectSprite(gameObject(), s.frames[size_t(f)]);
        }
    }
}

void Animator::Finish(const AnimatorState& s) {
    // Copied first, because a handler may change the states list that s belongs to.
    std::string name = s.name, event = s.event, next = s.next;
    Ref<Animator> self(this);
    if (!event.empty())
        for (auto* h : gameObject()->GetComponents<AnimationEventHandler>()) {
            h->OnAnimationEvent(event);
            if (!self) return;  // the handler destroyed us
        }
    // Walks a copy, since a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        l(name);
        if (!self) return;
    }
    // The following state starts only if no handler has started something else. A looping state
    // normally arrives here still playing, so its next is not followed.
    if (!next.empty() && current_ == name && !playing_) Play(next);
}

void Animator::Advance(float dt) {
    if (!playing_) return;
    const AnimatorState* s = Find(current_);
    if (!s) {
        playing_ = false;
        return;
    }
    time_ += dt * speed;
    float duration = s->Length();
    if (s->loop && duration > 0) {
        if (time_ >= duration) {
            // The remainder is kept so that loops do not drift: 1.3 s in a 1 s loop goes on at
            // 0.3. A step long enough to cover several loops reports one end.
            time_ = std::fmod(time_, duration);
            Apply(*s, duration);
            Finish(*s);
            if (!playing_ || current_ != s->name) return;
        }
        Apply(*s, time_);
        return;
    }
    // A looping state of zero length also ends here, as it has nothing to repeat.
    if (time_ >= duration) {
        time_ = duration;
        Apply(*s, duration);
        // Must be cleared before Finish, which starts the next state only when nothing is playing.
        playing_ = false;
        Finish(*s);
        return;
    }
    Apply(*s, time_);
}

// ---- prefab fields ----

namespace {
bool ReadKeys(const nlohmann::json& j, std::vector<AnimationKey>& out, BindContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list of [time, value...] keys");
    out.clear();
    float last = -1;
    for (auto& k : j) {
        // One to three values follow the time: [0.5, 1, 2] sets x to 1 and y to 2 at 0.5 s.
        if (!k.is_array() || k.size() < 2 || k.size() > 4)
            return ctx.Fail("a key is [time, value...]");
        for (auto& n : k)
            if (!n.is_number()) return ctx.Fail("a key holds numbers only");
        AnimationKey key;
        key.time = k[0].get<float>();
        key.value.x = k[1].get<float>();
        if (k.size() > 2) key.value.y = k[2].get<float>();
        if (k.size() > 3) key.value.z = k[3].get<float>();
        // SampleTrack and Length rely on this order. Equal times are allowed and make a jump.
        if (key.time < last) return ctx.Fail("key times must not go back");
        last = key.time;
        out.push_back(key);
    }
    return true;
}
}  // namespace

template <>
struct FieldCodec<AnimatorState> {
    static bool Read(const nlohmann::json& j, AnimatorState& out, BindContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected a state object");
        std::string base = ctx.pointer;
        // Fields missing from the JSON get their defaults, not leftovers from an earlier read.
        out = AnimatorState{};
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Points at the field being read, so an error names its place. It is put back only
            // when all fields were read, and after a failure it still shows the culprit.
            ctx.pointer = base + "/" + it.key();
            const std::string& k = it.key();
            const auto& v = it.value();
            bool ok = true;
            if (k == "name")
                ok = FieldCodec<std::string>::Read(v, out.name, ctx);
            else if (k == "duration")
                ok = FieldCodec<float>::Read(v, out.duration, ctx);
            else if (k == "loop")
                ok = FieldCodec<bool>::Read(v, out.loop, ctx);
            else if (k == "next")
                ok = FieldCodec<std::string>::Read(v, out.next, ctx);
            else if (k == "event")
                ok = FieldCodec<std::string>::Read(v, out.event, ctx);
            else if (k == "scale")
                ok = ReadKeys(v, out.scale, ctx);
            else if (k == "alpha")
                ok = ReadKeys(v, out.alpha, ctx);
            else if (k == "position")
                ok = ReadKeys(v, out.position, ctx);
            else if (k == "rotation")
                ok = ReadKeys(v, out.rotation, ctx);
            else if (k == "frames")
                ok = FieldCodec<std::vector<SpriteRef>>::Read(v, out.frames, ctx);
            else if (k == "framesPerSecond")
                ok = FieldCodec<float>::Read(v, out.framesPerSecond, ctx);
            else
                ok = ctx.Fail("unknown field of an animator state");
            if (!ok) return false;
        }
        ctx.pointer = base;
        // Play and next find states by name, and an empty current_ stands for no state at all.
        if (out.name.empty()) return ctx.Fail("an animator state needs a \"name\"");
        return true;
    }
};

// The quoted names are the keys used in prefab data, so renaming one means changing the prefabs
// too.
WH_REGISTER_COMPONENT(FrameAnimation, f) {
    f.Field("frames", &FrameAnimation::frames);
    f.Field("framesPerSecond", &FrameAnimation::framesPerSecond);
    f.Field("loop", &FrameAnimation::loop);
    f.Field("playOnAwake", &FrameAnimation::playOnAwake);
    f.Field("unscaledTime", &FrameAnimation::unscaledTime);
}

WH_REGISTER_COMPONENT(Animator, f) {
    f.Field("states", &Animator::states);
    f.Field("defaultState", &Animator::defaultState);
    f.Field("speed", &Animator::speed);
    f.Field("unscaledTime", &Animator::unscaledTime);
}

}  // namespace engine
