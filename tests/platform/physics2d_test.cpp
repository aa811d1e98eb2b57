/*
 * Builds small scenes of box, circle and polygon colliders and checks point queries, ray casts,
 * trigger notices and loading from prefab JSON. Queries answer from the current transforms without
 * a Step, whereas new trigger contacts are found during Step. The free helpers make objects and
 * attach colliders to the current world, so a TestWorld comes first in each test. The trigger
 * tests share one journal, in which the order of entries matters as much as their content.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/physics2d.h"
#include "platform/prefab.h"
#include "platform/render.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
// Stands in for a sprite renderer: gives its object a sorting layer and order.
struct FakeRenderer : Component, Renderable {
    // Sorting values are plain fields, so a test can set the draw order directly without loading a
    // sprite.
    int layer = 0, order = 0;
    int RenderSortingLayer() const override { return layer; }
    int RenderSortingOrder() const override { return order; }
    void Render(RenderContext&) override {}
};

// Writes every trigger notice of its object into a shared journal as "name:enter:other".
struct TriggerLog : Component, ITriggerHandler {
    explicit TriggerLog(std::vector<std::string>* j) : journal(j) {}
    // Borrowed, not owned: the vector has to outlive the component, because exits may still be
    // written while the world is torn down.
    std::vector<std::string>* journal;
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter2D(Collider2D* other) override {
        journal->push_back(gameObject()->name + ":enter:" + other->gameObject()->name);
        // The entry is written before the hook runs, so an exit that the hook causes lands after
        // its enter.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        journal->push_back(gameObject()->name + ":exit:" + other->gameObject()->name);
    }
};

// All values are local, so with a parent given, the parent's rotation and scale also shape the
// final collider.
GameObject* Make(const char* name, Vector3 pos, Vector3 euler = {}, Vector3 scale = {1, 1, 1},
                 Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = pos;
    go->transform()->localEulerAngles = euler;
    go->transform()->localScale = scale;
    return go;
}

// Size and offset are in the object's own space. An offset of (1, 0) under a scale of 2 puts the
// centre 2 units away.
BoxCollider2D* Box(GameObject* go, Vector2 size, Vector2 offset = {}) {
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->offset = offset;
    return c;
}

CircleCollider2D* Circle(GameObject* go, float radius, Vector2 offset = {}) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->offset = offset;
    return c;
}

// Points are corners in local space, in order around the outline. Fewer than three enclose
// nothing, which one of the cases below relies on.
PolygonCollider2D* Polygon(GameObject* go, std::vector<Vector2> points) {
    auto* c = go->AddComponent<PolygonCollider2D>();
    c->points = std::move(points);
    return c;
}

// Keeps the order of the query result, so a comparison with a list of names also checks the
// sorting.
std::vector<std::string> Names(const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (auto* c : list) out.push_back(c->gameObject()->name);
    return out;
}
}  // namespace

// ---- collider at a point ----

TEST(Physics2DOverlapPoint, EveryShapeFollowsPositionRotationAndScale) {
    struct Case {
        const char* what;
        // A function rather than a finished collider, since the object has to be made inside the
        // world that the loop creates for its case.
        std::function<void()> build;  // makes one collider
        std::vector<Vector2> inside, outside;
    };
    // Points lie close to both sides of an edge, and some exactly on it, which counts as inside.
    // The first box, 2 by 1 at (5, 5), covers x 4.5 to 5.5 and y 4 to 6 after its quarter turn, so
    // (5, 5.9) is in and (5.9, 5) is out. The uneven circle takes the larger scale: 0.5 * 3 gives
    // a radius of 1.5, and (1.5, 0) lies on its rim.
    const std::vector<Case> cases = {
        {"box turned a quarter about z", [] { Box(Make("c", {5, 5}, {0, 0, 90}), {2, 1}); },
         {{5, 5.9f}, {5.5f, 4}}, {{5.9f, 5}, {5, 6.2f}}},
        {"box with offset, scaled twice", [] { Box(Make("c", {}, {}, {2, 2, 1}), {1, 1}, {1, 0}); },
         {{2.9f, 0.9f}, {1, -1}}, {{0.5f, 0}, {3.1f, 0}}},
        {"box mirrored by a half turn about y", [] { Box(Make("c", {}, {0, 180, 0}), {1, 1}, {1, 0}); },
         {{-1, 0}, {-1.4f, 0.4f}}, {{1, 0}}},
        {"box under a turned, scaled parent",
         [] {
             // The child's (1, 0) is doubled to (2, 0), then turned to (0, 2). The box therefore
             // covers x -1 to 1 and y 1 to 3, and (2, 0), where it would sit without the turn,
             // must miss.
             GameObject* parent = Make("parent", {}, {0, 0, 90}, {2, 2, 1});
             Box(Make("c", {1, 0}, {}, {1, 1, 1}, parent->transform()), {1, 1});
         },
         {{0.9f, 2.9f}, {-1, 1}}, {{2, 0}, {0, 0.9f}}},
        {"circle scaled unevenly stays round", [] { Circle(Make("c", {}, {}, {3, 1, 1}), 0.5f); },
         {{1.4f, 0}, {0, 1.4f}, {1.5f, 0}}, {{1.1f, 1.1f}, {0, 1.6f}}},
        {"circle offset turned with its object", [] { Circle(Make("c", {}, {0, 0, 90}), 0.5f, {1, 0}); },
         {{0, 1.4f}, {0.4f, 1}}, {{1, 0}}},
        {"concave polygon scaled",
         [] { Polygon(Make("c", {}, {}, {2, 2, 1}), {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}); },
         {{1, 3}, {3, 1}, {0, 0}}, {{3, 3}, {4.1f, 1}}},
        {"triangle turned a half turn", [] { Polygon(Make("c", {}, {0, 0, 180}), {{0, 0}, {1, 0}, {0, 1}}); },
         {{-0.2f, -0.2f}}, {{0.2f, 0.2f}, {-0.6f, -0.6f}}},
        {"box squashed to nothing", [] { Box(Make("c", {}, {}, {0, 1, 1}), {1, 1}); }, {}, {{0, 0}}},
        {"polygon of two points", [] { Polygon(Make("c", {}), {{0, 0}, {1, 1}}); }, {}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps the colliders of earlier cases from answering the
        // query.
        TestWorld t;
        c.build();
        for (Vector2 p : c.inside) EXPECT_TRUE(Physics2D::OverlapPoint(p)) << p.x << "," << p.y;
        for (Vector2 p : c.outside) EXPECT_FALSE(Physics2D::OverlapPoint(p)) << p.x << "," << p.y;
    }
}

TEST(Physics2DOverlapPoint, TopMostBySortingLayerOrderThenNearerZThenHierarchy) {
    TestWorld t;
    // All boxes share the same x and y, so any difference in the result comes from layer, order, z
    // or creation order.
    auto add = [](const char* name, int layer, int order, float z) {
        GameObject* go = Make(name, {0, 0, z});
        Box(go, {1, 1});
        auto* r = go->AddComponent<FakeRenderer>();
        r->layer = layer;
        r->order = order;
    };
    // An order of 50 does not lift this above layer 1: order is compared only within a layer.
    add("low layer, high order", 0, 50, 0);
    // This and the next one tie on layer, order and z. The later sibling wins, as it is drawn over
    // the earlier one.
    add("earlier sibling", 1, 3, 0);
    add("later sibling", 1, 3, 0);
    add("nearer", 1, 3, -1);
    // Farthest away and with order 0, yet first, because the layer outweighs both.
    add("top layer", 2, 0, 5);
    // Last in the hierarchy, but a collider with nothing drawn sorts below those with a renderer.
    Box(Make("no renderer", {}), {1, 1});
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.2f})),
              (std::vector<std::string>{"top layer", "nearer", "later sibling", "earlier sibling",
                                        "low layer, high order", "no renderer"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name, "top layer");
}

// A collider whose drawing sits on its parts (a jar: back and front sprites on children) is as
// high as its top-most part, so a floor drawn below it, nearer the camera, does not take its taps.
TEST(Physics2DOverlapPoint, AColliderWithoutItsOwnRendererSortsAsItsTopMostPart) {
    TestWorld t;
    GameObject* floor = Make("floor", {0, 0, -5});
    Box(floor, {4, 4});
    floor->AddComponent<FakeRenderer>()->order = 10;
    // At z 90 the jar is far behind the floor at z -5, so it can win only through the draw order
    // of its parts, both above the floor's 10.
    GameObject* jar = Make("jar", {0, 0, 90});
    Box(jar, {1, 1});
    for (int order : {50, 150}) {
        GameObject* part = Make("part", {}, {}, {1, 1, 1}, jar->transform());
        part->AddComponent<FakeRenderer>()->order = order;
    }
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name, "jar");
    // Hidden parts draw nothing: then the jar sorts as nothing, below the floor.
    for (auto& child : jar->children()) child->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name, "floor");
}

TEST(Physics2DOverlapPoint, InactiveDisabledAndDestroyedCollidersAreNotFound) {
    TestWorld t;
    // All three sit on the same spot, so a null result proves that none of them is found.
    BoxCollider2D* hidden = Box(Make("hidden", {}), {1, 1});
    BoxCollider2D* disabled = Box(Make("disabled", {}), {1, 1});
    BoxCollider2D* doomed = Box(Make("doomed", {}), {1, 1});
    hidden->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    Destroy(doomed->gameObject());  // pending until frame end, already out of queries
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Reactivation makes the collider visible to queries at once, with no Step between.
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), hidden);
}

// ---- ray casts ----

TEST(Physics2DRaycast, ZeroLengthRaysTestThePointAlone) {
    TestWorld t;
    Box(Make("floor", {0, 0, 1}), {10, 2});
    BoxCollider2D* tv = Box(Make("tv", {}), {1, 1});
    tv->isTrigger = true;  // triggers are hit too
    // Both colliders are hit at distance 0, so the draw order has to decide. The floor has no
    // renderer and loses.
    tv->gameObject()->AddComponent<FakeRenderer>()->order = 5;
    // A ray has no length either through a zero direction or through a distance of 0, and both
    // forms must behave alike.
    for (auto hit : {Physics2D::Raycast({0.2f, 0}, {0, 0}), Physics2D::Raycast({0.2f, 0}, {1, 0}, 0)}) {
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider, tv);
        EXPECT_EQ(hit.distance, 0);
        EXPECT_EQ(hit.point, (Vector2{0.2f, 0}));
    }
    // x = 3 is outside the tv, which ends at 0.5, but still on the floor, which reaches to 5.
    EXPECT_EQ(Physics2D::Raycast({3, 0}, {0, 0}).gameObject()->name, "floor");
    EXPECT_FALSE(Physics2D::Raycast({3, 5}, {0, 0}));
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 0}).size(), 2u);
}

TEST(Physics2DRaycast, FiniteRaysHitTheNearestSurfaceWithinReach) {
    TestWorld t;
    Box(Make("near box", {5, 0}), {2, 2});
    Circle(Make("far circle", {10, 0}), 1);
    // The half turn puts the corners at (0, 5), (-1, 5) and (0, 4). Its lowest point stays above
    // the rays along y = 0, so those miss it.
    Polygon(Make("triangle", {0, 5}, {0, 0, 180}), {{0, 0}, {1, 0}, {0, 1}});  // points down
    GameObject* top = Make("farther but on top", {20, 0});
    Box(top, {2, 2});
    // The highest layer in the scene, to show that a ray with length goes by distance and not by
    // draw order.
    top->AddComponent<FakeRenderer>()->layer = 9;

    // The distance is in world units whatever the length of the direction: the near face is at 5 -
    // 1 = 4, and the result is 4, not 2.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name, "near box");
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);

    // The same face at 4 is just out of reach of 3.9.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.9f));  // stops short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));       // points away from everything
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 100));

    // Results come nearest first: the box at 4, the circle at 10 - 1 = 9, the last box at 20 - 1 =
    // 19.
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].gameObject()->name, "far circle");
    EXPECT_NEAR(all[1].distance, 9, 1e-4f);
    EXPECT_EQ(all[2].gameObject()->name, "farther but on top");

    RaycastHit2D up = Physics2D::Raycast({-0.5f, 0}, {0, 1}, 10);
    ASSERT_TRUE(up);
    EXPECT_EQ(up.gameObject()->name, "triangle");
    EXPECT_NEAR(up.point.y, 4.5f, 1e-4f);  // the slanted side at x = -0.5

    // A ray that starts inside a collider reports it at distance 0 instead of looking for the far
    // wall.
    RaycastHit2D inside = Physics2D::Raycast({5, 0.5f}, {1, 0}, 10);
    EXPECT_EQ(inside.gameObject()->name, "near box");
    EXPECT_EQ(inside.distance, 0);
}

// ---- trigger contacts ----

class Physics2DTriggers : public ::testing::Test {
protected:
    // The cat is solid and the zone is a trigger, which is enough for notices to flow. The cat is
    // made first, and the expected journals depend on that order. They start apart, the cat's edge
    // at -4.5 and the zone's at -1, so the settling Step writes nothing.
    void SetUp() override {
        cat = Make("cat", {-5, 0});
        catCollider = Circle(cat, 0.5f);
        cat->AddComponent<TriggerLog>(&journal);
        zone = Make("zone", {});
        zoneCollider = Box(zone, {2, 2});
        zoneCollider->isTrigger = true;
        zone->AddComponent<TriggerLog>(&journal);
        t.Step();
    }
    // Moves the cat and runs one frame, so the journal already holds the resulting notices on
    // return.
    void MoveCat(float x) {
        cat->transform()->localPosition.x = x;
        t.Step();
    }

    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    TestWorld t;
    GameObject *cat = nullptr, *zone = nullptr;
    CircleCollider2D* catCollider = nullptr;
    BoxCollider2D* zoneCollider = nullptr;
};

TEST_F(Physics2DTriggers, EnterAndExitAsTheyStartAndStopOverlapping) {
    EXPECT_TRUE(journal.empty());
    // The cat's right edge is at -1.2 + 0.5 = -0.7, past the zone's left edge at -1, though its
    // centre is still outside.
    MoveCat(-1.2f);  // the circle's edge crosses the box's
    // Each side hears of the other; the collider enabled first hears first.
    EXPECT_EQ(journal, (std::vector<std::string>{"cat:enter:zone", "zone:enter:cat"}));
    MoveCat(0);
    MoveCat(0.5f);
    EXPECT_EQ(journal.size(), 2u);  // staying inside says nothing more
    MoveCat(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"cat:enter:zone", "zone:enter:cat", "cat:exit:zone",
                                                 "zone:exit:cat"}));
}

TEST_F(Physics2DTriggers, TwoSolidCollidersReportNothing) {
    zoneCollider->isTrigger = false;
    // A full overlap, so silence can only be due to neither side being a trigger.
    MoveCat(0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Physics2DTriggers, DisablingEitherSideEndsTheContactAtOnce) {
    MoveCat(0);
    // Drops the two enter notices, so what follows counts from zero.
    journal.clear();
    zoneCollider->SetEnabled(false);  // the zone's object stays active, so it hears too
    EXPECT_EQ(journal, (std::vector<std::string>{"cat:exit:zone", "zone:exit:cat"}));
    zoneCollider->SetEnabled(true);
    // Leaving was reported inside SetEnabled, but entering again waits for the next frame: two
    // exits and two enters make 4.
    t.Step();
    EXPECT_EQ(journal.size(), 4u);  // entered again
    journal.clear();
    cat->SetActive(false);  // a deactivated object hears nothing itself
    EXPECT_EQ(journal, (std::vector<std::string>{"zone:exit:cat"}));
}

TEST_F(Physics2DTriggers, DestroyingOneSideSendsExitToTheOther) {
    MoveCat(0);
    journal.clear();
    Destroy(zone);
    EXPECT_TRUE(journal.empty());  // destruction happens at the end of the frame
    // Only the cat is told. The zone's own log goes down with its object and writes nothing.
    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"cat:exit:zone"}));
    // Still within the area the zone used to cover. A contact left behind would produce another
    // entry here.
    MoveCat(0.1f);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Physics2DTriggers, LeavingOneTriggerForTheNextReadsExitThenEnter) {
    // This object has no TriggerLog, so the move below yields three entries rather than four.
    GameObject* next = Make("next", {4, 0});
    BoxCollider2D* nextCollider = Box(next, {2, 2});
    nextCollider->isTrigger = true;
    MoveCat(0);
    journal.clear();
    // One frame carries the cat from the zone, which ends at 1, into the next trigger, which
    // starts at 3. Exits are sent before enters, so a handler that tracks the current trigger is
    // not left with the old one.
    MoveCat(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"cat:exit:zone", "zone:exit:cat", "cat:enter:next"}));
}

TEST_F(Physics2DTriggers, AHandlerThatSwitchesTheTriggerOffGetsEnterThenExit) {
    // A one-shot trigger: the cat turns off the trigger it just touched.
    cat->GetComponent<TriggerLog>()->onEnter = [](Collider2D* other) { other->SetEnabled(false); };
    // Silences the zone's side, so the journal shows just what the cat hears.
    zone->GetComponent<TriggerLog>()->SetEnabled(false);
    MoveCat(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"cat:enter:zone", "cat:exit:zone"}));
    // The cat is still inside the box, but the trigger is off, so no new enter may follow.
    MoveCat(0.2f);
    EXPECT_EQ(journal.size(), 2u);
    // The contact ended in the middle of its own enter notice. A count of 0 shows that no
    // half-finished entry remains.
    EXPECT_EQ(World::Current().GetSubsystem<Physics2DWorld>().contactCount(), 0);
}

TEST_F(Physics2DTriggers, FrozenGameTimeHoldsContactsBack) {
    Time::SetTimeScale(0);
    // The frame runs and the cat does move, but contacts are not evaluated at a time scale of 0.
    MoveCat(0);
    EXPECT_TRUE(journal.empty());
    Time::SetTimeScale(1);
    // The overlap still exists when time resumes, so the first running frame reports it, once to
    // each side.
    t.Step();
    EXPECT_EQ(journal.size(), 2u);
}

// ---- content ----

TEST(Physics2DContent, CollidersAreBuiltFromPrefabFields) {
    TestWorld t;
    // Covers the three collider types with their own fields, plus the shared enabled flag. Tv,
    // Ball and Rug lie apart, so a point can match just one of them.
    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Room",
        "children": [
            {"name": "Tv", "position": [3, 0], "components": [
                {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 1], "isTrigger": true}]},
            {"name": "Ball", "position": [-3, 0], "components": [
                {"type": "CircleCollider2D", "radius": 0.25}]},
            {"name": "Rug", "position": [0, -3], "components": [
                {"type": "PolygonCollider2D", "points": [[-1, 0], [1, 0], [0, 1]]}]},
            {"name": "Off", "components": [{"type": "BoxCollider2D", "enabled": false}]}
        ]})");
    GameObject* room = InstantiateNode(node, "test room");
    ASSERT_NE(room, nullptr);
    auto* tv = room->transform()->Find("Tv")->gameObject()->GetComponent<BoxCollider2D>();
    ASSERT_NE(tv, nullptr);
    EXPECT_TRUE(tv->isTrigger);
    // The position (3, 0) plus the offset (0, 1) centres the box at (3, 1), covering x 2 to 4 and
    // y 0.5 to 1.5. The point is near the upper right corner, so a lost size or offset would miss.
    EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 1.4f}), tv);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0.2f})->gameObject()->name, "Ball");
    // The rug's corners land at (-1, -3), (1, -3) and (0, -2), with this point halfway up the
    // middle.
    EXPECT_EQ(Physics2D::OverlapPoint({0, -2.5f})->gameObject()->name, "Rug");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);  // "Off" is disabled

    LogCapture log;
    nlohmann::json bad = nlohmann::json::parse(
        R"({"name": "Bad", "components": [{"type": "CircleCollider2D", "radius": "big"}]})");
    // One field of the wrong type fails the whole object: the result is null, not an object with a
    // default radius. The log has to name both the source label and the field, so that the faulty
    // content can be found.
    EXPECT_EQ(InstantiateNode(bad, "bad prefab"), nullptr);
    EXPECT_TRUE(log.Contains("bad prefab")) << (log.lines.empty() ? "" : log.lines[0].text);
    EXPECT_TRUE(log.Contains("radius"));
}
