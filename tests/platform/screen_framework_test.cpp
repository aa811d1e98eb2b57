/*
 * Checks how a UIFrame builds, shows, hides and rebuilds panels from prefabs, and how one-shot
 * timers fire or are cancelled. The panel tests write small prefab files, ask the active scene's
 * frame to show them by path, and read the hook counts kept by ProbePanel. The timer tests arm
 * callbacks that append names to a list, then step the world at 1/60 s per frame and compare the
 * list. In both halves the world has to exist before objects are created in it.
 */
#include "platform/screen_framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefab_fields.h"
#include "platform/scene.h"
#include "platform/screen_framework_timer.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

// Counts the calls to each panel hook, so a test can tell a real change of state from a request
// that changed nothing.
class ProbePanel : public engine::UIPanel {
public:
    int setups = 0, shows = 0, hides = 0;
    bool awakeAtSetup = false;
    bool awoken = false;
    void Awake() override { awoken = true; }
    void OnPanelSetup() override {
        ++setups;
        // Copies the flag at the moment of setup; reading it later could not show that Awake came
        // before OnPanelSetup.
        awakeAtSetup = awoken;
    }
    void OnPanelShown() override { ++shows; }
    void OnPanelHidden() override { ++hides; }
};

}  // namespace

// The prefabs below name this type by string, so it has to be registered before they can be built.
// The empty body takes no fields from them.
WH_REGISTER_COMPONENT(ProbePanel, f) {}

namespace {

class ScreenFramework : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the world goes away before the temporary asset
    // files do.
    TempAssets assets;
    TestWorld w;
    engine::UIFrame* frame = nullptr;

    void SetUp() override {
        // This prefab has no Canvas of its own and a Text in a child; the next one brings a Canvas
        // with sorting order 40. The canvas test needs both kinds.
        assets.Write("Prefabs/Screens/Probe.json",
                     R"({"name": "Probe", "components": [{"type": "ProbePanel"}],
                         "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
        assets.Write("Prefabs/Screens/Layered.json",
                     R"({"name": "Layered", "components": [
                           {"type": "Canvas", "sortingOrder": 40}, {"type": "ProbePanel"}]})");
        frame = engine::UIFrame::ForActiveScene();
    }
};

TEST_F(ScreenFramework, APanelIsBuiltOnceUnderTheFrameAndShownAndHiddenAfter) {
    auto* panel = frame->ShowPanel<ProbePanel>("Prefabs/Screens/Probe");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), frame->transform());
    EXPECT_EQ(panel->panelPath(), "Prefabs/Screens/Probe");
    EXPECT_EQ(panel->frame(), frame);
    EXPECT_TRUE(panel->awakeAtSetup);
    EXPECT_EQ(panel->setups, 1);
    EXPECT_EQ(panel->shows, 1);
    EXPECT_TRUE(frame->IsPanelOpen("Prefabs/Screens/Probe"));

    // Showing what is shown already changes nothing.
    EXPECT_EQ(frame->ShowPanel<ProbePanel>("Prefabs/Screens/Probe"), panel);
    EXPECT_EQ(panel->shows, 1);

    EXPECT_TRUE(frame->HidePanel("Prefabs/Screens/Probe"));
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(frame->IsPanelOpen("Prefabs/Screens/Probe"));
    EXPECT_EQ(panel->hides, 1);
    EXPECT_FALSE(frame->HidePanel("Prefabs/Screens/Probe"));  // hidden already
    EXPECT_EQ(panel->hides, 1);
    // Hiding keeps the object, so it can still be looked up by path and the next ShowPanel reuses
    // it without a second setup.
    EXPECT_EQ(frame->GetPanel("Prefabs/Screens/Probe"), panel->gameObject());

    EXPECT_EQ(frame->ShowPanel<ProbePanel>("Prefabs/Screens/Probe"), panel);
    EXPECT_EQ(panel->setups, 1);
    EXPECT_EQ(panel->shows, 2);

    // The panel's own Hide goes through its frame.
    panel->Hide();
    EXPECT_FALSE(frame->IsPanelOpen("Prefabs/Screens/Probe"));
    EXPECT_EQ(panel->hides, 2);
}

TEST_F(ScreenFramework, EveryPanelDrawsThroughACanvasOfItsOwn) {
    engine::GameObject* plain = frame->ShowPanel("Prefabs/Screens/Probe");
    engine::GameObject* layered = frame->ShowPanel("Prefabs/Screens/Layered");
    ASSERT_TRUE(plain && layered);
    ASSERT_NE(plain->GetComponent<engine::Canvas>(), nullptr);  // added for it
    // The child text resolves to the canvas on its own panel rather than to one further up the
    // hierarchy.
    EXPECT_EQ(plain->GetComponentInChildren<engine::Text>()->canvas(),
              plain->GetComponent<engine::Canvas>());
    EXPECT_EQ(layered->GetComponents<engine::Canvas>().size(), 1u);  // its own is kept
    EXPECT_EQ(layered->GetComponent<engine::Canvas>()->sortingOrder, 40);

    frame->HideAllPanels();
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_FALSE(layered->activeSelf());
}

TEST_F(ScreenFramework, MissingOrBrokenPanelsAreLoggedAndTheOthersStillShow) {
    assets.Write("Prefabs/Screens/Broken.json",
                 R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})");
    LogCapture log;
    EXPECT_EQ(frame->ShowPanel("Prefabs/Screens/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Screens/Missing"));
    EXPECT_EQ(frame->ShowPanel("Prefabs/Screens/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Screens/Broken"));
    // A panel that failed to build leaves no open entry behind, so hiding it reports false like
    // hiding one that was not shown.
    EXPECT_FALSE(frame->IsPanelOpen("Prefabs/Screens/Missing"));
    EXPECT_FALSE(frame->HidePanel("Prefabs/Screens/Missing"));
    EXPECT_NE(frame->ShowPanel("Prefabs/Screens/Probe"), nullptr);
}

