#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dot_connect/dot_connect_solver.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/prefab.h"
#include "support/test_world.h"

using app::HeadlessHost;
using engine::Vector2;
using engine::Vector3;

namespace {

// A puzzle built in code: points on a row, one unit apart; `partner[i]` is the index point i
// pairs with, or -1.
struct BuiltPuzzle {
    ConnectGameplay* puzzle = nullptr;
    std::vector<ConnectPoint*> points;
};

BuiltPuzzle Build(const std::vector<int>& partner) {
    BuiltPuzzle b;
    auto* root = engine::GameObject::Create("Puzzle");
    root->SetActive(false);  // wakes up once the list is filled in
    for (size_t i = 0; i < partner.size(); ++i) {
        auto* o = engine::GameObject::Create("P" + std::to_string(i), root->transform());
        o->transform()->localPosition = {float(i) * 2, 0, 0};
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        auto* line = o->AddComponent<engine::LineRenderer>();
        auto* anchor = engine::GameObject::Create("Anchor", o->transform());
        anchor->transform()->localPosition = {0, 0.4f, 0};
        auto* p = o->AddComponent<ConnectPoint>();
        p->lineRender = line;
        p->connectPoint = anchor;
        b.points.push_back(p);
    }
    for (size_t i = 0; i < partner.size(); ++i)
        if (partner[i] >= 0) b.points[i]->trueConnect = b.points[size_t(partner[i])];
    b.puzzle = root->AddComponent<ConnectGameplay>();
    for (auto* p : b.points) b.puzzle->connects.push_back(p);
    root->SetActive(true);
    return b;
}

// Drags point `from` and drops it at a world point, through the point's own drag handlers.
void DragTo(ConnectPoint* from, Vector3 drop) {
    engine::PointerEventData e;
    e.worldPosition = from->transform()->position();
    from->OnBeginDrag(e);
    e.worldPosition = drop;
    from->OnDrag(e);
    from->OnEndDrag(e);
}

}  // namespace

TEST(DotConnect, AnOddListGivesTheSecondGroupTheExtraPoint) {
    testing_support::TestWorld w;
    // 0 and 1 form the first group; 2, 3 and 4 the second. 2 has no partner.
    BuiltPuzzle b = Build({3, 4, -1, 0, 1});
    int wins = 0, loses = 0;
    b.puzzle->SetCallback([&] { ++wins; }, [&] { ++loses; });
    w.Step(2);
    EXPECT_EQ(b.puzzle->halfCount, 2);
    EXPECT_EQ(b.puzzle->GroupOf(1), 0);
    EXPECT_EQ(b.puzzle->GroupOf(2), 1);
    for (size_t i = 0; i < b.points.size(); ++i) EXPECT_EQ(b.points[i]->index, int(i));

    // A drag from the second group searches the first.
    DragTo(b.points[3], b.points[0]->transform()->position());
    EXPECT_EQ(b.points[3]->Linked(), b.points[0]);
    EXPECT_EQ(b.points[0]->Linked(), b.points[3]);
    EXPECT_EQ(b.points[3]->lineRender->GetPosition(1), b.points[0]->AnchorPosition());
    EXPECT_EQ(b.puzzle->connectCount, 1);
    EXPECT_EQ(wins, 0);
    // The win comes on the drop that links the last pair; the extra point never needs a partner.
    DragTo(b.points[1], b.points[4]->transform()->position());
    EXPECT_EQ(b.puzzle->connectCount, 2);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
}

TEST(DotConnect, WorksWithoutALoseCallback) {
    testing_support::TestWorld w;
    BuiltPuzzle b = Build({2, 3, 0, 1});
    int wins = 0;
    b.puzzle->SetCallback([&] { ++wins; }, nullptr);
    w.Step(2);
    DragTo(b.points[0], b.points[3]->transform()->position());  // wrong partner
    EXPECT_TRUE(b.puzzle->finished());
    DragTo(b.points[0], b.points[2]->transform()->position());
    DragTo(b.points[1], b.points[3]->transform()->position());
    EXPECT_EQ(wins, 0);  // a lost puzzle takes no more drags
}

