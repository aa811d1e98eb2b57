/*
 * Exercises small core helpers: delayed calls, list replacement, lookup by name, segment ids and
 * random ranges. The delay tests give an Owner component to each call and step a TestWorld by
 * whole frames, so a call can be pinned to the very frame it is due in; the others compare plain
 * results. The time scale, the appVersion setting and the random seed are global, so a test sets
 * the one it relies on.
 */
#include <gtest/gtest.h>

#include "core/extensions.h"
#include "core/game_helper.h"
#include "core/rand_number.h"
#include "core/utils.h"
#include "platform/settings.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {
struct Owner : engine::Component {};
}

TEST(DelayedCalls, GameTimeDelayFreezesUnderTimeScaleZeroRealTimeTwinFires) {
    int game = 0, real = 0;
    TestWorld t;
    auto* owner = engine::GameObject::Create()->AddComponent<Owner>();
    engine::Time::SetTimeScale(0);
    Extensions::StartDelayMethod(owner, 0.5f, [&] { ++game; });
    Extensions::StartDelayMethodRealTime(owner, 0.5f, [&] { ++real; });
    // At 60 frames a second 0.5 s is 30 frames, so after 29 nothing has fired yet and one more
    // step does it.
    t.Step(29);
    EXPECT_EQ(real, 0);
    t.Step(1);
    EXPECT_EQ(real, 1);
    // Two seconds of real frames add nothing to the game-time delay, which then needs its full 30
    // frames once the scale is 1 again.
    t.Step(120);
    EXPECT_EQ(game, 0);
    engine::Time::SetTimeScale(1);
    t.Step(29);
    EXPECT_EQ(game, 0);
    t.Step(1);
    EXPECT_EQ(game, 1);
    t.Step(60);
    EXPECT_EQ(game + real, 2);  // each ran exactly once
}

TEST(DelayedCalls, ZeroDelayWaitsOneFrameAndNullCallbackIsFine) {
    int n = 0;
    TestWorld t;
    auto* owner = engine::GameObject::Create()->AddComponent<Owner>();
    Extensions::StartDelayMethod(owner, 0, [&] { ++n; });
    Extensions::StartDelayMethod(owner, 0, nullptr);
    EXPECT_EQ(n, 0);
    t.Step();
    EXPECT_EQ(n, 1);
}

TEST(DelayedCalls, OwnerDestroyedOrDeactivatedFirstMeansNoCall) {
    int n = 0;
    TestWorld t;
    auto* a = engine::GameObject::Create("A")->AddComponent<Owner>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Owner>();
    auto* c = engine::GameObject::Create("C")->AddComponent<Owner>();
    Extensions::StartDelayMethod(a, 0.5f, [&] { ++n; });
    Extensions::StartDelayMethodRealTime(b, 0.5f, [&] { ++n; });
    Extensions::StartDelayMethod(c, 0.5f, [&] { ++n; });
    t.Step(10);
    engine::Destroy(a->gameObject());
    b->gameObject()->SetActive(false);
    // Destroyed in the very frame the delay ends: still no call.
    t.Step(19);
    // 10 + 19 = 29 frames have passed, so the next one would fire c; here only the component goes,
    // not its object.
    engine::Destroy(c);
    t.Step(60);
    EXPECT_EQ(n, 0);
}

TEST(ListHelpers, ReplaceFormsAndTheirNullSource) {
    std::vector<int> v{1, 2, 1, 3};
    // The const pointer picks the lazy form; through a plain pointer Replace changes the first
    // match in place and returns its index, or -1.
    auto lazy = Extensions::Replace(static_cast<const std::vector<int>*>(&v), 1, 9);
    v[3] = 1;  // lazily computed: sees the change
    EXPECT_EQ(std::vector<int>(lazy.begin(), lazy.end()), (std::vector<int>{9, 2, 9, 9}));
    // v is {1, 2, 1, 1} by now; the first 1 becomes 7 and ReplaceAll later turns the other two
    // into 0.
    EXPECT_EQ(Extensions::Replace(&v, 1, 7), 0);
    EXPECT_EQ(Extensions::Replace(&v, 5, 7), -1);
    Extensions::ReplaceAll(&v, 1, 0);
    EXPECT_EQ(v, (std::vector<int>{7, 2, 0, 0}));
    std::vector<int>* none = nullptr;
    try {
        Extensions::ReplaceAll(none, 1, 2);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("source"), std::string::npos);
    }
    EXPECT_THROW(Extensions::Replace(none, 1, 2), std::invalid_argument);
    EXPECT_THROW(Extensions::Replace(static_cast<const std::vector<int>*>(nullptr), 1, 2),
                 std::invalid_argument);
}

TEST(Utils, FindsByNameInactiveIncludedParentFirst) {
    TestWorld t;
    auto* root = engine::GameObject::Create("Room");
    auto* mid = engine::GameObject::Create("Mid", root->transform());
    auto* leaf = engine::GameObject::Create("Lamp", mid->transform());
    mid->SetActive(false);
    leaf->AddComponent<Owner>();
    EXPECT_EQ(Utils::GetGameObjectByName(root, "Lamp"), leaf);
    EXPECT_EQ(Utils::GetGameObjectByName(root, "Room"), root);
    EXPECT_EQ(Utils::GetGameObjectByName(root, "lamp"), nullptr);
    EXPECT_EQ(Utils::GetGameObjectByName(nullptr, "Lamp"), nullptr);
    EXPECT_NE(Utils::GetComponentByName<Owner>(root, "Lamp"), nullptr);
    EXPECT_EQ(Utils::GetComponentByName<Owner>(root, "Mid"), nullptr);
}

TEST(Utils, SegmentIdFromTheVersion) {
    // The dots go and the draw becomes the last digit: 1.7.1 gives 171, then 171 * 10 + 0 = 1710.
    EXPECT_EQ(Utils::SegmentIdForVersion(0, "1.7.1"), 1710);
    EXPECT_EQ(Utils::SegmentIdForVersion(1, "1.7.1"), 1711);
    EXPECT_EQ(Utils::SegmentIdForVersion(2, "1.7.1"), 1712);
    // A version that doesn't read as a number leaves just the draw.
    EXPECT_EQ(Utils::SegmentIdForVersion(2, "1.7b"), 2);
    EXPECT_EQ(Utils::SegmentIdForVersion(1, ""), 1);
    engine::Settings::Set("appVersion", "1.7.1");
    EXPECT_EQ(Utils::GetSegmentId(1), 1711);
}

TEST(GameHelper, StartOfDayAndRandomRanges) {
    auto t = *engine::DateTime::FromCivil(2026, 3, 14, 15, 9, 26, engine::DateTimeKind::Local);
    EXPECT_EQ(GameHelper::StartOfDay(t).ToString(), "2026-03-14 00:00:00");
    EXPECT_EQ(GameHelper::StartOfDay(t).kind, engine::DateTimeKind::Local);
    RandNumber::Seed(7);
    // With no room between the bounds the lower one comes back, even when they are reversed.
    EXPECT_EQ(RandNumber::Random(1, 1), 1);
    EXPECT_EQ(RandNumber::Random(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is excluded, so 0 to 3 yields 0, 1 or 2.
        int n = RandNumber::Random(0, 3);
        EXPECT_TRUE(n >= 0 && n < 3);
        float f = RandNumber::Random01();
        EXPECT_TRUE(f >= 0 && f < 1);
        float g = RandNumber::Random(2.0f, 4.0f);
        EXPECT_TRUE(g >= 2 && g < 4);
    }
}
