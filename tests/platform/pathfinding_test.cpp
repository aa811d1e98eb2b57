#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/pathfinding.h"
#include "platform/pathfinding_ai.h"
#include "platform/prefab.h"
#include "platform/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
// A  B  C  F       Links (max 2.3): A-B, B-C, B-D, D-E, C-E, C-F, E-F; G stands alone.
//    D  E          Shortest A -> F: A B C F (6.24); without C: A B D E F (8.24).
struct PathFixture : ::testing::Test {
    TestWorld tw;
    GameObject* nodes = GameObject::Create("LivingNodes");
    AstarPath* finder = nullptr;

    void SetUp() override {
        const std::pair<const char*, Vector2> points[] = {
            {"A", {0, 0}},  {"B", {2, 0}},  {"C", {4, 0}}, {"D", {2, -2}},
            {"E", {4, -2}}, {"F", {6, -1}}, {"G", {20, 0}}};
        for (auto& [name, at] : points)
            GameObject::Create(name, nodes->transform())->transform()->localPosition = at;
        nodes->transform()->localPosition = {1, 1, 0};  // node positions are world positions
        auto* go = GameObject::Create("AstarPath");
        finder = go->AddComponent<AstarPath>();
        finder->root = nodes->transform();
        finder->maxDistance = 2.3f;
        tw.Step(1);  // Start scans
    }

    Transform* Node(const char* name) { return nodes->transform()->Find(name); }
    int Index(const char* name) { return finder->graph().NodeOf(Node(name)); }
    std::string Route(const std::vector<int>& route) {
        std::string out;
        for (int i : route) out += finder->graph().nodes()[size_t(i)].name;
        return out;
    }
    std::string Route(const char* from, const char* to) {
        return Route(finder->graph().FindPath(Index(from), Index(to)));
    }
    AIPath* Walker(Vector3 at, float speed) {
        auto* go = GameObject::Create("Cat_0");
        go->transform()->localPosition = at;
        auto* ai = go->AddComponent<AIPath>();
        ai->maxSpeed = speed;
        ai->endReachedDistance = 0.01f;
        return ai;
    }
};

Vector2 WorldAt(Transform* t) {
    return t->position();
}
}  // namespace

TEST_F(PathFixture, ShortestRouteThroughTheGraph) {
    ASSERT_EQ(finder->graph().nodes().size(), 7u);
    EXPECT_EQ(AstarPath::active(), finder);
    EXPECT_EQ(Route("A", "F"), "ABCF");
    EXPECT_EQ(Route("F", "A"), "FCBA");
    EXPECT_EQ(Route("D", "F"), "DEF");
    EXPECT_EQ(Route("A", "A"), "A");

    // Between points: from the start to its nearest node, along the graph, to the end.
    GraphPath path = finder->graph().FindPath(Vector2{0.8f, 1.2f}, Vector2{7.2f, 0.1f});
    ASSERT_TRUE(path.found);
    EXPECT_EQ(Route(path.nodes), "ABCF");
    ASSERT_EQ(path.points.size(), 6u);
    EXPECT_EQ(path.points.front(), (Vector2{0.8f, 1.2f}));
    EXPECT_EQ(path.points[1], WorldAt(Node("A")));
    EXPECT_EQ(path.points.back(), (Vector2{7.2f, 0.1f}));
    float length = 0;
    for (size_t i = 1; i < path.points.size(); ++i)
        length += Vector2::Distance(path.points[i - 1], path.points[i]);
    EXPECT_NEAR(path.length, length, 1e-5f);

    // Both points nearest one node: straight across, not out to the node and back.
    GraphPath near = finder->graph().FindPath(Vector2{2.8f, 1.5f}, Vector2{3.3f, 0.6f});
    ASSERT_TRUE(near.found);
    EXPECT_EQ(near.points.size(), 2u);
    // Already on the way from A to B, and ending short of F on the way from C: A and F are cut.
    GraphPath cut = finder->graph().FindPath(Vector2{1.5f, 1}, Vector2{6.5f, 0.4f});
    EXPECT_EQ(Route(cut.nodes), "BC");
    EXPECT_EQ(cut.points.size(), 4u);
    EXPECT_EQ(finder->graph().NearestNode({19, 3}), Index("G"));

    // Fewer hops is not shorter: S Q1 Q2 T runs straight (6), S U T bends over (6.7).
    GameObject* other = GameObject::Create("Other");
    const std::pair<const char*, Vector2> points[] = {
        {"S", {0, 0}}, {"Q1", {2, 0}}, {"Q2", {4, 0}}, {"T", {6, 0}}, {"U", {3, 1.5f}}};
    for (auto& [name, at] : points)
        GameObject::Create(name, other->transform())->transform()->localPosition = at;
    PointGraph graph;
    graph.Scan(other->transform(), 3.5f);
    std::string route;
    for (int i : graph.FindPath(0, 3)) route += graph.nodes()[size_t(i)].name;
    EXPECT_EQ(route, "SQ1Q2T");
}

