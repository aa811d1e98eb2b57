/*
 * Exercises one-shot and repeating timers against a simulated clock: their ids, schedule, time
 * scale, refusal of bad requests and removal. A timer is reached through its id, which is also the
 * name of a carrier object in the persistent scene and the key in TimeHelper's static maps. Tests
 * advance the clock and then step the world, and callbacks run inside those steps. Each test makes
 * its own TestWorld, which restarts the ids and empties the maps.
 */
#include "core/time_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene.h"
#include "platform/world.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Ref;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Finds a timer's carrier by name, the id in decimal, among the persistent scene's roots; the
// result is null once the timer is gone.
GameObject* Carrier(TestWorld& t, int id) {
    return t.world.persistentScene()->FindRoot(std::to_string(id));
}

// Steps frames of `dt` real seconds until `seconds` have passed.
void StepFor(TestWorld& t, double seconds, double dt = kFrame) {
    // Rounds up to whole frames. The small slack absorbs division error, so that a quotient of
    // 60.00000000001 gives 60 frames and not 61.
    int frames = int(std::ceil(seconds / dt - 1e-9));
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the step, so the frame about to run already sees the new time.
        t.clock().Advance(dt);
        t.world.Step();
    }
}
}  // namespace

TEST(TimeHelper, IdsAreConsecutiveFromOneAndSurviveASceneLoad) {
    TempAssets assets;
    assets.Write("Scenes/Empty.json", R"({"objects": []})");
    TestWorld t;
    int fired = 0, ticks = 0;
    int once = TimeHelper::SetTimer([&] { ++fired; }, 1.0f);
    int repeat = TimeHelper::SetRepeatTimer([&] { ++ticks; }, 0.5f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 2);
    ASSERT_TRUE(Carrier(t, 1));
    ASSERT_TRUE(Carrier(t, 2));

    engine::SceneManager::LoadScene("Empty");
    t.Step();
    ASSERT_EQ(t.world.activeScene()->name(), "Empty");
    EXPECT_TRUE(Carrier(t, 1)) << "carriers live outside the loaded scenes";
    EXPECT_TRUE(Carrier(t, 2));
    // This third timer is due long after the 1.2 s stepped below, so it adds nothing to the
    // counts.
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 5.0f), 3) << "a scene load does not restart the ids";

    StepFor(t, 1.2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ticks, 3);  // 0.01, 0.51, 1.01
}

TEST(TimeHelper, ANewWorldIsANewRunAndCountsFromOneAgain) {
    {
        TestWorld first;
        TimeHelper::SetTimer([] {}, 1.0f);
        TimeHelper::SetRepeatTimer([] {}, 1.0f);
    }
    TestWorld second;
    // The maps are static and outlive a world, so they are checked before the first request of the
    // second run.
    EXPECT_TRUE(TimeHelper::timerFuncDic.empty());
    EXPECT_TRUE(TimeHelper::timerObj.empty());
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 1.0f), 1);
}

TEST(TimeHelper, RepeatTicksAfterAHundredthThenEveryPeriod) {
    TestWorld t;
    std::vector<double> at;
    TimeHelper::SetRepeatTimer([&] { at.push_back(engine::Time::time()); }, 2.5f);
    // Frames half as long as the first delay of 0.01 s, which keeps the tolerance below tight: a
    // tick may come at most one such frame after it is due.
    const double dt = 0.005;
    // 7.6 s lies past the fourth tick at 7.51 s and well short of the fifth at 10.01 s.
    StepFor(t, 7.6, dt);
    const double expected[] = {0.01, 2.51, 5.01, 7.51};
    ASSERT_EQ(at.size(), std::size(expected));
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], expected[i] - 1e-6) << i;
        EXPECT_LT(at[i], expected[i] + dt) << i;
    }
}

