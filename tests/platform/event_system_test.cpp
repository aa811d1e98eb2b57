/*
 * Checks how presses, moves and releases of a pointer become down, up, click and drag events, and
 * which object receives them. Each test places objects with colliders or fake widgets in front of
 * a camera at a known scale, injects pointer input and steps the world. PointerLog components
 * write what arrives into one shared journal, whose order is then compared with the expected one.
 * Helpers take world points for presses and screen pixels for moves and releases, with ScreenOf to
 * convert.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
using Journal = std::vector<std::string>;

// Writes every pointer event of its object into a journal as "name:kind".
struct PointerLog : Component,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler,
                    IBeginDragHandler,
                    IDragHandler,
                    IEndDragHandler {
    explicit PointerLog(Journal* j) : journal(j) {}
    Journal* journal;
    PointerEventData last;
    void Note(const char* kind, const PointerEventData& e) {
        journal->push_back(gameObject()->name + ":" + kind);
        last = e;
    }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

// Takes clicks but not down or up, so the search for a handler of those two goes on to the
// parents.
struct ClickOnly : Component, IPointerClickHandler {
    explicit ClickOnly(Journal* j) : journal(j) {}
    Journal* journal;
    void OnPointerClick(const PointerEventData&) override {
        journal->push_back(gameObject()->name + ":click");
    }
};

// An interface widget: a screen rectangle at a depth.
struct FakeWidget : UiRaycastTarget {
    Vector2 min, max;
    int depth = 0;
    bool UiHitTest(Vector2 p) const override {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    int UiDepth() const override { return depth; }
};

// Draws nothing and stays on layer 0, so the order alone decides which of two overlapping objects
// is on top.
struct FakeRenderer : Component, Renderable {
    int order = 0;
    int RenderSortingLayer() const override { return 0; }
    int RenderSortingOrder() const override { return order; }
    void Render(RenderContext&) override {}
};

// The camera sits on the origin with the design frame, so a world point (x, y) is at screen
// pixel (360 + 100 x, 640 + 100 y).
Vector2 ScreenOf(Vector2 world) { return {360 + world.x * 100, 640 + world.y * 100}; }

class EventRouting : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->localPosition = {0, 0, -10};
        cam->AddComponent<Camera>();
    }
    // The place is set in world coordinates after the parent, so a child lands where the test
    // says. With log false the object has a collider but no handler of its own.
    GameObject* Thing(const char* name, Vector2 at, Transform* parent = nullptr, bool log = true) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>();
        if (log) go->AddComponent<PointerLog>(&journal);
        return go;
    }
    FakeWidget* Widget(const char* name, Vector2 min, Vector2 max, int depth) {
        GameObject* go = GameObject::Create(name);
        auto* w = go->AddComponent<FakeWidget>();
        w->min = min;
        w->max = max;
        w->depth = depth;
        go->AddComponent<PointerLog>(&journal);
        return w;
    }
    // One injected event and one step: each helper call is a frame of its own, so a Tap takes two
    // frames.
    void Press(Vector2 world, int finger = 0) {
        Input::InjectPointer(PointerPhase::Down, ScreenOf(world), finger);
        t.Step();
    }
    void MoveTo(Vector2 screen, int finger = 0) {
        Input::InjectPointer(PointerPhase::Move, screen, finger);
        t.Step();
    }
    void Release(Vector2 screen, int finger = 0) {
        Input::InjectPointer(PointerPhase::Up, screen, finger);
        t.Step();
    }
    void Tap(Vector2 world) {
        Press(world);
        Release(ScreenOf(world));
    }

    Journal journal;  // outlives the world, whose teardown still reports
    TestWorld t;
};
}  // namespace

TEST_F(EventRouting, ATapIsDownUpAndClickOnTheObjectUnderThePointer) {
    Thing("sofa", {0, 0});
    Thing("lamp", {3, 0});
    Tap({0.2f, 0.1f});
    EXPECT_EQ(journal, (Journal{"sofa:down", "sofa:up", "sofa:click"}));
    journal.clear();
    Tap({5, 5});  // nothing there
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventRouting, WidgetsComeBeforeCollidersAndTheTopMostWidgetWins) {
    Thing("floor", {0, 0});
    Widget("panel", {300, 600}, {420, 700}, 1);
    Widget("button", {350, 630}, {370, 650}, 5);
    Tap({0, 0});  // pixel (360, 640): inside both widgets, over the floor too
    EXPECT_EQ(journal, (Journal{"button:down", "button:up", "button:click"}));
    journal.clear();
    Tap({0.45f, 0.2f});  // pixel (405, 660): the panel only
    EXPECT_EQ(journal, (Journal{"panel:down", "panel:up", "panel:click"}));
    journal.clear();
    Tap({0, -0.45f});  // below the panel: the floor
    EXPECT_EQ(journal, (Journal{"floor:down", "floor:up", "floor:click"}));
}

TEST_F(EventRouting, HigherSortingOrderTakesTheEventAndBlocksWhatIsBelow) {
    GameObject* low = Thing("table", {0, 0});
    GameObject* high = Thing("cat", {0.3f, 0});
    low->AddComponent<FakeRenderer>()->order = 1;
    high->AddComponent<FakeRenderer>()->order = 11;
    Tap({0.1f, 0});
    EXPECT_EQ(journal, (Journal{"cat:down", "cat:up", "cat:click"}));
    journal.clear();
    // A collider with no handler still covers what lies beneath it.
    Thing("glass", {0, 0}, nullptr, false)->AddComponent<FakeRenderer>()->order = 20;
    // The glass is on top with order 20 and neither it nor a parent has a handler, so the tap ends
    // there and the cat with order 11 stays silent.
    Tap({0.1f, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventRouting, HandlersAreFoundOnTheHitObjectThenItsParents) {
    GameObject* room = GameObject::Create("room");
    room->AddComponent<PointerLog>(&journal);
    GameObject* shelf = Thing("shelf", {0, 0}, room->transform(), false);
    Thing("vase", {0, 2}, shelf->transform(), false)->AddComponent<ClickOnly>(&journal);
    Tap({0, 0});  // the shelf handles nothing: its parent does
    EXPECT_EQ(journal, (Journal{"room:down", "room:up", "room:click"}));
    journal.clear();
    Tap({0, 2});  // the vase clicks itself; down and up still go up to the room
    // Each kind of event finds its receiver for itself. The vase takes the click, but as it lacks
    // down and up handlers, those two pass the shelf and reach the room.
    EXPECT_EQ(journal, (Journal{"room:down", "room:up", "vase:click"}));
}

// The threshold itself already counts as a drag: 9.5 pixels stay a tap, 10 do not. One move then
// gives both begin and drag, the click is dropped, and on release up comes before end.
TEST_F(EventRouting, MovingPastTheThresholdTurnsATapIntoADrag) {
    struct Case {
        float pixels;
        Journal expected;
    } cases[] = {
        {9.5f, {"piece:down", "piece:up", "piece:click"}},
        {10, {"piece:down", "piece:begin", "piece:drag", "piece:up", "piece:end"}},
    };
    ASSERT_EQ(EventSystem::kDefaultDragThreshold, 10);
    Thing("piece", {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        journal.clear();
        Press({0, 0});
        // 10 pixels are 0.1 units, so the pointer is still over the piece when it lifts. The
        // missing click comes from the drag, not from leaving the object.
        MoveTo(ScreenOf({0, 0}) + Vector2{0, c.pixels});
        Release(ScreenOf({0, 0}) + Vector2{0, c.pixels});
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(EventRouting, DragsCarryScreenAndWorldPositions) {
    GameObject* piece = Thing("piece", {0, 0});
    auto* log = piece->GetComponent<PointerLog>();
    Press({0.1f, 0});
    MoveTo(ScreenOf({1, 0}));
    EXPECT_TRUE(EventSystem::Current().IsDragging());
    MoveTo(ScreenOf({2, 1}));  // off the piece: the drag goes on
    // A reference into the log, so it follows later events; the values must be checked before
    // Release overwrites them.
    const PointerEventData& e = log->last;
    EXPECT_EQ(journal.back(), "piece:drag");
    EXPECT_EQ(e.position, ScreenOf({2, 1}));
    // Delta is the way since the last move, (460, 640) to (560, 740), and not since the press at
    // (370, 640).
    EXPECT_EQ(e.delta, (Vector2{100, 100}));
    EXPECT_EQ(e.pressPosition, ScreenOf({0.1f, 0}));
    EXPECT_NEAR(e.worldPosition.x, 2, 1e-4f);
    EXPECT_NEAR(e.worldPosition.y, 1, 1e-4f);
    EXPECT_EQ(e.worldPosition.z, 0);
    EXPECT_EQ(e.pointerPress, piece);
    EXPECT_EQ(e.pointerDrag, piece);
    EXPECT_TRUE(e.dragging);
    Release(ScreenOf({2, 1}));
    EXPECT_EQ(journal.back(), "piece:end");
    EXPECT_FALSE(EventSystem::Current().IsDragging());
}

TEST_F(EventRouting, ReleasingOverAnotherObjectIsNoClick) {
    Thing("left", {-2, 0});
    Thing("right", {2, 0});
    // The pointer travels 400 pixels, far past the usual threshold of 10. As a drag it would lose
    // its click anyway, and the test would not show that press and release must share an object.
    EventSystem::Current().dragThreshold = 1000;  // no drag, just a press that wanders
    Press({-2, 0});
    Release(ScreenOf({2, 0}));
    EXPECT_EQ(journal, (Journal{"left:down", "left:up"}));
}

TEST_F(EventRouting, InactiveObjectsAndDisabledHandlersGetNothing) {
    GameObject* hidden = Thing("hidden", {0, 0});
    hidden->SetActive(false);
    GameObject* box = Thing("box", {3, 0});
    box->GetComponent<PointerLog>()->SetEnabled(false);
    box->AddComponent<ClickOnly>(&journal);  // an enabled handler beside a disabled one
    Tap({0, 0});
    Tap({3, 0});
    EXPECT_EQ(journal, (Journal{"box:click"}));

    journal.clear();
    GameObject* piece = Thing("piece", {-3, 0});
    Press({-3, 0});
    piece->GetComponent<PointerLog>()->SetEnabled(false);  // switched off mid-press
    Release(ScreenOf({-3, 0}));
    // Up and click are lost as well, so a handler is checked again when an event is sent and not
    // just at the press.
    EXPECT_EQ(journal, (Journal{"piece:down"}));
}

TEST_F(EventRouting, BlockingInputStopsNewPressesButLetsADragFinish) {
    Thing("piece", {0, 0});
    Press({0, 0});
    MoveTo(ScreenOf({1, 0}));
    // Set in the middle of a drag: the press was accepted before, so its moves and its release
    // still arrive. Cutting them off would leave the piece without an end event.
    EventSystem::Current().SetInputBlocked(true);
    MoveTo(ScreenOf({2, 0}));
    Release(ScreenOf({2, 0}));
    EXPECT_EQ(journal, (Journal{"piece:down", "piece:begin", "piece:drag", "piece:drag",
                                "piece:up", "piece:end"}));
    journal.clear();
    Tap({0, 0});
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));  // raw input still reads
    EventSystem::Current().SetInputBlocked(false);
    Tap({0, 0});
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(EventRouting, TwoFingersDragTwoObjectsAtOnce) {
    Thing("a", {-2, 0});
    Thing("b", {2, 0});
    // Both fingers go down before a single step. The journal shows that events of one frame are
    // handled in the order they were injected, each finger with its begin and drag together.
    Input::InjectPointer(PointerPhase::Down, ScreenOf({-2, 0}), 0);
    Input::InjectPointer(PointerPhase::Down, ScreenOf({2, 0}), 1);
    t.Step();
    Input::InjectPointer(PointerPhase::Move, ScreenOf({-2, 1}), 0);
    Input::InjectPointer(PointerPhase::Move, ScreenOf({2, 1}), 1);
    t.Step();
    Input::InjectPointer(PointerPhase::Up, ScreenOf({2, 1}), 1);
    t.Step();
    EXPECT_EQ(journal, (Journal{"a:down", "b:down", "a:begin", "a:drag", "b:begin", "b:drag", "b:up",
                                "b:end"}));
    // Finger 1 has lifted, yet finger 0 keeps its drag: the state is held per pointer.
    EXPECT_TRUE(EventSystem::Current().IsDragging(0));
}

TEST_F(EventRouting, AnEventTriggerForwardsToItsListeners) {
    GameObject* word = Thing("word", {0, 0}, nullptr, false);
    auto* trigger = word->AddComponent<EventTrigger>();
    std::vector<Vector2> drags;
    trigger->AddListener(EventTriggerType::Drag,
                         [&](const PointerEventData& e) { drags.push_back(e.position); });
    int ends = 0;
    trigger->AddListener(EventTriggerType::EndDrag, [&](const PointerEventData&) { ++ends; });
    Press({0, 0});
    // From the press at (360, 640) this is past the threshold, so the first move already yields a
    // Drag with its own position. Two moves give two entries, and the release adds none.
    MoveTo({400, 700});
    MoveTo({420, 720});
    Release({420, 720});
    EXPECT_EQ(drags, (std::vector<Vector2>{{400, 700}, {420, 720}}));
    EXPECT_EQ(ends, 1);
}
