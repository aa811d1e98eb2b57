/*
 * Steps coroutines frame by frame and checks when they start, resume, stop and end. Small
 * coroutine bodies write to counters or lists, which the tests read between steps of a TestWorld
 * that advances 1/60 s per frame. A body runs on the spot up to its first wait, so checks made
 * before a step see that first part.
 */
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct Host : Component {};

Routine Counter(int* n, float wait) {
    // The increment comes before the wait, so the count is one more than the number of waits that
    // have ended: with wait 0, two frames give 3.
    for (;;) {
        ++*n;
        co_await WaitForSeconds{wait};
    }
}

Routine Child(std::vector<int>* log) {
    log->push_back(2);
    co_await NextFrame{};
    log->push_back(3);
}

Routine Parent(std::vector<int>* log) {
    log->push_back(1);
    co_await Child(log);
    log->push_back(4);
}
}  // namespace

TEST(Routines, BodyRunsAtOnceThenWaits) {
    TestWorld t;
    auto* h = GameObject::Create()->AddComponent<Host>();
    int n = 0;
    h->StartCoroutine(Counter(&n, 0.5f));
    EXPECT_EQ(n, 1);
    t.Step(29);
    EXPECT_EQ(n, 1);
    t.Step(1);  // exactly 0.5 s
    EXPECT_EQ(n, 2);
}

TEST(Routines, StopWithOwnerDestroyedOrDeactivated) {
    TestWorld t;
    GameObject* a = GameObject::Create();
    GameObject* b = GameObject::Create();
    int na = 0, nb = 0;
    a->AddComponent<Host>()->StartCoroutine(Counter(&na, 0));
    b->AddComponent<Host>()->StartCoroutine(Counter(&nb, 0));
    t.Step(2);
    EXPECT_EQ(na, 3);
    // Destroying the owner and deactivating it both end the routine, so both counts stay at 3.
    Destroy(a);
    b->SetActive(false);
    b->SetActive(true);  // reactivation does not bring the routine back
    t.Step(3);
    EXPECT_EQ(na, 3);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(World::Current().routineCount(), 0u);
}

TEST(Routines, AwaitingAChildRunsItToTheEnd) {
    std::vector<int> log;
    TestWorld t;
    GameObject::Create()->AddComponent<Host>()->StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // One frame ends the child and carries the parent on within that same frame, so 3 and 4 arrive
    // together.
    t.Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Routines, RealTimeWaitIgnoresTimeScale) {
    bool game = false, real = false;
    TestWorld t;
    auto* h = GameObject::Create()->AddComponent<Host>();
    h->StartCoroutine(DelayRoutine(0.5f, [&] { game = true; }, false));
    h->StartCoroutine(DelayRoutine(0.5f, [&] { real = true; }, true));
    Time::SetTimeScale(0);
    // Thirty frames are 0.5 s of real time but no game time at scale 0.
    t.Step(30);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1);
    t.Step(30);
    EXPECT_TRUE(game);
}

TEST(Routines, AFailingBodyIsLoggedAndEnds) {
    TestWorld t;
    testing_support::LogCapture log;
    auto body = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    GameObject::Create()->AddComponent<Host>()->StartCoroutine(body());
    t.Step(2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(World::Current().routineCount(), 0u);
}

TEST(Routines, WaitUntilOwningItsConditionResumesOnceItHolds) {
    TestWorld t;
    auto flag = std::make_shared<bool>(false);
    auto done = std::make_shared<int>(0);
    // Parameters are copied into the coroutine frame and live as long as it does; captures would
    // stay behind in the closure object.
    auto body = [](std::shared_ptr<bool> f, std::shared_ptr<int> d) -> Routine {
        std::function<bool()> ready = [f] { return *f; };  // named: see routine.h
        co_await WaitUntil{std::move(ready)};
        ++*d;
    };
    GameObject::Create()->AddComponent<Host>()->StartCoroutine(body(flag, done));
    t.Step(5);
    EXPECT_EQ(*done, 0);
    *flag = true;
    t.Step();
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(flag.use_count(), 1);  // the condition was released exactly once
}