TEST_F(PathFixture, UnreachableTargetsFindNoRouteAndTheWalkerStays) {
    EXPECT_TRUE(finder->graph().FindPath(Index("A"), Index("G")).empty());
    EXPECT_FALSE(finder->graph().FindPath(WorldAt(Node("A")), Vector2{21, 1}).found);

    AIPath* ai = Walker({1, 1, 0}, 4);
    LogCapture log;
    ai->destination = {21, 1, 0};
    tw.StepSeconds(2);
    EXPECT_TRUE(ai->pathFailed());
    EXPECT_FALSE(ai->hasPath());
    EXPECT_FALSE(ai->reachedEndOfPath());
    EXPECT_EQ(ai->transform()->position(), (Vector3{1, 1, 0}));
    EXPECT_EQ(log.lines.size(), 1u);  // told once, not every frame
    EXPECT_TRUE(log.Contains("AIPath on 'Cat_0': no path from (1.00, 1.00) to (21.00, 1.00)"));

    // A reachable destination is planned again at once.
    ai->destination = Node("F")->position();
    tw.Step(1);
    EXPECT_FALSE(ai->pathFailed());
    EXPECT_TRUE(ai->hasPath());

    // An empty graph is open floor.
    finder->root = nullptr;
    finder->Scan();
    EXPECT_TRUE(finder->graph().empty());
    ai->destination = {21, 1, 0};
    tw.Step(1);
    EXPECT_EQ(ai->path().size(), 2u);
}

TEST_F(PathFixture, RescanPicksUpMovedAndHiddenNodes) {
    Node("F")->localPosition = {2, 2};   // now 2 above B
    EXPECT_EQ(Route("A", "F"), "ABCF");  // the graph keeps its last scan
    finder->Scan();
    EXPECT_EQ(finder->graph().nodes()[size_t(Index("F"))].position, (Vector2{3, 3}));
    EXPECT_EQ(Route("A", "F"), "ABF");

    // A walker re-plans by itself when the graph is scanned again.
    Node("F")->localPosition = {6, -1};
    finder->Scan();
    AIPath* ai = Walker(Node("A")->position(), 1);
    ai->destination = Node("F")->position();
    tw.Step(1);
    EXPECT_EQ(ai->path().size(), 4u);  // A B C F
    Node("C")->gameObject()->SetActive(false);
    finder->Scan();
    EXPECT_EQ(Route("A", "F"), "ABDEF");
    tw.Step(1);
    ASSERT_EQ(ai->path().size(), 5u);  // from where it stands (just past A), then B D E F
    EXPECT_EQ(ai->path()[1], WorldAt(Node("B")));
    EXPECT_EQ(ai->path()[2], WorldAt(Node("D")));
}

