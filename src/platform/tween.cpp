/*
 * Advances timed animations of transforms, alpha targets and caller-supplied values, and sequences
 * that place such animations on one timeline. Factories create a record in the current world's
 * TweenSystem and return a handle holding its id, so a handle to a finished tween simply finds
 * nothing. In each Animate phase the system moves every unpaused top-level record through Goto,
 * which starts it when due, turns time into a loop and a fraction, and writes the value or steps a
 * sequence's parts. Ended records leave the id map at once but are freed in the phase's closing
 * sweep, because callbacks may still be running on them.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/alpha_target.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/tween_path.h"

namespace engine {

namespace detail {

// Selects what Read and Write touch. A Callback has no value at all: Playhead fires it when the
// playhead crosses its time.
enum class TweenKind : uint8_t {
    Move,
    LocalMove,
    MoveX,
    MoveY,
    LocalMoveX,
    LocalMoveY,
    Scale,
    Rotate,
    LocalRotate,
    Fade,
    FloatProperty,
    ColorProperty,
    FloatFromTo,
    Path,
    LocalPath,
    Sequence,
    Callback,
};

// One record serves all kinds, and kind decides which fields count. It is held by unique_ptr so
// that its address survives the move from the top-level list into a parent's children; the id map,
// the parent links and the snapshot all keep bare pointers to it.
struct TweenData {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Callback;
    long long createdFrame = 0;

    // Settings.
    float duration = 0;  // one loop; a sequence's is measured when it starts
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool relative = false;
    bool paused = false;

    // What it drives. `animated` is the object written to; all three end the tween when gone.
    Ref<Object> animated, target, link;
    // Bare pointers. animated must refer to the same object, because Alive tests that Ref before
    // these are used.
    Transform* transform = nullptr;
    AlphaTarget* alpha = nullptr;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    int count = 1;  // components of the value
    // given is what the caller passed; the rest is worked out by Start. A relative move by 2 from
    // 5 has given 2, start 5, end 7 and change 2.
    float given[4]{}, start[4]{}, end[4]{}, change[4]{};
    std::vector<Vector3> waypoints;
    PathType pathType = PathType::Linear;
    int resolution = kDefaultPathResolution;
    TweenPath path;

    std::function<void()> onStart, onUpdate, onComplete;

    // Progress.
    double position = 0;  // seconds played, delay included
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool busy = false;  // inside its own step: a completion asked now waits for it
    bool completeRequested = false;
    // Set while CompleteNow plays the end, so a completion asked for by a callback in that step is
    // not queued again.
    bool completing = false;

    // Sequences and their parts.
    TweenData* parent = nullptr;
    double at = 0;  // start within the parent
    std::vector<std::unique_ptr<TweenData>> children;
    // A lower bound for the length, so that an interval at the end counts although no part fills
    // it.
    double minLength = 0;  // intervals
    // Start time of the part added last, which Join uses again.
    double lastInsert = 0;
    double playhead = -1;  // -1: before the start, so callbacks at 0 fire
    // -1 until the first pass, when PlaySequence has no earlier pass to finish.
    long long lastLoop = -1;
};

}  // namespace detail

using detail::TweenData;
using detail::TweenKind;

namespace {

constexpr double kEps = 1e-6;  // absorbs float rounding of durations against summed steps
uint64_t gNextId = 1;          // process-wide, so a handle never finds another world's tween

// Expired tells a Ref whose object went away from one that was never set; the latter must not end
// a tween. An object waiting to be destroyed already counts as gone.
bool Gone(const Ref<Object>& r) {
    if (Object* o = r.Get()) return o->IsPendingDestroy();
    return r.Expired();
}

bool Alive(const TweenData& d) {
    return !Gone(d.animated) && !Gone(d.target) && !Gone(d.link);
}

// Climbs to the root because parts are not killed on their own: the stop is marked on the sequence
// above them. A waiting completion counts too, so the current pass is cut short.
bool Stopped(const TweenData& d) {
    for (const TweenData* p = &d; p; p = p->parent)
        if (p->killed || p->completeRequested) return true;
    return false;
}

bool IsRotation(TweenKind k) {
    return k == TweenKind::Rotate || k == TweenKind::LocalRotate;
}
bool IsPath(TweenKind k) {
    return k == TweenKind::Path || k == TweenKind::LocalPath;
}

// Time taken in the parent, delay included: a delay of 0.5 and two loops of 1 s make 2.5. An
// endless count of -1 is taken as one loop.
double Span(const TweenData& d) {
    return d.delay + double(d.duration) * std::max(1, d.loops);
}

// Measures a sequence (and the sequences inside it) from its parts.
double MeasureSequence(TweenData& s) {
    double length = s.minLength;
    for (auto& c : s.children) {
        // A nested sequence's duration is not up to date until it is measured, and Span reads it
        // on the next line.
        if (c->kind == TweenKind::Sequence) c->duration = float(MeasureSequence(*c));
        length = std::max(length, c->at + Span(*c));
    }
    return length;
}

// Fills only the slots that the kind uses. Single-axis kinds use slot 0 whatever their axis, and
// Write follows the same layout.
void Read(const TweenData& d, float out[4]) {
    auto put = [&](Vector3 v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    Transform* t = d.transform;
    switch (d.kind) {
        case TweenKind::Move:
        case TweenKind::Path:
            put(t->position());
            break;
        case TweenKind::LocalMove:
        case TweenKind::LocalPath:
            put(t->localPosition);
            break;
        case TweenKind::MoveX:
            out[0] = t->position().x;
            break;
        case TweenKind::MoveY:
            out[0] = t->position().y;
            break;
        case TweenKind::LocalMoveX:
            out[0] = t->localPosition.x;
            break;
        case TweenKind::LocalMoveY:
            out[0] = t->localPosition.y;
            break;
        case TweenKind::Scale:
            put(t->localScale);
            break;
        case TweenKind::Rotate:
            put(t->eulerAngles());
            break;
        case TweenKind::LocalRotate:
            put(t->localEulerAngles);
            break;
        case TweenKind::Fade:
            out[0] = d.alpha->GetAlpha();
            break;
        case TweenKind::FloatProperty:
            out[0] = d.getFloat ? d.getFloat() : 0;
            break;
        case TweenKind::ColorProperty: {
            Color c = d.getColor ? d.getColor() : Color{};
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            break;
        }
        case TweenKind::FloatFromTo:
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
}

void Write(TweenData& d, const float v[4]) {
    Vector3 v3{v[0], v[1], v[2]};
    Transform* t = d.transform;
    switch (d.kind) {
        case TweenKind::Move:
        case TweenKind::Path:
            t->SetPosition(v3);
            break;
        case TweenKind::LocalMove:
        case TweenKind::LocalPath:
            t->localPosition = v3;
            break;
        // The position is read back and only x replaced, so another tween can move the other axes
        // at the same time.
        case TweenKind::MoveX: {
            Vector3 p = t->position();
            p.x = v[0];
            t->SetPosition(p);
            break;
        }
        case TweenKind::MoveY: {
            Vector3 p = t->position();
            p.y = v[0];
            t->SetPosition(p);
            break;
        }
        case TweenKind::LocalMoveX:
            t->localPosition.x = v[0];
            break;
        case TweenKind::LocalMoveY:
            t->localPosition.y = v[0];
            break;
        case TweenKind::Scale:
            t->localScale = v3;
            break;
        case TweenKind::Rotate:
            t->SetEulerAngles(v3);
            break;
        case TweenKind::LocalRotate:
            t->localEulerAngles = v3;
            break;
        case TweenKind::Fade:
            d.alpha->SetAlpha(v[0]);
            break;
        case TweenKind::FloatProperty:
        case TweenKind::FloatFromTo:
            if (d.setFloat) d.setFloat(v[0]);
            break;
        case TweenKind::ColorProperty:
            if (d.setColor) d.setColor(Color{v[0], v[1], v[2], v[3]});
            break;
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
}

// Runs when the delay is over, not at creation, so a part of a sequence starts from where the
// earlier parts left the object. started is set first, which makes Unstarted refuse setup changes
// from onStart. Rewind leaves it set, so later passes use the same start values again.
void Start(TweenData& d) {
    d.started = true;
    if (d.kind == TweenKind::Sequence) {
        // The sort is stable, so parts and callbacks at the same time keep the order they were
        // added in.
        std::stable_sort(d.children.begin(), d.children.end(),
                         [](auto& a, auto& b) { return a->at < b->at; });
        d.duration = float(MeasureSequence(d));
    } else if (IsPath(d.kind)) {
        Read(d, d.start);
        Vector3 from{d.start[0], d.start[1], d.start[2]};
        std::vector<Vector3> knots{from};
        for (size_t i = 0; i < d.waypoints.size(); ++i) {
            Vector3 p = d.relative ? from + d.waypoints[i] : d.waypoints[i];
            // Callers often list the object's own position first; that leg would have no length
            // and would flatten the curve's start.
            if (i == 0 && Vector3::Distance(p, from) < 1e-4f) continue;
            knots.push_back(p);
        }
        if (knots.size() < 2) Debug::LogWarning("Tween.Path: no point to go to; staying put");
        // Copied before knots is moved into the path.
        Vector3 last = knots.back();
        d.path = TweenPath(std::move(knots), d.pathType, d.resolution);
        Vector3 change = last - from;
        d.change[0] = change.x;
        d.change[1] = change.y;
        d.change[2] = change.z;
    } else if (d.kind != TweenKind::Callback) {
        // FloatFromTo already got its start from the factory.
        if (d.kind != TweenKind::FloatFromTo) Read(d, d.start);
        for (int i = 0; i < d.count; ++i) {
            d.end[i] = d.relative ? d.start[i] + d.given[i] : d.given[i];
            // An absolute rotation takes the short way round: from 350 to 10 it changes by 20, not
            // -340. A relative one keeps the full turn, so 720 spins twice.
            d.change[i] = IsRotation(d.kind) && !d.relative
                              ? mathf::DeltaAngle(d.start[i], d.given[i])
                              : d.end[i] - d.start[i];
        }
    }
    if (d.onStart) d.onStart();
}

// Shows a value tween at time fraction `frac` of loop `loop`.
void ApplyAt(TweenData& d, long long loop, double frac) {
    float e = EaseValue(d.ease, float(frac));
    // Incremental loops add one whole change per finished pass: with start 0, change 10 and linear
    // easing, the middle of loop 2 shows 25. Other loop types keep k at 0.
    float k = d.loopType == LoopType::Incremental ? float(loop) : 0.0f;
    float v[4]{};
    if (IsPath(d.kind)) {
        Vector3 p = d.path.Evaluate(e);
        // Each finished pass moves the whole curve by the distance from its first knot to its
        // last.
        Vector3 shift = Vector3{d.change[0], d.change[1], d.change[2]} * k;
        v[0] = p.x + shift.x;
        v[1] = p.y + shift.y;
        v[2] = p.z + shift.z;
        v[3] = 0;
    } else if (e == 1 && k == 0) {
        // For a rotation the two can differ by a full turn: start + change may be 370 where the
        // end is 10.
        std::copy(d.end, d.end + 4, v);  // exactly the end, not start + change
    } else {
        for (int i = 0; i < 4; ++i) v[i] = d.start[i] + d.change[i] * (e + k);
    }
    Write(d, v);
}

// Declared early because Playhead steps the parts through Goto, and Goto plays nested sequences
// through Playhead.
void Goto(TweenData& d, double pos);

// Back to the start values, undoing the parts of a sequence from last to first.
void Rewind(TweenData& d) {
    if (!d.started) return;
    if (d.kind == TweenKind::Sequence) {
        // When two parts drive the same object, the earlier one holds the original start value, so
        // it has to be written last.
        for (auto it = d.children.rbegin(); it != d.children.rend(); ++it)
            if (Alive(**it)) Rewind(**it);
        d.playhead = -1;
        d.lastLoop = -1;
    } else if (d.kind != TweenKind::Callback) {
        ApplyAt(d, 0, 0);
    }
    d.position = 0;
    d.completed = false;
}

// Moves a sequence's playhead within one pass, stepping its parts in time order (backwards in
// reverse order) so that later parts take their start values from earlier ones.
void Playhead(TweenData& s, double target) {
    double from = s.playhead;
    s.playhead = target;
    if (target >= from) {
        for (auto& c : s.children) {
            if (c->kind == TweenKind::Callback) {
                // Fires only when this step crosses the callback's time. For one at 1.0, a step
                // from 0.9 to 1.0 fires it, and the next step, from 1.0, does not.
                if (from + kEps < c->at && target + kEps >= c->at && c->onComplete) c->onComplete();
            } else {
                double cp = target - c->at, span = Span(*c);
                // Parts not yet reached stay unstarted, and finished ones are left alone. A part
                // that ends inside this step still goes through Goto, clamped to its span, so a
                // long frame does not skip its final value or its callbacks.
                if (cp < -kEps || (c->completed && cp >= span)) continue;
                Goto(*c, std::clamp(cp, 0.0, span));
            }
            // A part or callback may have killed the sequence or asked for its completion; later
            // parts must then not move.
            if (Stopped(s)) return;
        }
    } else {
        for (auto it = s.children.rbegin(); it != s.children.rend(); ++it) {
            TweenData& c = **it;
            if (c.kind == TweenKind::Callback) {
                // The mirror image of the forward test: fires when the playhead comes down to the
                // callback's time.
                if (from - kEps > c.at && target - kEps <= c.at && c.onComplete) c.onComplete();
            } else {
                double cp = target - c.at, span = Span(c);
                // Going back, this skips parts that never started, finished parts whose end the
                // playhead is still beyond, and parts already back at zero.
                if (!c.started || (c.completed && cp >= span) || (cp <= 0 && c.position <= 0))
                    continue;
                Goto(c, std::clamp(cp, 0.0, span));
            }
            if (Stopped(s)) return;
        }
    }
}

void PlaySequence(TweenData& s, long long loop, double t) {
    // A frame can step over the end of a pass. Without this the parts and callbacks between the
    // old playhead and that end would be lost.
    if (s.lastLoop >= 0 && loop != s.lastLoop) {
        // Finish the pass that was playing before going on with the new one.
        if (s.loopType == LoopType::Yoyo) {
            // Odd Yoyo passes run backwards and so finish at 0, even ones at the full duration.
            // The next pass continues from there, so nothing is rewound.
            Playhead(s, s.lastLoop % 2 == 1 ? 0.0 : double(s.duration));
        } else {
            // Other loop types play to the end, then put each living part back to its start and
            // the playhead to before 0, so that the next pass can fire its callbacks again.
            Playhead(s, s.duration);
            if (Stopped(s)) return;
            for (auto it = s.children.rbegin(); it != s.children.rend(); ++it)
                if (Alive(**it)) Rewind(**it);
            s.playhead = -1;
        }
        if (Stopped(s)) return;
    }
    s.lastLoop = loop;
    Playhead(s, t);
}

// Plays `d` to `pos` seconds from its beginning (delay included), applying the value there and
// running the callbacks that moment calls for.
void Goto(TweenData& d, double pos) {
    d.position = pos;
    if (!Alive(d)) return;  // a part of a sequence whose target went: skipped quietly
    if (pos + kEps < d.delay) {
        if (d.started && d.parent) Rewind(d);  // a sequence playing back into the part's delay
        // Set again because Rewind puts the position back to 0.
        d.position = pos;
        d.completed = false;
        return;
    }
    if (!d.started) {
        Start(d);
        // onStart may have killed the tween or destroyed its object.
        if (Stopped(d) || !Alive(d)) return;
    }
    double len = d.duration;
    double local = pos - d.delay;
    long long loop = 0;
    double within = 0;
    bool done = false;
    // A tween with no length goes straight to its last loop and is done, which also keeps len out
    // of the divisions below.
    if (len <= kEps) {
        loop = d.loops < 0 ? 0 : d.loops - 1;
        within = len;
        done = true;
    } else if (d.loops >= 0 && local + kEps >= len * d.loops) {
        loop = d.loops - 1;
        within = len;
        done = true;
    } else {
        // With len 2, a local time of 5 is loop 2 with 1 s inside it. kEps moves a time just short
        // of a boundary into the next loop, and the clamp then keeps within from going below 0.
        loop = (long long)std::floor((local + kEps) / len);
        within = std::clamp(local - double(loop) * len, 0.0, len);
    }
    // With len 2, a local time of 2.5 is 0.5 into loop 1, which a Yoyo shows at 1.5. An even
    // number of Yoyo loops therefore ends at the start value.
    bool backwards = d.loopType == LoopType::Yoyo && loop % 2 == 1;
    double t = backwards ? len - within : within;

    // From here on setters and callbacks run caller code. A Kill with completion sees busy and
    // leaves a request instead of entering this step again.
    d.busy = true;
    if (d.kind == TweenKind::Sequence)
        PlaySequence(d, loop, t);
    else if (d.kind != TweenKind::Callback)
        ApplyAt(d, loop, len > kEps ? t / len : 1.0);
    if (!d.killed && d.onUpdate) d.onUpdate();
    // onComplete runs only on the step that reaches the end, not while a finished tween is held
    // there. A part that is rewound and finishes again runs it again.
    bool was = d.completed;
    d.completed = done;
    if (done && !was && !d.killed && d.onComplete) d.onComplete();
    d.busy = false;
}

// Jumps to the end: the end of all loops, or of the current one for endless loops.
void CompleteNow(TweenData& d) {
    d.completeRequested = false;
    if (d.completed || !Alive(d)) return;
    // An unstarted tween is started first, since its end values are only worked out there, and so
    // onStart still runs.
    if (!d.started) {
        Start(d);
        if (d.killed) return;
    }
    if (d.loops < 0) {
        // An endless tween is cut to the pass it is in: 2.5 s into loops of 1 s is loop 2, so
        // loops becomes 3 and the end lies at 3 s. The cap keeps the count within int.
        double local = std::max(0.0, d.position - d.delay);
        long long loop = d.duration > kEps ? (long long)std::floor(local / d.duration) : 0;
        d.loops = int(std::min<long long>(loop + 1, 1 << 30));
    }
    d.completing = true;
    // duration is read after Start, which is where a sequence gets its length.
    Goto(d, d.delay + double(d.duration) * d.loops);
    d.completing = false;
}

TweenSystem* System(const char* what) {
    if (!World::HasCurrent()) {
        Debug::LogError(std::string("Tween.") + what + ": there is no running world");
        return nullptr;
    }
    return &World::Current().GetSubsystem<TweenSystem>();
}

// For handles and queries, where having no world is an ordinary answer and not an error to log.
TweenSystem* ExistingSystem() {
    return World::HasCurrent() ? World::Current().FindSubsystem<TweenSystem>() : nullptr;
}

}  // namespace

// ---- the system ----

TweenSystem::TweenSystem() {
    // Starts from the world's present clocks; from 0, the first step could be as long as the
    // world's whole age.
    if (World::HasCurrent()) {
        lastScaled_ = World::Current().time().time;
        lastUnscaled_ = World::Current().time().unscaledTime;
    }
}

TweenSystem::~TweenSystem() = default;

size_t TweenSystem::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](auto& d) { return !d->killed && !d->parent; }));
}

TweenData* TweenSystem::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

TweenData& TweenSystem::Create() {
    auto d = std::make_unique<TweenData>();
    d->id = gNextId++;
    // OnPhase gives a tween no time while the frame count is still this one, so it shows its start
    // before it moves. A current world is required; MakeTransformTween and MakeFree check for one
    // first.
    d->createdFrame = World::Current().time().frameCount;
    TweenData& ref = *d;
    byId_[ref.id] = &ref;
    tweens_.push_back(std::move(d));
    return ref;
}

// Moves ownership from the top-level list to the parent, after which only the parent steps the
// child. The id stays in the map, so the child's own handle keeps working.
void TweenSystem::Adopt(TweenData& parent, TweenData& child) {
    auto it =
        std::find_if(tweens_.begin(), tweens_.end(), [&](auto& p) { return p.get() == &child; });
    if (it == tweens_.end()) return;
    child.parent = &parent;
    if (child.loops < 0) {
        Debug::LogWarning("Sequence: a part cannot loop forever; it plays once");
        child.loops = 1;
    }
    parent.children.push_back(std::move(*it));
    tweens_.erase(it);
}

// Only the handles lose the tween; the record itself stays allocated. Parts are forgotten too,
// since they end with their sequence.
void TweenSystem::Forget(TweenData& d) {
    byId_.erase(d.id);
    for (auto& c : d.children) Forget(*c);
}

void TweenSystem::Kill(TweenData& d, bool complete) {
    if (d.killed) return;
    if (d.parent) {
        Debug::LogWarning("Tween: a part of a sequence is controlled through its sequence");
        return;
    }
    if (complete && !d.completed) {
        // The call comes from inside the tween's own step. OnPhase carries out the request when
        // Goto returns.
        if (d.busy) {
            // Finished once its current step returns (unless that step is the finish itself).
            if (!d.completing) d.completeRequested = true;
            return;
        }
        CompleteNow(d);
    }
    // Marked and not freed, because code further up the call stack may still hold the record.
    d.killed = true;
    Forget(d);
}

// A GameObject matches tweens whose target is one of its components. The reverse does not hold: a
// component does not match a tween that targets its GameObject.
static bool Matches(const TweenData& d, const Object* target) {
    const Object* mine = d.target.Get();
    if (!mine) return false;
    if (mine == target) return true;
    auto* go = dynamic_cast<const GameObject*>(target);
    auto* component = dynamic_cast<const Component*>(mine);
    return go && component && component->gameObject() == go;
}

// Parts of sequences are not searched, so a sequence is found only through a target set on the
// sequence itself.
int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    // Completions may start and kill tweens: walk a copy.
    std::vector<TweenData*> list;
    for (auto& d : tweens_)
        if (!d->killed && !d->parent && Matches(*d, target)) list.push_back(d.get());
    int n = 0;
    for (TweenData* d : list) {
        // A callback run for an earlier entry may have killed this one. Its record is still
        // allocated, because killing only marks it.
        if (d->killed) continue;
        Kill(*d, complete);
        ++n;
    }
    return n;
}

int TweenSystem::CountTarget(const Object* target) const {
    if (!target) return 0;
    return int(std::count_if(tweens_.begin(), tweens_.end(), [&](auto& d) {
        return !d->killed && !d->parent && Matches(*d, target);
    }));
}

int TweenSystem::KillAll(bool complete) {
    std::vector<TweenData*> list;
    for (auto& d : tweens_)
        if (!d->killed && !d->parent) list.push_back(d.get());
    int n = 0;
    for (TweenData* d : list) {
        if (d->killed) continue;
        Kill(*d, complete);
        ++n;
    }
    return n;
}

void TweenSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animate) return;
    const TimeState& time = World::Current().time();
    // Steps are measured from the previous Animate phase, and a clock that went back gives 0.
    double scaledStep = std::max(0.0, time.time - lastScaled_);
    double realStep = std::max(0.0, time.unscaledTime - lastUnscaled_);
    lastScaled_ = time.time;
    lastUnscaled_ = time.unscaledTime;

    // Callbacks start and kill tweens: walk a snapshot. New ones wait for the next frame; killed
    // ones stay allocated until the sweep below.
    snapshot_.clear();
    for (auto& d : tweens_)
        if (!d->killed) snapshot_.push_back(d.get());
    for (TweenData* d : snapshot_) {
        // A callback earlier in this walk may have killed this tween or put it into a sequence,
        // which then steps it.
        if (d->killed || d->parent) continue;
        if (!Alive(*d)) {
            // When the object is gone the tween ends without onComplete.
            d->killed = true;
            Forget(*d);
            continue;
        }
        // The clocks belong to the system and have already moved on, so a resumed tween does not
        // catch up on the time it was paused.
        if (d->paused) continue;
        double step = time.frameCount > d->createdFrame ? (d->unscaled ? realStep : scaledStep) : 0;
        Goto(*d, d->position + step);
        if (d->completeRequested && !d->killed) CompleteNow(*d);
        if (d->completed && !d->killed) {
            d->killed = true;
            Forget(*d);
        }
    }
    snapshot_.clear();
    // The snapshot is emptied first because it points at the records freed here.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& d) { return d->killed; }),
                  tweens_.end());
}

void TweenSystem::OnShutdown() {
    byId_.clear();
    tweens_.clear();
}

// ---- handles ----

TweenData* TweenBase::Data() const {
    // Looked up by id on each call, so no handle keeps a pointer that could go stale. Ids start at
    // 1, which leaves 0 to mean no tween.
    TweenSystem* s = id_ ? ExistingSystem() : nullptr;
    return s ? s->Find(id_) : nullptr;
}

// Guards settings that Start has already used, where a later change would not fit the values
// worked out there. A tween that is gone also gives nullptr, but without the warning.
TweenData* TweenBase::Unstarted() const {
    TweenData* d = Data();
    if (d && d->started) {
        Debug::LogWarning("Tween: already started; set this up before it starts");
        return nullptr;
    }
    return d;
}

bool TweenBase::IsActive() const {
    return Data() != nullptr;
}

bool TweenBase::IsPlaying() const {
    // A part is not playing while any sequence above it is paused.
    for (TweenData* d = Data(); d; d = d->parent)
        if (d->paused) return false;
    return Data() != nullptr;
}

float TweenBase::Duration(bool includeLoops) const {
    TweenData* d = Data();
    if (!d) return 0;
    // A sequence's own field is filled in by Start, so before that the length is measured on
    // request.
    double len = d->kind == TweenKind::Sequence && !d->started ? MeasureSequence(*d) : d->duration;
    if (!includeLoops) return float(len);
    return d->loops < 0 ? -1.0f : float(len * d->loops);
}

float TweenBase::Elapsed() const {
    TweenData* d = Data();
    // Time over all loops without the delay; during the delay it is 0.
    return d ? float(std::max(0.0, d->position - d->delay)) : 0.0f;
}

void TweenBase::Kill(bool complete) const {
    if (TweenData* d = Data()) World::Current().GetSubsystem<TweenSystem>().Kill(*d, complete);
}

void TweenBase::DoSetEase(Ease ease) const {
    if (TweenData* d = Data()) d->ease = ease;
}

void TweenBase::DoSetLoops(int loops, LoopType type) const {
    TweenData* d = Data();
    if (!d) return;
    // The same rule as in Adopt, for a loop count set after the tween joined a sequence.
    if (loops < 0 && d->parent) {
        Debug::LogWarning("Sequence: a part cannot loop forever; it plays once");
        loops = 1;
    }
    d->loops = loops < 0 ? -1 : std::max(1, loops);
    d->loopType = type;
}

void TweenBase::DoSetDelay(float seconds) const {
    if (TweenData* d = Unstarted()) d->delay = std::max(0.0f, seconds);
}

void TweenBase::DoSetUpdate(bool ignoreTimeScale) const {
    if (TweenData* d = Data()) d->unscaled = ignoreTimeScale;
}

void TweenBase::DoSetTarget(const Object* target) const {
    // The target serves KillTarget and CountTarget and also limits the tween's life through Alive.
    if (TweenData* d = Data()) d->target = Ref<Object>(const_cast<Object*>(target));
}

void TweenBase::DoSetLink(const Object* owner) const {
    // A link only limits the tween's life; KillTarget does not look at it.
    if (TweenData* d = Data()) d->link = Ref<Object>(const_cast<Object*>(owner));
}

// There is one slot for each event, so a second call replaces the first callback.
void TweenBase::DoOnStart(std::function<void()> f) const {
    if (TweenData* d = Data()) d->onStart = std::move(f);
}

void TweenBase::DoOnUpdate(std::function<void()> f) const {
    if (TweenData* d = Data()) d->onUpdate = std::move(f);
}

void TweenBase::DoOnComplete(std::function<void()> f) const {
    if (TweenData* d = Data()) d->onComplete = std::move(f);
}

void TweenBase::DoSetPaused(bool paused) const {
    TweenData* d = Data();
    if (!d) return;
    if (d->parent) {
        Debug::LogWarning("Tween: a part of a sequence is controlled through its sequence");
        return;
    }
    d->paused = paused;
}

// ---- factories ----

namespace {

// The default for out stands here because C++ lets only one declaration give it.
Tween MakeTransformTween(const char* what, Transform* t, TweenKind kind, Vector3 to, int count,
                         float duration, TweenData** out = nullptr);

}  // namespace

Tween& Tween::SetRelative(bool relative) {
    if (TweenData* d = Unstarted()) d->relative = relative;
    return *this;
}

// Casts sideways from the AlphaTarget base to the Object base of the same instance; nullptr when
// it has none.
const Object* Tween::CrossCast(const AlphaTarget* target) {
    return dynamic_cast<const Object*>(target);
}

int Tween::KillTarget(const Object* target, bool complete) {
    TweenSystem* s = ExistingSystem();
    return s ? s->KillTarget(target, complete) : 0;
}

int Tween::CountTarget(const Object* target) {
    TweenSystem* s = ExistingSystem();
    return s ? s->CountTarget(target) : 0;
}

int Tween::KillAll(bool complete) {
    TweenSystem* s = ExistingSystem();
    return s ? s->KillAll(complete) : 0;
}

// The factories build the data directly; the handle is made from its id.
struct TweenFactory {
    static Tween Handle(const TweenData& d) { return Tween(d.id); }
    static Sequence SequenceHandle(const TweenData& d);
};

namespace {

Tween MakeTransformTween(const char* what, Transform* t, TweenKind kind, Vector3 to, int count,
                         float duration, TweenData** out) {
    // A failure returns an empty handle, on which the setters do nothing, so chained calls need no
    // check in between.
    if (!t) {
        Debug::LogError(std::string("Tween.") + what + ": no transform to animate");
        return {};
    }
    TweenSystem* s = System(what);
    if (!s) return {};
    TweenData& d = s->Create();
    d.kind = kind;
    d.duration = std::max(0.0f, duration);
    d.transform = t;
    // Both start as the transform. A caller may replace target later, while animated goes on
    // guarding the pointer that is written.
    d.animated = Ref<Object>(t);
    d.target = Ref<Object>(t);
    d.count = count;
    d.given[0] = to.x;
    d.given[1] = to.y;
    d.given[2] = to.z;
    if (out) *out = &d;
    return TweenFactory::Handle(d);
}

// No object is attached here, so unless the caller sets one, the tween lives until it ends or is
// killed.
TweenData* MakeFree(const char* what, TweenKind kind, float duration) {
    TweenSystem* s = System(what);
    if (!s) return nullptr;
    TweenData& d = s->Create();
    d.kind = kind;
    d.duration = std::max(0.0f, duration);
    return &d;
}

}  // namespace

Tween Tween::Move(Transform* t, Vector3 to, float duration) {
    return MakeTransformTween("Move", t, TweenKind::Move, to, 3, duration);
}
Tween Tween::LocalMove(Transform* t, Vector3 to, float duration) {
    return MakeTransformTween("LocalMove", t, TweenKind::LocalMove, to, 3, duration);
}
Tween Tween::MoveX(Transform* t, float to, float duration) {
    return MakeTransformTween("MoveX", t, TweenKind::MoveX, {to, 0, 0}, 1, duration);
}
Tween Tween::MoveY(Transform* t, float to, float duration) {
    // The goal sits in x although it is a y position, because single-axis kinds use slot 0.
    return MakeTransformTween("MoveY", t, TweenKind::MoveY, {to, 0, 0}, 1, duration);
}
Tween Tween::LocalMoveX(Transform* t, float to, float duration) {
    return MakeTransformTween("LocalMoveX", t, TweenKind::LocalMoveX, {to, 0, 0}, 1, duration);
}
Tween Tween::LocalMoveY(Transform* t, float to, float duration) {
    return MakeTransformTween("LocalMoveY", t, TweenKind::LocalMoveY, {to, 0, 0}, 1, duration);
}
Tween Tween::Scale(Transform* t, Vector3 to, float duration) {
    return MakeTransformTween("Scale", t, TweenKind::Scale, to, 3, duration);
}
Tween Tween::Scale(Transform* t, float to, float duration) {
    return MakeTransformTween("Scale", t, TweenKind::Scale, {to, to, to}, 3, duration);
}
Tween Tween::Rotate(Transform* t, Vector3 euler, float duration) {
    return MakeTransformTween("Rotate", t, TweenKind::Rotate, euler, 3, duration);
}
Tween Tween::LocalRotate(Transform* t, Vector3 euler, float duration) {
    return MakeTransformTween("LocalRotate", t, TweenKind::LocalRotate, euler, 3, duration);
}

static Tween MakePath(const char* what, TweenKind kind, Transform* t, std::vector<Vector3> points,
                      float duration, PathType type, int resolution) {
    TweenData* d = nullptr;
    Tween h = MakeTransformTween(what, t, kind, {}, 3, duration, &d);
    if (d) {
        // Stored as given: relative points and the first knot depend on the position at the start,
        // so Start builds the path.
        d->waypoints = std::move(points);
        d->pathType = type;
        d->resolution = std::max(1, resolution);
    }
    return h;
}

Tween Tween::Path(Transform* t, std::vector<Vector3> points, float duration, PathType type,
                  PathMode, int resolution) {
    return MakePath("Path", TweenKind::Path, t, std::move(points), duration, type, resolution);
}
Tween Tween::LocalPath(Transform* t, std::vector<Vector3> points, float duration, PathType type,
                       PathMode, int resolution) {
    return MakePath("LocalPath", TweenKind::LocalPath, t, std::move(points), duration, type,
                    resolution);
}

Tween Tween::Fade(AlphaTarget* target, float to, float duration) {
    Object* object = dynamic_cast<Object*>(target);
    if (!object) {
        // Without a scene object there is no way to notice the target going away.
        Debug::LogError(target ? "Tween.Fade: the target is not a scene object"
                               : "Tween.Fade: no target to fade");
        return {};
    }
    TweenData* d = MakeFree("Fade", TweenKind::Fade, duration);
    if (!d) return {};
    // target and object are two views of one instance, so the Ref guards this pointer.
    d->alpha = target;
    d->animated = Ref<Object>(object);
    d->target = Ref<Object>(object);
    d->given[0] = to;
    return TweenFactory::Handle(*d);
}

// The getter is called when the tween starts, not here; an empty one counts as 0. Nothing ties the
// tween to what the functions capture, so a link is needed if that can go away first.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration) {
    TweenData* d = MakeFree("To", TweenKind::FloatProperty, duration);
    if (!d) return {};
    d->getFloat = std::move(getter);
    d->setFloat = std::move(setter);
    d->given[0] = to;
    return TweenFactory::Handle(*d);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                float duration) {
    TweenData* d = MakeFree("To", TweenKind::ColorProperty, duration);
    if (!d) return {};
    d->getColor = std::move(getter);
    d->setColor = std::move(setter);
    d->count = 4;
    d->given[0] = to.r;
    d->given[1] = to.g;
    d->given[2] = to.b;
    d->given[3] = to.a;
    return TweenFactory::Handle(*d);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenData* d = MakeFree("Float", TweenKind::FloatFromTo, duration);
    if (!d) return {};
    d->setFloat = std::move(onValue);
    d->start[0] = from;
    d->given[0] = to;
    return TweenFactory::Handle(*d);
}

// ---- sequences ----

Sequence TweenFactory::SequenceHandle(const TweenData& d) {
    return Sequence(d.id);
}

Sequence Sequence::Create() {
    TweenData* d = MakeFree("Sequence", TweenKind::Sequence, 0);
    if (!d) return {};
    d->ease = Ease::Linear;
    return TweenFactory::SequenceHandle(*d);
}

// All checks come before Adopt, so a refused tween stays on its own and still plays.
void Sequence::Add(double at, uint64_t childId) {
    TweenSystem* sys = ExistingSystem();
    TweenData* s = Data();
    if (!sys || !s) return;
    TweenData* c = sys->Find(childId);
    if (!c) {
        Debug::LogWarning("Sequence: the tween to add is gone (complete, killed or never made)");
        return;
    }
    // Walks up from this sequence, so an outer one is refused too; otherwise two records would own
    // each other.
    for (TweenData* p = s; p; p = p->parent)
        if (p == c) {
            Debug::LogWarning("Sequence: a sequence cannot hold itself");
            return;
        }
    if (c->parent) {
        Debug::LogWarning("Sequence: the tween is already part of a sequence");
        return;
    }
    if (c->started) {
        Debug::LogWarning("Sequence: the tween has already started on its own");
        return;
    }
    c->at = at;
    sys->Adopt(*s, *c);
    // Reached only on success, so a Join after a refused part lines up with the last accepted one.
    s->lastInsert = at;
}

Sequence& Sequence::Append(const TweenBase& tween) {
    // The measured end covers delays, loops and intervals: after a 1 s part joined by a 2 s part
    // at 0, the next one starts at 2.
    if (TweenData* s = Unstarted()) Add(MeasureSequence(*s), tween.id());
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    if (TweenData* s = Unstarted()) Add(s->lastInsert, tween.id());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenBase& tween) {
    if (Unstarted()) Add(std::max(0.0f, atSeconds), tween.id());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval is no part; it only raises the minimum length. After 2 s of parts, 0.5 makes it
    // 2.5, and the next Append starts there.
    if (TweenData* s = Unstarted()) s->minLength = MeasureSequence(*s) + std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    if (TweenData* s = Unstarted()) return InsertCallback(float(MeasureSequence(*s)), std::move(f));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> f) {
    if (!Unstarted()) return *this;
    TweenData* c = MakeFree("InsertCallback", TweenKind::Callback, 0);
    if (!c) return *this;
    c->onComplete = std::move(f);
    // This also moves lastInsert, so a Join that follows starts at the callback's time.
    Add(std::max(0.0f, atSeconds), c->id);
    // A refused callback would otherwise stay in the top-level list and run by itself in an
    // Animate phase.
    if (!c->parent) World::Current().GetSubsystem<TweenSystem>().Kill(*c, false);  // never alone
    return *this;
}

}  // namespace engine