TEST(DotConnectSolver, RefusesContentThatCannotBeWon) {
    testing_support::TestWorld w;
    struct Case {
        const char* name;
        std::vector<int> partner;
        bool solvable;
    };
    const Case cases[] = {
        {"partners across the groups", {2, 3, 0, 1}, true},
        {"a partner in its own group", {1, 0, 3, 2}, false},
        {"a partner that does not name it back", {2, 3, 1, 1}, false},
        {"a point without a partner", {-1, 3, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltPuzzle b = Build(c.partner);
        auto answer = DotConnectSolver::Solve(*b.puzzle);
        EXPECT_EQ(answer.solvable, c.solvable) << answer.problem;
        if (c.solvable) EXPECT_EQ(answer.links, (std::vector<DotConnectLink>{{0, 2}, {1, 3}}));
        engine::Destroy(b.puzzle->gameObject());
        w.Step();
    }
    // Overlapping points: a drop on the partner lands on another point searched before it.
    BuiltPuzzle b = Build({2, 3, 0, 1});
    b.points[2]->transform()->localPosition = b.points[3]->transform()->localPosition;
    auto answer = DotConnectSolver::Solve(*b.puzzle);
    EXPECT_FALSE(answer.solvable);
}

// ---- the shipped puzzles in the headless host, played through drags ----

namespace {

class DotConnectScene : public ::testing::Test {
protected:
    void Load(const std::string& prefab = "") {
        app::Options o;
        o.scene = "FixtureDotConnect";
        host = std::make_unique<HeadlessHost>(o);
        host->StepFrames(2);
        engine::GameObject* root = host->Find("DotConnect");
        ASSERT_NE(root, nullptr);
        if (!prefab.empty()) {
            engine::GameObject* parent = root->parentObject();
            engine::Destroy(root);
            root = engine::Instantiate(engine::PrefabRef{prefab}, parent->transform());
            ASSERT_NE(root, nullptr) << prefab;
        }
        puzzle = root->GetComponent<ConnectGameplay>();
        ASSERT_NE(puzzle, nullptr);
        // What the story level's mini-game host does after building the puzzle.
        puzzle->SetCallback([this] { ++wins; }, [this] { ++loses; });
        host->StepFrames(2);
    }

    ConnectPoint* Point(int index) { return puzzle->connects[size_t(index)].Get(); }
    Vector2 ScreenOf(int index) { return *HeadlessHost::ScreenPointOf(Point(index)->gameObject()); }
    Vector2 ScreenOfWorld(Vector3 world) {
        Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Empty panel between the two groups.
    Vector2 Nowhere() { return ScreenOfWorld(puzzle->transform()->position()); }
    void Drag(int from, Vector2 to) {
        ASSERT_TRUE(host->Drag(Point(from)->gameObject(), ScreenOf(from), to, 0.3));
    }
    void Drag(int from, int to) { Drag(from, ScreenOf(to)); }

    // A point of the other group that is not `from`'s partner.
    int WrongPartner(int from, const DotConnectSolver::Answer& answer) {
        for (auto& link : answer.links)
            if (link.from != from) return link.to;
        return -1;
    }

    std::unique_ptr<HeadlessHost> host;
    ConnectGameplay* puzzle = nullptr;
    int wins = 0, loses = 0;
};

}  // namespace

TEST_F(DotConnectScene, LinkingEveryPairWinsOnTheLastDrop) {
    Load();
    auto answer = DotConnectSolver::Solve(*puzzle);
    ASSERT_TRUE(answer.solvable) << answer.problem;
    ASSERT_GE(answer.links.size(), 2u);
    for (size_t i = 0; i < answer.links.size(); ++i) {
        EXPECT_EQ(wins, 0);
        Drag(answer.links[i].from, answer.links[i].to);
        EXPECT_EQ(Point(answer.links[i].from)->Linked(), Point(answer.links[i].to));
        EXPECT_EQ(puzzle->connectCount, int(i) + 1);
    }
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
    for (auto& link : answer.links)
        EXPECT_EQ(Point(link.from)->lineRender->GetPosition(1), Point(link.to)->AnchorPosition());
    host->StepSeconds(2);
    EXPECT_EQ(wins, 1);
}

TEST_F(DotConnectScene, ADropOnAWrongPartnerLosesAtOnceEvenAfterGoodLinks) {
    Load();
    auto answer = DotConnectSolver::Solve(*puzzle);
    ASSERT_TRUE(answer.solvable);
    ASSERT_GE(answer.links.size(), 3u);
    Drag(answer.links[0].from, answer.links[0].to);
    Drag(answer.links[1].from, answer.links[1].to);
    int from = answer.links[2].from, wrong = WrongPartner(from, answer);
    Vector3 drop = Point(wrong)->transform()->position();
    Drag(from, ScreenOfWorld(drop));
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(wins, 0);
    // The line stays where it was dropped and nothing is linked.
    EXPECT_LT(Vector3::Distance(Point(from)->lineRender->GetPosition(1), drop), 0.05f);
    EXPECT_EQ(Point(from)->Linked(), nullptr);
    // The host decides what follows; the puzzle itself takes no more drags.
    for (size_t i = 2; i < answer.links.size(); ++i) Drag(answer.links[i].from, answer.links[i].to);
    Drag(from, wrong);
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(wins, 0);
}

TEST_F(DotConnectScene, ADropElsewhereTakesTheLineBack) {
    Load();
    auto answer = DotConnectSolver::Solve(*puzzle);
    ASSERT_TRUE(answer.solvable);
    int from = answer.links[0].from, partner = answer.links[0].to;

    // Onto the empty panel.
    Drag(from, Nowhere());
    EXPECT_EQ(Point(from)->lineRender->GetPosition(1), Point(from)->AnchorPosition());
    EXPECT_EQ(Point(from)->Linked(), nullptr);
    // A press on nothing forgets the point that was dragged.
    EXPECT_EQ(puzzle->currentIndexSelect, from);
    ASSERT_TRUE(host->Tap(nullptr, Nowhere()));
    EXPECT_EQ(puzzle->currentIndexSelect, -1);

    // Onto a point of its own group: no hit, so no loss either.
    int sameGroup = answer.links[1].from;
    Drag(from, sameGroup);
    EXPECT_EQ(loses, 0);
    EXPECT_EQ(Point(from)->lineRender->GetPosition(1), Point(from)->AnchorPosition());

    // A link taken back elsewhere is undone and no longer counts.
    Drag(from, partner);
    EXPECT_EQ(puzzle->connectCount, 1);
    Drag(from, Nowhere());
    EXPECT_EQ(Point(from)->Linked(), nullptr);
    EXPECT_EQ(Point(from)->lineRender->GetPosition(1), Point(from)->AnchorPosition());
    EXPECT_EQ(puzzle->connectCount, 0);

    // Linking the same pair again and again counts it once: no early win.
    Drag(from, partner);
    Drag(from, partner);
    Drag(partner, from);
    EXPECT_EQ(puzzle->connectCount, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(loses, 0);
}

// Every shipped puzzle: the solver proves it, and a player's drags win it exactly once.
class ShippedDotConnect : public DotConnectScene, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedDotConnect, IsWonByDrags) {
    Load("Prefabs/MiniGames/DotConnect/Level" + std::to_string(GetParam()));
    auto answer = DotConnectSolver::Solve(*puzzle);
    ASSERT_TRUE(answer.solvable) << answer.problem;
    EXPECT_EQ(int(answer.links.size()), puzzle->halfCount);
    for (auto& link : answer.links) Drag(link.from, link.to);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
}

INSTANTIATE_TEST_SUITE_P(Chapters, ShippedDotConnect, ::testing::Values(7, 14, 19));