TEST_F(PathFixture, WalkerArrivesAfterDistanceOverSpeedSeconds) {
    struct Case {
        const char* what;
        bool graph;
        Vector3 from, to;
        float speed, timeScale;
        double length;  // of the route
    } cases[] = {
        {"open floor", false, {0, 0, 5}, {3, 4, 0}, 2, 1, 5},
        {"through the graph", true, {1, 1, 5}, {7, 0, 0}, 3, 1, 2 + 2 + std::sqrt(5.0)},
        {"half game speed", false, {0, 0, 5}, {3, 4, 0}, 2, 0.5f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finder->gameObject()->SetActive(c.graph);
        Time::SetTimeScale(c.timeScale);
        AIPath* ai = Walker(c.from, c.speed);
        ai->destination = c.to;
        double unitsPerFrame = c.speed * c.timeScale / 60.0;
        int frames = int(std::floor(c.length / unitsPerFrame)) - 1;
        tw.Step(frames);
        EXPECT_FALSE(ai->reachedEndOfPath());
        EXPECT_NEAR(ai->remainingDistance(), c.length - frames * unitsPerFrame, 1e-3);
        tw.Step(2);
        EXPECT_TRUE(ai->reachedEndOfPath());
        Vector3 at = ai->transform()->position();
        EXPECT_NEAR(at.x, c.to.x, 1e-4f);
        EXPECT_NEAR(at.y, c.to.y, 1e-4f);
        EXPECT_EQ(at.z, 5);  // walks in the x-y plane only
        Time::SetTimeScale(1);
        Destroy(ai->gameObject());
    }
}

TEST_F(PathFixture, SwitchesStopSearchingAndMoving) {
    AIPath* ai = Walker({1, 1, 0}, 2);
    ai->canMove = false;
    ai->destination = {5, 1, 0};
    tw.StepSeconds(1);
    EXPECT_TRUE(ai->hasPath());
    EXPECT_EQ(ai->transform()->position(), (Vector3{1, 1, 0}));
    EXPECT_FALSE(ai->reachedEndOfPath());

    ai->canMove = true;
    ai->canSearch = false;
    ai->destination = {5, -1.5f, 0};  // not planned: the walker keeps its route, not arrived
    tw.StepSeconds(3);
    EXPECT_EQ(ai->transform()->position(), (Vector3{5, 1, 0}));
    EXPECT_FALSE(ai->reachedEndOfPath());
    ai->canSearch = true;
    tw.StepSeconds(3);
    EXPECT_TRUE(ai->reachedEndOfPath());

    // The destination where it stands is reached without a step.
    ai->destination = ai->transform()->position();
    tw.Step(1);
    EXPECT_TRUE(ai->reachedEndOfPath());

    // Teleport drops the route and plans from the new spot.
    ai->destination = Node("F")->position();
    tw.Step(10);
    ai->Teleport({6.5f, 0.5f, 0});
    EXPECT_FALSE(ai->hasPath());
    EXPECT_EQ(ai->transform()->position(), (Vector3{6.5f, 0.5f, 0}));
    tw.StepSeconds(1);
    EXPECT_TRUE(ai->reachedEndOfPath());
}

TEST_F(PathFixture, DestinationSetterFollowsAMovingTarget) {
    finder->gameObject()->SetActive(false);  // open floor: the chase is easy to reckon
    GameObject* mouse = GameObject::Create("Mouse");
    mouse->transform()->localPosition = {4, 0, 0};
    AIPath* ai = Walker({0, 0, 0}, 3);
    auto* setter = ai->gameObject()->AddComponent<AIDestinationSetter>();
    setter->target = mouse->transform();

    // The mouse runs right at 1 unit/s; the cat gains 2 units/s on it.
    for (int frame = 0; frame < 180; ++frame) {
        mouse->transform()->localPosition.x += 1.0f / 60;
        tw.Step(1);
    }
    Vector2 gap = Vector2(mouse->transform()->position()) - Vector2(ai->transform()->position());
    EXPECT_LT(gap.Length(), 0.05f);
    EXPECT_GT(ai->transform()->position().x, 6.0f);

    // Once the mouse sits still the cat gets there.
    tw.StepSeconds(0.5);
    EXPECT_TRUE(ai->reachedEndOfPath());
    EXPECT_NEAR(ai->transform()->position().x, mouse->transform()->position().x, 1e-4f);

    // A disabled setter no longer steers; a new target does.
    setter->SetEnabled(false);
    mouse->transform()->localPosition = {0, 3, 0};
    tw.StepSeconds(1);
    EXPECT_TRUE(ai->reachedEndOfPath());
    EXPECT_GT(ai->transform()->position().x, 6.0f);
    setter->SetEnabled(true);
    tw.Step(1);
    EXPECT_FALSE(ai->reachedEndOfPath());
    tw.StepSeconds(4);
    EXPECT_TRUE(ai->reachedEndOfPath());
    EXPECT_NEAR(ai->transform()->position().y, 3, 1e-4f);
}

TEST(PathfindingPrefabTest, ARoomWithNodesAPathFinderAndAWalker) {
    TestWorld tw;
    nlohmann::json node = {
        {"name", "Room"},
        {"children",
         {{{"name", "Nodes"},
           {"children",
            {{{"name", "Point1"}, {"position", {0, 0}}},
             {{"name", "Point2"}, {"position", {2, 0}}},
             {{"name", "Point3"}, {"position", {2, 2}}}}}},
          {{"name", "Pathfinder"},
           {"components",
            {{{"type", "AstarPath"}, {"root", {{"ref", "Nodes"}}}, {"maxDistance", 2.5}}}}},
          {{"name", "Cat"},
           {"components",
            {{{"type", "AIPath"}, {"maxSpeed", 4}, {"endReachedDistance", 0.02}},
             {{"type", "AIDestinationSetter"}, {"target", {{"ref", "Nodes/Point3"}}}}}}}}}};
    GameObject* room = InstantiateNode(node, "test room");
    ASSERT_NE(room, nullptr);
    auto* ai = room->transform()->Find("Cat")->gameObject()->GetComponent<AIPath>();
    ASSERT_NE(ai, nullptr);
    tw.Step(1);
    ASSERT_NE(AstarPath::active(), nullptr);
    EXPECT_EQ(AstarPath::active()->graph().nodes().size(), 3u);
    // Point1 -> Point3 is 2.83, beyond reach: the cat goes round by Point2.
    ASSERT_EQ(ai->path().size(), 3u);
    EXPECT_EQ(ai->path()[1], (Vector2{2, 0}));
    tw.StepSeconds(1.1);
    EXPECT_TRUE(ai->reachedEndOfPath());
    EXPECT_EQ(Vector2(ai->transform()->position()), (Vector2{2, 2}));
}