TEST(TimeHelper, RepeatKeepsItsScheduleWhateverTheFrameLength) {
    // Periods that are not a whole number of frames, and one shorter than a frame: the count
    // of ticks always matches the fixed schedule, so the timer never drifts behind.
    const float periods[] = {0.04f, 0.05f, 1.0f, 0.01f};
    for (float period : periods) {
        TestWorld t;
        int ticks = 0;
        TimeHelper::SetRepeatTimer([&] { ++ticks; }, period);
        t.Step(610);
        double elapsed = engine::Time::time();
        // Ticks are due at 0.01 s plus whole periods, and the added 1 is the first of them. For a
        // period of 0.04 s and 10 s elapsed: 9.99 / 0.04 is 249.75, so 249 + 1 = 250 ticks.
        int expected = int(std::floor((elapsed - 0.01) / double(period))) + 1;
        EXPECT_EQ(ticks, expected) << "period " << period;
    }
}

TEST(TimeHelper, RefusedRequestsReturnSentinelsAndDoNothing) {
    struct Case {
        const char* what;
        bool repeat;
        bool withFunction;
        float seconds;
        int expectedId;
    };
    // One-shots are refused with the largest int and repeats with -1. The NaN row matters because
    // NaN compares false with everything, so a bare "seconds <= 0" test would let it through.
    const Case cases[] = {
        {"one-shot of 0 s", false, true, 0.0f, 2147483647},
        {"one-shot of -1 s", false, true, -1.0f, 2147483647},
        {"one-shot of NaN s", false, true, std::nanf(""), 2147483647},
        {"one-shot without function", false, false, 1.0f, 2147483647},
        {"repeat of 0 s", true, true, 0.0f, -1},
        {"repeat of -2 s", true, true, -2.0f, -1},
        {"repeat without function", true, false, 1.0f, -1},
    };
    TestWorld t;
    int calls = 0;
    for (const Case& c : cases) {
        // Left empty for the rows without a function, which is how a missing callback is passed.
        TimerFunctionDelegate f;
        if (c.withFunction) f = [&] { ++calls; };
        int id = c.repeat ? TimeHelper::SetRepeatTimer(f, c.seconds)
                          : TimeHelper::SetTimer(f, c.seconds);
        EXPECT_EQ(id, c.expectedId) << c.what;
        TimeHelper::KillTimer(id);  // what callers do later with a stored sentinel
    }
    StepFor(t, 3);
    EXPECT_EQ(calls, 0);
    // No carrier was made for any refused request.
    EXPECT_TRUE(t.world.persistentScene()->roots().empty());
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 1.0f), 1) << "refused requests take no id";
}

TEST(TimeHelper, TimeScaleStretchesTimersUnlessIgnored) {
    struct Case {
        float scale;
        bool ignoreTimeScale;
        double realSeconds;
    };
    // A timer that follows the scale needs 2 s / scale of real time: 4 s at 0.5 and 1 s at 2. One
    // that ignores it takes 2 s at each scale.
    const Case cases[] = {
        {0.5f, true, 2}, {0.5f, false, 4}, {2.0f, true, 2}, {2.0f, false, 1}, {1.0f, true, 2}};
    for (const Case& c : cases) {
        TestWorld t;
        engine::Time::SetTimeScale(c.scale);
        // Stays -1 if the timer never fires, which fails the lower bound below.
        double firedAt = -1;
        TimeHelper::SetTimer([&] { firedAt = engine::Time::realtimeSinceStartup(); }, 2.0f,
                             c.ignoreTimeScale);
        StepFor(t, c.realSeconds + 1);
        EXPECT_GE(firedAt, c.realSeconds - 1e-6) << c.scale << " " << c.ignoreTimeScale;
        EXPECT_LT(firedAt, c.realSeconds + kFrame + 1e-6) << c.scale << " " << c.ignoreTimeScale;
    }
}

// The result is the current scale if the caller ignores scaling and the scale is not 0; in the
// other cases it is 1. Scale 0 therefore gives 1 even when ignored.
TEST(TimeHelper, GetTimeScaleIsTheScaleOnlyWhenIgnoredAndRunning) {
    TestWorld t;
    const struct {
        float scale;
        bool ignore;
        float expected;
    } cases[] = {{0.5f, true, 0.5f}, {0.5f, false, 1}, {0, true, 1}, {0, false, 1}, {3, true, 3}};
    for (auto& c : cases) {
        engine::Time::SetTimeScale(c.scale);
        EXPECT_EQ(TimerBehavior::GetTimeScale(c.ignore), c.expected) << c.scale << " " << c.ignore;
    }
}

