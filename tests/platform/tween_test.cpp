/*
 * Drives the tween system through a simulated clock and checks values, callbacks and handle states
 * at chosen moments. Each test that needs a scene makes a TestWorld first, creates objects and
 * tweens in it, and then advances it; 60 calls of Step make one second, so Step(30) is half a
 * second. Expected numbers follow from the easing formulas, and many tests pick a linear ease so
 * that position is simply proportional to time. The tests go from easing curves and single tweens
 * to loops, sequences, killing, object lifetime, time scale, paths and callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/alpha_target.h"
#include "platform/game_object.h"
#include "platform/tween.h"
#include "platform/tween_path.h"
#include "platform/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Wide enough for the rounding that builds up over many float time steps, yet far below the
// distance a tween covers in one frame here.
constexpr float kTol = 1e-4f;

// Both a component and an alpha target, so a fade can find the scene object behind it and notice
// when that is destroyed. LooseAlpha below lacks the component half and is refused for that
// reason.
struct FakeSprite : Component, AlphaTarget {
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

struct LooseAlpha : AlphaTarget {  // not a scene object
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// Sets the local position, which equals the world position as long as the object has no parent.
Transform* MakeAt(Vector3 p, const char* name = "Thing") {
    GameObject* o = GameObject::Create(name);
    o->transform()->localPosition = p;
    return o->transform();
}

void ExpectVec(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Counts the tweens still held by the current world, which shows whether finished or dropped ones
// were really removed and not merely left inactive.
size_t Running() {
    return World::Current().GetSubsystem<TweenSystem>().activeCount();
}

}  // namespace

// ---- easings ----

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it reaches an ease only if its value lies between Linear and
    // InOutBounce. A new ease added after InOutBounce would go untested until the bound is moved.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(EaseValue(Ease(e), 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(Ease(e), 1), 1);
        EXPECT_FLOAT_EQ(EaseValue(Ease(e), -0.5f), 0);  // clamped
        EXPECT_FLOAT_EQ(EaseValue(Ease(e), 2), 1);
    }
}

TEST(TweenEase, ValuesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo
    // at 0.5 is 2 to the power of -5, or 1/32. The Out variants mirror the In ones, giving 1 -
    // 1/32 for OutExpo.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
        {Ease::OutBounce, 1 / 2.75f, 1},  // the end of the first hop touches the floor
        {Ease::InBounce, 1 - 1 / 2.75f, 0},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEase, BackAndElasticOvershoot) {
    float outBackPeak = 0, inBackLow = 0, elasticPeak = 0;
    // Samples only the inside of the range, because the extremes of these curves lie there and the
    // end values are fixed at 0 and 1. Steps of a hundredth come close enough to the peak for the
    // 0.01 tolerance.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        outBackPeak = std::max(outBackPeak, EaseValue(Ease::OutBack, t));
        inBackLow = std::min(inBackLow, EaseValue(Ease::InBack, t));
        elasticPeak = std::max(elasticPeak, EaseValue(Ease::OutElastic, t));
    }
    EXPECT_NEAR(outBackPeak, 1.1f, 0.01f);  // the usual 10% overshoot
    EXPECT_NEAR(inBackLow, -0.1f, 0.01f);
    EXPECT_GT(elasticPeak, 1.2f);
}

// ---- single tweens ----

TEST(TweenMove, DefaultEaseIsOutQuadAndCompletionSeesTheFinalValue) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    int completions = 0;
    float xAtCompletion = -1;
    Tween tw = Tween::Move(t, {4, 2, 0}, 1).OnComplete([&] {
        ++completions;
        // Reads the position from inside the callback, which proves that the final value is
        // written before completion is reported.
        xAtCompletion = t->position().x;
    });
    w.Step(30);
    ExpectVec(t->position(), {3, 1.5f, 0});  // OutQuad(0.5) = 0.75
    EXPECT_TRUE(tw.IsActive());
    w.Step(30);
    EXPECT_EQ(t->position(), (Vector3{4, 2, 0}));  // exactly, not start + change
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(xAtCompletion, 4);
    EXPECT_FALSE(tw.IsActive());
    // Stepping on after the end must neither fire the callback again nor leave the tween in the
    // system.
    w.Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST(TweenMove, ValueAtAQuarterForSeveralEases) {
    struct Case {
        Ease ease;
        float x;  // of a move from 0 to 4 after a quarter of its second
    };
    // With t = 0.25 over a distance of 4, OutQuad gives 4 * (1 - 0.75 * 0.75) = 1.75. The 0.421875
    // in the OutCubic row is 0.75 cubed.
    const Case cases[] = {
        {Ease::Linear, 1},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 1.75f},
        {Ease::OutCubic, 4 * (1 - 0.421875f)},
        {Ease::InOutSine, 4 * (1 - std::sqrt(0.5f)) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        TestWorld w;
        Transform* t = MakeAt({0, 0, 0});
        Tween::MoveX(t, 4, 1).SetEase(c.ease);
        w.Step(15);
        EXPECT_NEAR(t->position().x, c.x, kTol);
    }
}

TEST(TweenMove, LocalAndSingleAxisMovesLeaveTheRestAlone) {
    TestWorld w;
    Transform* parent = MakeAt({10, 0, 0}, "Parent");
    Transform* child = MakeAt({0, 0, 0}, "Child");
    child->SetParent(parent, false);
    Tween::LocalMove(child, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Transform* a = MakeAt({1, 1, 5});
    Tween::MoveY(a, 3, 1).SetEase(Ease::Linear);
    w.Step(30);
    // Code moving x at the same time is not undone by the y move.
    a->localPosition.x = 7;
    w.Step(30);
    ExpectVec(child->localPosition, {2, 0, 0});
    ExpectVec(child->position(), {12, 0, 0});
    ExpectVec(a->position(), {7, 3, 5});
}

TEST(TweenMove, StartValuesAreTakenWhenTheDelayEnds) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    bool started = false;
    Tween::MoveX(t, 4, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    w.Step(15);
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(t->position().x, 0);
    t->localPosition.x = 2;  // moved by someone else while the tween waits
    // Of these 45 steps, 15 use up the rest of the delay and 30 belong to the move. From 2 to 4,
    // halfway is 3; a start value taken at creation would give 2 instead.
    w.Step(45);              // 0.5 s into the move
    EXPECT_TRUE(started);
    EXPECT_NEAR(t->position().x, 3, kTol);
}

TEST(TweenMove, ScaleRotateAndRelative) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    t->localEulerAngles = {0, 0, 350};
    Tween::Scale(t, 3, 1).SetEase(Ease::Linear);
    // From 350 to 10 the short way is +20 degrees, so halfway reads 360 and not 180. The end is
    // stored as the requested 10, not as 370.
    Tween::LocalRotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);  // the short way, through 360
    Transform* spinner = MakeAt({0, 0, 0});
    // Relative rotation adds the full 360 degrees. As an absolute target, 360 is the same
    // direction as 0 and the short way there would be no turn at all.
    Tween::LocalRotate(spinner, {0, 0, 360}, 1).SetRelative().SetEase(Ease::Linear);
    Transform* mover = MakeAt({1, 1, 0});
    // The target is an offset here: (1, 1, 0) plus (2, 0, 0) ends at (3, 1, 0).
    Tween::Move(mover, {2, 0, 0}, 1).SetRelative().SetEase(Ease::Linear);
    w.Step(30);
    ExpectVec(t->localScale, {2, 2, 2});
    EXPECT_NEAR(t->localEulerAngles.z, 360, kTol);
    EXPECT_NEAR(spinner->localEulerAngles.z, 180, kTol);
    ExpectVec(mover->position(), {2, 1, 0});
    w.Step(30);
    EXPECT_NEAR(t->localEulerAngles.z, 10, kTol);
    ExpectVec(mover->position(), {3, 1, 0});
}

TEST(TweenFade, FadesAnAlphaTargetAndRefusesOneThatIsNoSceneObject) {
    TestWorld w;
    auto* sprite = GameObject::Create()->AddComponent<FakeSprite>();
    Tween::Fade(sprite, 0, 1).SetEase(Ease::Linear);
    w.Step(30);
    EXPECT_NEAR(sprite->alpha, 0.5f, kTol);
    w.Step(30);
    EXPECT_FLOAT_EQ(sprite->alpha, 0);

    // Must exist before the refused call, since the message is logged while Fade runs.
    LogCapture log;
    LooseAlpha loose;
    Tween refused = Tween::Fade(&loose, 0, 1);
    EXPECT_FALSE(refused.IsActive());
    EXPECT_TRUE(log.Contains("not a scene object"));
    w.Step(30);
    EXPECT_FLOAT_EQ(loose.alpha, 1);
}

TEST(TweenValue, NumbersAndColours) {
    TestWorld w;
    float seen = -1;
    Tween::Float(10, 20, 1, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    float speed = 1;
    // No start value is passed; it is read through the getter. From 1 to 0 over two seconds, half
    // a second covers a quarter of the way, hence 0.75.
    Tween::To([&] { return speed; }, [&](float v) { speed = v; }, 0, 2).SetEase(Ease::Linear);
    Color tint{1, 0, 0, 1};
    Tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 0, 1, 0}, 1)
        .SetEase(Ease::Linear);
    w.Step(30);
    EXPECT_NEAR(seen, 15, kTol);
    EXPECT_NEAR(speed, 0.75f, kTol);
    EXPECT_NEAR(tint.r, 0.5f, kTol);
    EXPECT_NEAR(tint.b, 0.5f, kTol);
    EXPECT_NEAR(tint.a, 0.5f, kTol);
}

namespace {
// Creates its tween inside Update, in the middle of a frame. A nonzero target acts as a one-shot
// request and is cleared straight away, otherwise every frame would start another move.
struct StartsAMove : Component {
    float to = 0;
    void Update() override {
        if (to != 0) Tween::MoveX(transform(), to, 1).SetEase(Ease::Linear);
        to = 0;
    }
};
}  // namespace

TEST(TweenMove, ATweenMadeDuringAFrameAdvancesFromTheNextOne) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    auto* starter = t->gameObject()->AddComponent<StartsAMove>();
    Tween::Float(0, 1, 10, [](float) {});  // the tween service is already running
    w.Step(5);
    starter->to = 6;
    w.Step();  // made in this frame's Update: start values taken, no time spent yet
    EXPECT_FLOAT_EQ(t->position().x, 0);
    // Thirty full frames after the creating one give exactly half of 6. Had the creating frame
    // counted as well, x would be 3.1.
    w.Step(30);
    EXPECT_NEAR(t->position().x, 3, kTol);
}

TEST(TweenMove, ZeroDurationLandsAtOnce) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    bool done = false;
    Tween::Move(t, {5, 5, 0}, 0).OnComplete([&] { done = true; });
    // Even a zero duration is seen through one frame here, after which both the target value and
    // the completion callback must have arrived.
    w.Step();
    EXPECT_EQ(t->position(), (Vector3{5, 5, 0}));
    EXPECT_TRUE(done);
}

// ---- loops ----

TEST(TweenLoops, RestartYoyoIncremental) {
    // The fields are named after the time in seconds, each a quarter into one of the three passes;
    // end is the value after all of them.
    struct Case {
        LoopType type;
        float at025, at125, at225, end;
    };
    // A quarter into the second pass, Restart is at 0.25 again, Yoyo is on its way back at 1 -
    // 0.25 = 0.75, and Incremental has added a whole pass and stands at 1.25.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 0.25f, 0.25f, 1},
        {LoopType::Yoyo, 0.25f, 0.75f, 0.25f, 1},
        {LoopType::Incremental, 0.25f, 1.25f, 2.25f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TestWorld w;
        Transform* t = MakeAt({0, 0, 0});
        int completions = 0;
        Tween::MoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] {
            ++completions;
        });
        w.Step(15);
        EXPECT_NEAR(t->position().x, c.at025, kTol);
        w.Step(60);
        EXPECT_NEAR(t->position().x, c.at125, kTol);
        w.Step(60);
        EXPECT_NEAR(t->position().x, c.at225, kTol);
        // Completion belongs to the whole set of loops, so two finished passes must not have fired
        // it.
        EXPECT_EQ(completions, 0);
        w.Step(45);
        EXPECT_NEAR(t->position().x, c.end, kTol);
        EXPECT_EQ(completions, 1);
    }
}

TEST(TweenLoops, YoyoWithAnEvenCountEndsWhereItBegan) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    Tween::MoveX(t, 1, 0.5f).SetLoops(2, LoopType::Yoyo);
    // Two passes of half a second, out and back, fill exactly these 60 frames.
    w.Step(60);
    EXPECT_NEAR(t->position().x, 0, kTol);
}

TEST(TweenLoops, InfiniteLoopsKeepGoingUntilKilled) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    Tween tw = Tween::MoveX(t, 2, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // An endless tween has no finite length and reports -1, so code that adds up durations has to
    // handle that value separately.
    EXPECT_FLOAT_EQ(tw.Duration(), -1);
    w.StepSeconds(100.5);
    EXPECT_TRUE(tw.IsActive());
    // Half a second into a pass the yoyo is at the middle in either direction. The tolerance is
    // wider than usual because about six thousand frame times have been added up.
    EXPECT_NEAR(t->position().x, 1, 1e-3f);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
}

// ---- sequences ----

TEST(TweenSequence, AppendJoinIntervalCallbackAndInsertTiming) {
    TestWorld w;
    Transform* a = MakeAt({0, 0, 0});
    Transform* b = MakeAt({0, 0, 0});
    std::vector<std::string> log;
    // The resulting timeline: the x move and the joined scale run from 0 to 1, the interval to
    // 1.5, the callback fires at 1.5, and the second x move runs from 1.5 to 2.5. The inserted y
    // move covers 2 to 2.25 and so does not lengthen the whole.
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(a, 1, 1).SetEase(Ease::Linear))
        .Join(Tween::Scale(a, 2, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback at " + std::to_string(a->position().x)); })
        .Append(Tween::MoveX(a, 3, 1).SetEase(Ease::Linear))  // continues from x = 1
        .Insert(2, Tween::MoveY(b, 1, 0.25f).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    w.Step(30);  // 0.5
    EXPECT_NEAR(a->position().x, 0.5f, kTol);
    EXPECT_NEAR(a->localScale.x, 1.5f, kTol);
    w.Step(45);  // 1.25: inside the interval
    EXPECT_NEAR(a->position().x, 1, kTol);
    EXPECT_TRUE(log.empty());
    w.Step(30);  // 1.75
    // The text holds exactly 1, so the callback ran before the following part had moved the
    // object, even if both fell into one frame.
    EXPECT_EQ(log, (std::vector<std::string>{"callback at 1.000000"}));
    EXPECT_NEAR(a->position().x, 1.5f, kTol);
    EXPECT_FLOAT_EQ(b->position().y, 0);  // inserted at 2
    w.Step(15);                           // 2.0
    EXPECT_NEAR(a->position().x, 2, kTol);
    w.Step(6);  // 2.1
    // 0.1 of the part's 0.25 seconds has passed, which is 0.4 of the way to 1.
    EXPECT_NEAR(b->position().y, 0.4f, kTol);
    w.Step(24);  // 2.5
    EXPECT_NEAR(a->position().x, 3, kTol);
    EXPECT_NEAR(b->position().y, 1, kTol);
    EXPECT_EQ(log.back(), "done");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, EndlessRestartReplaysADelayedRotation) {
    // A sweep: wait one second, turn half round in one second, start over.
    TestWorld w;
    Transform* light = MakeAt({0, 0, 0});
    Sequence s = Sequence::Create();
    // Inside a sequence the delay counts as part of the length, so each pass takes two seconds and
    // the wait is repeated on every pass.
    s.Append(Tween::LocalRotate(light, {0, 0, 180}, 1).SetEase(Ease::Linear).SetDelay(1))
        .SetLoops(-1, LoopType::Restart);
    w.Step(30);
    EXPECT_NEAR(light->localEulerAngles.z, 0, kTol);
    w.Step(60);  // 1.5
    EXPECT_NEAR(light->localEulerAngles.z, 90, kTol);
    w.Step(60);  // 2.5: second pass, waiting again at the start angle
    // The angle must return to 0 during the wait of the second pass, although the rotation itself
    // has not begun again yet.
    EXPECT_NEAR(light->localEulerAngles.z, 0, kTol);
    w.Step(60);  // 3.5
    EXPECT_NEAR(light->localEulerAngles.z, 90, kTol);
    EXPECT_TRUE(s.IsActive());
}

TEST(TweenSequence, RestartPutsEveryPartBackAtItsStart) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    int firstDone = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; }))
        .Append(Tween::MoveY(t, 2, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    w.Step(90);  // 1.5
    ExpectVec(t->position(), {1, 1, 0});
    w.Step(60);  // 2.5: second pass, first part again; the second waits at its start
    // Half a second into the second pass the first part gives x = 0.5. The y of 0 shows that a
    // later part is rewound at the restart too, not only when its own turn comes.
    ExpectVec(t->position(), {0.5f, 0, 0});
    // A part's own completion callback fires once for each pass, so it stays at 1 until the first
    // part has ended a second time.
    EXPECT_EQ(firstDone, 1);
    w.Step(60);  // 3.5
    ExpectVec(t->position(), {1, 1, 0});
    EXPECT_EQ(firstDone, 2);
    w.Step(30);
    ExpectVec(t->position(), {1, 2, 0});
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, KilledFromAPartsCallbackStopsAtOnce) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    bool secondStarted = false, sequenceDone = false;
    Sequence s = Sequence::Create();
    // The first part ends at x = 1 and kills its parent in the middle of the sequence's own
    // update. The second part must not start even if time is left over in that frame.
    s.Append(Tween::MoveX(t, 1, 1).OnComplete([&] { s.Kill(); }))
        .Append(Tween::MoveY(t, 1, 1).OnStart([&] { secondStarted = true; }))
        .OnComplete([&] { sequenceDone = true; });
    w.Step(120);
    EXPECT_FALSE(secondStarted);
    EXPECT_FALSE(sequenceDone);
    ExpectVec(t->position(), {1, 0, 0});
}

TEST(TweenSequence, YoyoPlaysPartsBackwardsAndCallbacksBothWays) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(t, 1, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tween::MoveX(t, 3, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    w.Step(90);  // 1.5
    EXPECT_NEAR(t->position().x, 2, kTol);
    EXPECT_EQ(calls, 1);
    // The second pass runs the timeline from 2 down to 0, so half a second into it the second move
    // is again halfway between 1 and 3.
    w.Step(60);  // 2.5 = backwards, 1.5 on the timeline
    EXPECT_NEAR(t->position().x, 2, kTol);
    // This lands right on the callback's time, where rounding decides which frame fires it. The
    // count is therefore checked only after the next half second.
    w.Step(30);  // 3.0 = timeline at 1
    w.Step(30);  // 3.5 = timeline at 0.5
    EXPECT_NEAR(t->position().x, 0.5f, kTol);
    EXPECT_EQ(calls, 2);
    w.Step(30);
    EXPECT_NEAR(t->position().x, 0, kTol);
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, RefusesStartedTweensAndLateParts) {
    TestWorld w;
    LogCapture log;
    Transform* t = MakeAt({0, 0, 0});
    Tween running = Tween::MoveX(t, 1, 1);
    // One frame is enough to start the tween, and from then on a sequence no longer accepts it.
    // The refusal leaves both sides as they were: the sequence stays empty and the tween runs on
    // alone.
    w.Step();
    Sequence s = Sequence::Create();
    s.Append(running);
    EXPECT_TRUE(log.Contains("already started"));
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    EXPECT_TRUE(running.IsActive());  // still running on its own

    Sequence late = Sequence::Create();
    late.AppendInterval(1);
    // The same rule from the other side: once the sequence itself has begun, its timeline is fixed
    // and the late part adds nothing to the length of 1.
    w.Step();
    late.Append(Tween::MoveY(t, 1, 1));
    EXPECT_FLOAT_EQ(late.Duration(), 1);
}

// ---- kill ----

TEST(TweenKill, ByTargetWithAndWithoutComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        TestWorld w;
        Transform* t = MakeAt({0, 0, 0});
        int completions = 0;
        Tween tw = Tween::MoveX(t, 4, 1).OnComplete([&] { ++completions; });
        Tween::Scale(t, 2, 1);
        Transform* other = MakeAt({0, 0, 0});
        Tween::MoveX(other, 4, 1).SetEase(Ease::Linear);
        w.Step(30);
        EXPECT_TRUE(Tween::IsTweening(t));
        // By the game object: tweens on its transform count as its own.
        EXPECT_EQ(Tween::Kill(t->gameObject(), complete), 2);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FALSE(Tween::IsTweening(t));
        // Without completion the value stays where the default OutQuad left it, 4 * 0.75 = 3. With
        // completion it jumps to 4 and the callback runs once.
        EXPECT_FLOAT_EQ(t->position().x, complete ? 4.0f : 3.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        w.Step(30);
        EXPECT_FLOAT_EQ(t->position().x, complete ? 4.0f : 3.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_NEAR(other->position().x, 4, kTol);  // untouched
    }
}

TEST(TweenKill, HandlesStayHarmlessAfterTheEnd) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    Tween tw = Tween::MoveX(t, 1, 0.1f);
    Tween copy = tw;
    w.Step(10);
    EXPECT_FALSE(copy.IsActive());
    // The tween ended after six frames, yet each setter can still be chained on its handle. FAIL
    // in the callback proves that neither OnComplete nor Kill(true) revives a finished tween.
    copy.SetEase(Ease::InQuad).SetLoops(3).OnComplete([] { FAIL(); }).Kill(true);
    tw.Pause().Play();
    // A default-made handle refers to no tween at all and must accept the same calls, reporting
    // itself inactive with a duration of 0.
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FLOAT_EQ(empty.Duration(), 0);
    w.Step(10);
    EXPECT_FLOAT_EQ(t->position().x, 1);
}

TEST(TweenKill, CompletingFromItsOwnUpdateFinishesOnce) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    int completions = 0;
    Tween tw = Tween::MoveX(t, 4, 1).OnComplete([&] { ++completions; });
    tw.OnUpdate([&] {
        // With OutQuad, x passes 1 in the ninth frame, long before the normal end. Complete is
        // then called while the tween is still being updated, which must jump to 4 and fire the
        // callback just once.
        if (t->position().x > 1) tw.Complete();
    });
    w.Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(t->position().x, 4);
    EXPECT_FALSE(tw.IsActive());
}

// ---- lifetime ----

TEST(TweenLifetime, DestroyedTargetDropsTheTweenQuietly) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    auto* sprite = t->gameObject()->AddComponent<FakeSprite>();
    int callbacks = 0;
    Tween move = Tween::MoveX(t, 4, 1).OnComplete([&] { ++callbacks; });
    Tween::Fade(sprite, 0, 1).OnComplete([&] { ++callbacks; });
    w.Step(30);
    // Takes both the transform and the sprite component with it, so this one call removes the
    // targets of both tweens. Neither counts as completed.
    Destroy(t->gameObject());
    w.Step(60);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Running(), 0u);
}

TEST(TweenLifetime, LinkedOwnerAndSequencePartWithADeadTarget) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    GameObject* owner = GameObject::Create("Owner");
    int linked = 0;
    // The link ties the tween to an object other than its target. When the owner goes, the tween
    // ends without its callback although the moved transform is still alive.
    Tween::MoveX(t, 1, 1).SetLink(owner).OnComplete([&] { ++linked; });

    Transform* doomed = MakeAt({0, 0, 0});
    Transform* survivor = MakeAt({0, 0, 0});
    bool sequenceDone = false;
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(doomed, 1, 1)).Join(Tween::MoveX(survivor, 1, 1)).OnComplete([&] {
        sequenceDone = true;
    });
    w.Step(30);
    Destroy(owner);
    Destroy(doomed->gameObject());
    w.Step(40);
    EXPECT_EQ(linked, 0);
    // A part whose target has died does not hold the sequence back: the surviving part finishes
    // and the whole still completes.
    EXPECT_TRUE(sequenceDone);
    EXPECT_FLOAT_EQ(survivor->position().x, 1);
}

// ---- time ----

TEST(TweenTime, TimeScaleZeroFreezesScaledTweensButNotRealTimeOnes) {
    TestWorld w;
    Transform* scaled = MakeAt({0, 0, 0});
    Transform* real = MakeAt({0, 0, 0});
    Tween::MoveX(scaled, 1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow real time, so it ignores the time scale in both
    // directions, frozen and doubled.
    Tween::MoveX(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    w.Step(30);
    EXPECT_FLOAT_EQ(scaled->position().x, 0);
    EXPECT_NEAR(real->position().x, 0.5f, kTol);
    Time::SetTimeScale(2);
    // A quarter second of real time counts double for the scaled tween, taking it from 0 to 0.5,
    // while the other advances by just 0.25.
    w.Step(15);
    EXPECT_NEAR(scaled->position().x, 0.5f, kTol);
    EXPECT_NEAR(real->position().x, 0.75f, kTol);
}

TEST(TweenTime, PauseHoldsAndPlayGoesOn) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    Tween tw = Tween::MoveX(t, 1, 1).SetEase(Ease::Linear);
    w.Step(30);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    w.Step(60);
    EXPECT_NEAR(t->position().x, 0.5f, kTol);
    tw.Play();
    w.Step(15);
    EXPECT_NEAR(t->position().x, 0.75f, kTol);
    // The second spent paused is not part of the elapsed time: 0.5 before it and 0.25 after.
    EXPECT_NEAR(tw.Elapsed(), 0.75f, kTol);
}

// ---- paths ----

TEST(TweenPathCurve, CatmullRomPassesThroughEveryKnotAndCurves) {
    std::vector<Vector3> knots{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    TweenPath path(knots, PathType::CatmullRom, 10);
    for (size_t i = 0; i < knots.size(); ++i) {
        SCOPED_TRACE(i);
        // Evaluate takes a fraction of the whole length while KnotDistance is an absolute distance
        // along the curve, so the one is divided by the other.
        ExpectVec(path.Evaluate(path.KnotDistance(i) / path.length()), knots[i]);
    }
    // Between the middle knots a straight line would stay at y = 2; the curve bulges above it.
    float d = (path.KnotDistance(1) + path.KnotDistance(2)) / 2;
    EXPECT_GT(path.Evaluate(d / path.length()).y, 2.05f);
    // Longer than the straight legs, as a curve through the same points must be.
    TweenPath straight(knots, PathType::Linear, 10);
    EXPECT_GT(path.length(), straight.length());
}

TEST(TweenPathCurve, DegeneratePaths) {
    TweenPath empty({}, PathType::CatmullRom, 10);
    ExpectVec(empty.Evaluate(0.5f), {0, 0, 0});
    // Two equal points give a length of zero. Evaluating must still return that point and not the
    // result of a division by zero.
    TweenPath still({{1, 1, 0}, {1, 1, 0}}, PathType::CatmullRom, 10);
    ExpectVec(still.Evaluate(0.5f), {1, 1, 0});
    EXPECT_FLOAT_EQ(still.length(), 0);
}

TEST(TweenPathMove, LinearPathKeepsAnEvenSpeedAndTheOrientation) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    t->localEulerAngles = {0, 180, 0};
    bool done = false;
    // The first point repeats the start, as callers often write it; it is skipped.
    Tween::Path(t, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, 2, PathType::Linear, PathMode::Full3D)
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = true; });
    // The legs are 1 and 3 units long, so half of the 4 units lies one unit up the second leg.
    // Equal time for each leg would put the object at the corner (1, 0, 0) instead.
    w.Step(60);  // half the time: 2 of 4 units, on the second leg
    ExpectVec(t->position(), {1, 1, 0});
    w.Step(60);
    ExpectVec(t->position(), {1, 3, 0});
    EXPECT_TRUE(done);
    ExpectVec(t->localEulerAngles, {0, 180, 0});
}

TEST(TweenPathMove, CatmullRomMoveGoesThroughTheMiddlePoint) {
    TestWorld w;
    Transform* coin = MakeAt({0, 0, 0});
    // Only the points to reach are listed; the curve begins at the coin's own position.
    std::vector<Vector3> points{{0.5f, 2, 0}, {1, 1.5f, 0}};
    Tween::Path(coin, points, 0.5f, PathType::CatmullRom).SetEase(Ease::OutQuad);
    float closest = 1e9f;
    for (int i = 0; i < 600; ++i) {  // fine steps, to see the curve closely
        // Moves the clock by hand in steps of 1/1200 of a second, much finer than Step, so that a
        // sample falls close to the middle point. The clock has to advance before the world steps,
        // or the frame would see no time pass.
        w.clock().Advance(0.5 / 600);
        w.world.Step();
        closest = std::min(closest, Vector3::Distance(coin->position(), points[0]));
    }
    EXPECT_LT(closest, 0.01f);
    ExpectVec(coin->position(), points[1]);
}

TEST(TweenPathMove, LocalPathFollowsTheParent) {
    TestWorld w;
    Transform* parent = MakeAt({5, 0, 0}, "Parent");
    Transform* t = MakeAt({0, 0, 0});
    t->SetParent(parent, false);
    // The points are in the parent's space. The parent stands at x = 5, so the local end of (2, 2,
    // 0) is (7, 2, 0) in the world.
    Tween::LocalPath(t, {{0, 2, 0}, {2, 2, 0}}, 1).SetEase(Ease::Linear);
    w.Step(60);
    ExpectVec(t->localPosition, {2, 2, 0});
    ExpectVec(t->position(), {7, 2, 0});
}

// ---- callbacks ----

TEST(TweenCallbacks, CompletionStartsTheNextTweenAndUpdatesMayKillOthers) {
    TestWorld w;
    Transform* t = MakeAt({0, 0, 0});
    Transform* victim = MakeAt({0, 0, 0});
    Tween victimTween = Tween::MoveX(victim, 10, 10);
    bool secondDone = false;
    Tween::MoveX(t, 1, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { victimTween.Kill(); })
        .OnComplete([&] {
            Tween::MoveY(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { secondDone = true; });
        });
    w.Step(1);
    EXPECT_FALSE(victimTween.IsActive());
    // Stored after the first frame because the victim may already have moved in it before being
    // killed. From here on it must not change.
    float victimX = victim->position().x;
    w.Step(29);
    EXPECT_NEAR(t->position().x, 1, kTol);
    // Fifteen frames are half of the second tween's duration, so y is 0.5. That tween was made
    // inside a completion callback, while the system was still updating, and takes x = 1 as it
    // finds it.
    w.Step(15);  // the second tween starts where the first ended
    ExpectVec(t->position(), {1, 0.5f, 0});
    w.Step(30);
    EXPECT_TRUE(secondDone);
    ExpectVec(t->position(), {1, 1, 0});
    EXPECT_FLOAT_EQ(victim->position().x, victimX);
}

TEST(TweenCallbacks, NullTargetsAreRefusedWithAMessage) {
    TestWorld w;
    LogCapture log;
    Tween tw = Tween::Move(nullptr, {1, 1, 0}, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(log.Contains("Tween.Move: no transform"));
    // A refused tween still returns a handle that can be chained, so callers need no check. The 90
    // frames outlast the requested second, and the callback must not run in them.
    tw.SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    w.Step(90);
}
