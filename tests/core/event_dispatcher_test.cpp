/*
 * Pins down how the event bus treats its listeners over a post, a removal and a scene's life. The
 * tests register lambdas that count or log their calls, post an event and compare the tally, so
 * both the order and the number of calls are checked. A TestWorld comes first in each test because
 * the bus lives in the active scene; destroying that scene's objects also ends the bus, and the
 * next Instance() makes an empty one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/event_dispatcher.h"
#include "support/test_world.h"

using testing_support::LogCapture;
using testing_support::TestWorld;

TEST(EventDispatcher, FailingListenerIsDroppedWhileOthersRun) {
    TestWorld t;
    LogCapture log;
    auto* bus = EventDispatcher::Instance();
    std::vector<std::string> calls;
    bus->RegisterListener(EventID::ShowEndGame, [&](engine::Component*, const std::any& p) {
        calls.push_back(std::string("a") + (std::any_cast<bool>(p) ? "+" : "-"));
    });
    bus->RegisterListener(EventID::ShowEndGame, [&](engine::Component*, const std::any&) {
        calls.push_back("bad");
        throw std::runtime_error("listener broke");
    });
    // An empty function must neither stop the post nor appear in calls.
    bus->RegisterListener(EventID::ShowEndGame, nullptr);  // a listener that is none
    bus->RegisterListener(EventID::ShowEndGame, [&](engine::Component*, const std::any&) { calls.push_back("c"); });

    bus->PostEvent(EventID::ShowEndGame, nullptr, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a+", "bad", "c"}));
    EXPECT_TRUE(log.Contains("listener broke"));
    calls.clear();
    // The second post shows that the throwing listener is gone for good, while its neighbours keep
    // their order.
    bus->PostEvent(EventID::ShowEndGame, nullptr, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-", "c"}));
}

TEST(EventDispatcher, ListenerAddedDuringAPostWaitsForTheNextPost) {
    TestWorld t;
    auto* bus = EventDispatcher::Instance();
    int late = 0, early = 0;
    bus->RegisterListener(EventID::ChangeGold, [&](engine::Component*, const std::any&) {
        ++early;
        // Registers on the first call only, so that the second post finds exactly one late
        // listener.
        if (early == 1)
            bus->RegisterListener(EventID::ChangeGold, [&](engine::Component*, const std::any&) { ++late; });
    });
    bus->PostEvent(EventID::ChangeGold, nullptr);
    EXPECT_EQ(late, 0);
    bus->PostEvent(EventID::ChangeGold, nullptr);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);
}

TEST(EventDispatcher, CountsKeysRemovesAndIgnoresUnknownEvents) {
    TestWorld t;
    auto* bus = EventDispatcher::Instance();
    bus->PostEvent(EventID::ShowEndGame, nullptr, true);  // nobody listens: nothing happens
    int n = 0;
    auto cb = [&](engine::Component*, const std::any&) { ++n; };
    uint64_t first = bus->RegisterListener(EventID::UpdateLevel, cb);
    bus->RegisterListener(EventID::UpdateLevel, cb);  // twice: called twice
    bus->RegisterListener(EventID::ChangeGold, cb);
    EXPECT_EQ(bus->ListenerCount(), 2);
    bus->PostEvent(EventID::UpdateLevel, nullptr);
    EXPECT_EQ(n, 2);
    bus->RemoveListener(EventID::UpdateLevel, first);
    bus->PostEvent(EventID::UpdateLevel, nullptr);
    // Removal goes by id, so the other registration of the same callback still runs: 2 + 1 = 3.
    EXPECT_EQ(n, 3);
    bus->RemoveListener(EventID::ChangeGold, 999);  // not registered: harmless
    bus->ClearAllListener();
    EXPECT_EQ(bus->ListenerCount(), 0);
}

TEST(EventDispatcher, ListenerOfADestroyedComponentIsNeverCalled) {
    TestWorld t;
    struct Hud : engine::Component {};
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<Hud>();
    int calls = 0;
    // Registered through the extension, the listener is tied to hud and not just to the event.
    EventDispatcherExtension::RegisterListener(hud, EventID::ChangeGold,
                                               [&](engine::Component*, const std::any&) { ++calls; });
    EventDispatcherExtension::PostEvent(hud, EventID::ChangeGold);
    EXPECT_EQ(calls, 1);
    engine::Destroy(hud->gameObject());
    // The step lets the destruction take effect before the bus is cleaned.
    t.Step();
    LogCapture log;
    EventDispatcher::Instance()->RemoveRedundancies();
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(), 0);
    EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeGold);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, BusBelongsToItsScene) {
    TestWorld t;
    auto* first = EventDispatcher::Instance();
    first->RegisterListener(EventID::ChangeGold, [](engine::Component*, const std::any&) {});
    // A Ref turns false when its object is destroyed, which the raw pointer first cannot show.
    engine::Ref<EventDispatcher> ref = first;
    for (auto& r : engine::World::Current().activeScene()->roots()) engine::Destroy(r.get());
    t.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(EventDispatcher::IsNull());
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(), 0);  // a fresh, empty bus
}