TEST(TimeHelper, AFrozenGameHoldsEveryTimer) {
    TestWorld t;
    engine::Time::SetTimeScale(0);
    int fired = 0, ticks = 0;
    // Passing true ignores the time scale, yet a scale of 0 still stops this timer. The 5 s spent
    // frozen count for nothing: after the thaw it needs its full second.
    TimeHelper::SetTimer([&] { ++fired; }, 1.0f, true);
    TimeHelper::SetRepeatTimer([&] { ++ticks; }, 0.5f);
    StepFor(t, 5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ticks, 0);
    engine::Time::SetTimeScale(1);
    StepFor(t, 1.05);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ticks, 3);  // 0.01, 0.51, 1.01
}

TEST(TimeHelper, ATimerKilledInsideItsOwnTickIsNotCalledAgain) {
    // The short period runs many ticks per frame, so the kill lands mid-frame.
    const float periods[] = {0.5f, 0.001f};
    for (float period : periods) {
        TestWorld t;
        int calls = 0;
        int id = 0;
        // The callback reads id by reference when it runs. It first runs in a later step, when the
        // returned id has already been stored.
        id = TimeHelper::SetRepeatTimer(
            [&] {
                if (++calls == 2) TimeHelper::KillTimer(id);
            },
            period);
        StepFor(t, 3);
        // With a period of 0.001 s, ticks are due from 0.010 to 0.016 s, seven of them inside the
        // first 1/60 s frame. Exactly 2 calls shows that the kill stops the rest of that frame's
        // batch.
        EXPECT_EQ(calls, 2) << "period " << period;
        EXPECT_FALSE(Carrier(t, id));
        EXPECT_EQ(TimeHelper::timerFuncDic.count(id), 0u);
    }
}

TEST(TimeHelper, ATickMayKillAndMakeOtherTimers) {
    TestWorld t;
    int otherCalls = 0, madeCalls = 0;
    int other = TimeHelper::SetRepeatTimer([&] { ++otherCalls; }, 0.1f);
    int ticks = 0;
    TimeHelper::SetRepeatTimer(
        [&] {
            // The 1 s timer ticks again at 1.01 s, within the 2 s stepped; without this guard it
            // would make a second one-shot.
            if (++ticks == 1) {
                TimeHelper::KillTimer(other);
                TimeHelper::SetTimer([&] { ++madeCalls; }, 0.2f);
            }
        },
        1.0f);
    StepFor(t, 2);
    EXPECT_EQ(otherCalls, 1);  // its own first tick came just before the kill, in the same frame
    EXPECT_EQ(madeCalls, 1);
}

TEST(TimeHelper, AOneShotFiresOnceAndTakesItsCarrierWithIt) {
    TestWorld t;
    int calls = 0;
    int id = TimeHelper::SetTimer([&] { ++calls; }, 1.0f);
    Ref<GameObject> carrier = Carrier(t, id);
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->name, std::to_string(id));
    // 0.95 s is 57 frames, three short of the due time; the six frames stepped later carry the
    // timer past 1 s.
    StepFor(t, 0.95);
    EXPECT_EQ(calls, 0);
    StepFor(t, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(carrier);
    EXPECT_TRUE(TimeHelper::timerFuncDic.empty());
    EXPECT_TRUE(TimeHelper::timerObj.empty());
    StepFor(t, 3);
    EXPECT_EQ(calls, 1);
}

TEST(TimeHelper, AKilledOneShotNeverFires) {
    TestWorld t;
    int calls = 0;
    int id = TimeHelper::SetTimer([&] { ++calls; }, 1.0f);
    Ref<GameObject> carrier = Carrier(t, id);
    StepFor(t, 0.5);
    TimeHelper::KillTimer(id);
    TimeHelper::KillTimer(id);  // twice: harmless
    // Runs to 2.5 s in all, well past the moment the one-shot would have been due.
    StepFor(t, 2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(carrier);
}