TEST_F(ScreenFramework, APanelDestroyedFromOutsideIsBuiltAgain) {
    auto* first = frame->ShowPanel<ProbePanel>("Prefabs/Screens/Probe");
    ASSERT_NE(first, nullptr);
    engine::Destroy(first->gameObject());
    // The lookup gives null straight after Destroy, before the step in which the destruction
    // lands.
    EXPECT_EQ(frame->GetPanel("Prefabs/Screens/Probe"), nullptr);
    w.Step();
    auto* second = frame->ShowPanel<ProbePanel>("Prefabs/Screens/Probe");
    ASSERT_NE(second, nullptr);
    // A count of 1 proves a new panel was set up, since the old one would have reached 2 or stayed
    // untouched. Comparing addresses would prove less, because freed memory can be reused.
    EXPECT_EQ(second->setups, 1);
}

TEST_F(ScreenFramework, TheActiveScenesFrameIsFoundOrMade) {
    EXPECT_EQ(engine::UIFrame::ForActiveScene(), frame);
    EXPECT_EQ(frame->gameObject()->name, "UIFrame");
    // A frame placed by the scene (here inside an inactive branch) is the one found.
    w.world.CreateScene("Other");
    engine::GameObject* holder = engine::GameObject::Create("Interface");
    holder->SetActive(false);
    auto* placed =
        engine::GameObject::Create("Frame", holder->transform())->AddComponent<engine::UIFrame>();
    EXPECT_EQ(engine::UIFrame::ForActiveScene(), placed);
}

TEST_F(ScreenFramework, APanelWithoutAFrameHidesItself) {
    engine::GameObject* o = engine::GameObject::Create("Loose");
    auto* panel = o->AddComponent<ProbePanel>();
    EXPECT_EQ(panel->frame(), nullptr);
    EXPECT_TRUE(panel->panelPath().empty());
    // With no frame to go through, Hide falls back to deactivating the panel's own object.
    panel->Hide();
    EXPECT_FALSE(o->activeSelf());
}

// ---- the reactive timer ----

class ReactiveTimer : public ::testing::Test {
protected:
    TestWorld w;
    // Initialised after the world above it, which must exist before an object can be created; keep
    // this order.
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    std::vector<std::string> fired;

    // The name is captured by value because the callback runs frames later. Dropping the returned
    // handle does not cancel the timer: several tests ignore it and still expect the callback. A
    // null component means the timer has no owner.
    engine::Disposable Arm(double seconds, std::string name, engine::Component* by = nullptr) {
        return engine::Reactive::Timer(
            seconds, [this, name] { fired.push_back(name); }, by);
    }
};

TEST_F(ReactiveTimer, FiresOnceAfterItsRealTimeWhateverTheTimeScale) {
    engine::Time::SetTimeScale(0);
    engine::Disposable t = Arm(0.5, "half");
    w.Step(29);  // 29/60 s
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(t.IsDisposed());
    w.Step();  // 30/60 s
    EXPECT_EQ(fired, std::vector<std::string>{"half"});
    EXPECT_TRUE(t.IsDisposed());
    w.Step(60);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(engine::Reactive::PendingTimers(), 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(ReactiveTimer, NoDelayWaitsForTheNextFrame) {
    // Zero and negative delays act alike: nothing fires inside the call, and the first step fires
    // it once.
    for (double seconds : {0.0, -3.0}) {
        fired.clear();
        Arm(seconds, "now");
        EXPECT_TRUE(fired.empty());
        w.Step();
        EXPECT_EQ(fired.size(), 1u) << seconds;
    }
}

TEST_F(ReactiveTimer, DisposedOrOrphanedTimersNeverFire) {
    engine::Disposable cancelled = Arm(0.1, "cancelled");
    // The owner is the component, not its object: destroying the RectTransform ends this timer,
    // while the one tied to the object's transform goes on.
    Arm(0.1, "orphan", owner->AddComponent<engine::RectTransform>());
    Arm(0.1, "kept", owner->transform());
    cancelled.Dispose();
    cancelled.Dispose();  // twice is harmless
    engine::Destroy(owner->GetComponent<engine::RectTransform>());
    w.Step();  // the destruction lands at the end of this frame
    EXPECT_EQ(engine::Reactive::PendingTimers(), 1);
    w.Step(10);
    EXPECT_EQ(fired, std::vector<std::string>{"kept"});
    engine::Disposable empty;
    EXPECT_TRUE(empty.Empty());
    empty.Dispose();  // nothing to cancel
    // Disposing an empty handle does not mark it as disposed; IsDisposed speaks only of a handle
    // that has held a timer.
    EXPECT_FALSE(empty.IsDisposed());
}

TEST_F(ReactiveTimer, AHandlerMayArmTheNextTimerOrCancelOneDueTheSameFrame) {
    engine::Disposable second;
    engine::Reactive::Timer(0.1, [&] {
        fired.push_back("first");
        second.Dispose();
        Arm(0.1, "again");
    });
    second = Arm(0.1, "second");
    // Six frames are 0.1 s, so both timers fall due together. The first one cancels the second
    // before its turn, and "again" counts from this frame, which puts it at frame 12.
    w.Step(6);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    w.Step(6);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "again"}));
}

}  // namespace
