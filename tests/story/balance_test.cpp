// The balance puzzle's rules on a small scale of two plates: where a dropped piece settles, the
// strict edges of a plate, the tie between the plates, and when the balance levels.
#include "story/balance_puzzle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/collider2d.h"
#include "platform/event_system.h"
#include "story/drag_object.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Builds a two-plate puzzle without a scene. The tests add pieces with Piece(), call balance::Drop
// and let Settle() run the fall out before reading the height.
struct Scale : ::testing::Test {
    TestWorld world;
    std::vector<engine::Ref<DragObject>> pieces;
    balance::Puzzle puzzle;

    // Plates at (-1, 0.5) and (1, -0.5), each 2 units to either side.
    void SetUp() override {
        // The puzzle points at the fixture's list, so pieces added later by Piece() take part in
        // the next Drop.
        puzzle.pieces = &pieces;
        puzzle.plateOrange = Point("PlateOrange", {-1, 0.5f, 0});
        puzzle.plateBall = Point("PlateBall", {1, -0.5f, 0});
        // Counts to each side of the plate's centre: orange spans x from -3 to 1 and the ball
        // plate from -1 to 3. They overlap between -1 and 1, which the tie case needs.
        puzzle.plateWidth = 2;
    }
    static engine::Transform* Point(const char* name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->transform();
    }
    DragObject* Piece(Vector3 at, float height = 0.25f, float bottomY = -4) {
        GameObject* o = GameObject::Create("Piece" + std::to_string(pieces.size()));
        o->transform()->SetPosition(at);
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
        auto* piece = o->AddComponent<DragObject>();
        piece->height = height;
        piece->bottomY = bottomY;
        pieces.push_back(piece);
        return piece;
    }
    // A fall takes 0.01 seconds a unit, so 0.2 seconds is enough for 20 units, more than the drops
    // here need.
    float Settle(DragObject* piece) {
        world.StepSeconds(0.2);
        return piece->transform()->position().y;
    }
};

TEST_F(Scale, ADroppedPieceLandsOnTheNearerPlateOnlyWhenStrictlyOverIt) {
    // A piece comes to rest at 1.25 on the orange plate, at 0.25 on the ball plate and at -3.75 on
    // its floor. In the tie case (0.5, 1) is 1.5 and 0.5 away from each plate along the two axes,
    // only swapped, so the distances are equal. The edge cases sit at 3 = 1 + 2 and -3 = -1 - 2,
    // where being over a plate ends.
    struct Case {
        const char* what;
        Vector3 at;
        float landsAt;  // the piece's height is 0.25, its floor -4
    } cases[] = {
        {"over the orange plate", {-1.5f, 2, 0}, 0.5f + 0.25f + 0.5f},
        {"over the ball plate", {1.5f, 1, 0}, -0.5f + 0.25f + 0.5f},
        {"just inside the ball plate's edge", {2.99f, 0, 0}, -0.5f + 0.25f + 0.5f},
        {"exactly at the ball plate's edge", {3, 0, 0}, -4 + 0.25f},
        {"exactly at the orange plate's left edge", {-3, 1, 0}, -4 + 0.25f},
        {"exactly at the ball plate's height", {1, -0.5f, 0}, -4 + 0.25f},
        {"below the orange plate", {-1, 0.4f, 0}, -4 + 0.25f},
        // Equally far from both plates and over both: the orange plate takes it.
        {"equally far from both", {0.5f, 1, 0}, 0.5f + 0.25f + 0.5f},
    };
    for (const Case& c : cases) {
        // Takes the previous case's piece out of the puzzle, so each case is judged with a single
        // piece.
        pieces.clear();
        DragObject* piece = Piece(c.at);
        balance::Drop(puzzle, piece);
        EXPECT_NEAR(Settle(piece), c.landsAt, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(piece->transform()->position().x, c.at.x) << c.what;
    }
}

TEST_F(Scale, TheBalanceLevelsWhenNoOtherPieceIsHigherThanTheBallPlate) {
    // At x of 5 and -5 both pieces are clear of the plates, so the drop goes to the floor and the
    // result depends on the other piece's height.
    DragObject* dropped = Piece({5, 3, 0});
    DragObject* other = Piece({-5, -0.5f, 0});  // exactly at the ball plate's height
    EXPECT_TRUE(balance::Drop(puzzle, dropped)) << "the dropped piece itself is not counted";

    other->transform()->SetPosition({-5, -0.49f, 0});
    // Lifted back to the same start, since the first Drop sent it down.
    dropped->transform()->SetPosition({5, 3, 0});
    EXPECT_FALSE(balance::Drop(puzzle, dropped));

    // A drop onto a plate never levels it, even with every other piece low.
    other->transform()->SetPosition({-5, -3, 0});
    dropped->transform()->SetPosition({1, 1, 0});
    EXPECT_FALSE(balance::Drop(puzzle, dropped));
}

TEST_F(Scale, AFallingPieceCountsAtItsHeightOfTheMoment) {
    DragObject* falling = Piece({-5, 5, 0});
    balance::Drop(puzzle, falling);  // 9 units down to its floor: 0.09 s
    world.Step(1);
    ASSERT_TRUE(falling->IsFalling());
    // Guards the next check: had the piece already sunk to the ball plate's height of -0.5, it
    // would no longer keep the balance from levelling.
    ASSERT_GT(falling->transform()->position().y, -0.5f);
    DragObject* dropped = Piece({5, 3, 0});
    EXPECT_FALSE(balance::Drop(puzzle, dropped));
    // By now the first piece rests at -3.75, below the ball plate, so the same drop that failed
    // above levels the balance.
    world.StepSeconds(0.2);
    EXPECT_FALSE(falling->IsFalling());
    dropped->transform()->SetPosition({5, 3, 0});
    EXPECT_TRUE(balance::Drop(puzzle, dropped));
}

TEST_F(Scale, WithoutAPlateThePieceStaysWhereItWasLetGo) {
    puzzle.plateBall = {};
    // This spot is over the orange plate, where the piece would come to rest at 1.25 with both
    // plates present. With one missing, Drop returns false and starts no fall, so y is still 2
    // afterwards.
    DragObject* piece = Piece({0, 2, 0});
    EXPECT_FALSE(balance::Drop(puzzle, piece));
    EXPECT_FLOAT_EQ(Settle(piece), 2);
}

TEST_F(Scale, LevellingStopsTheFingerAndStartsTheAnimators) {
    DragObject* a = Piece({0, 0, 0});
    DragObject* b = Piece({1, 0, 0});
    auto* anim = GameObject::Create("Beam")->AddComponent<engine::Animator>();
    // Switched off first, so that finding it enabled at the end is the work of Level.
    anim->SetEnabled(false);
    balance::Level(pieces, {anim});
    EXPECT_FALSE(a->DragActive());
    EXPECT_FALSE(b->DragActive());
    EXPECT_TRUE(anim->enabled());
}

TEST(DragObjectFinger, CarriesThePieceAtItsOffsetAndReportsTheDrop) {
    TestWorld world;
    GameObject* o = GameObject::Create("Piece");
    o->transform()->SetPosition({1, 1, 0});
    auto* piece = o->AddComponent<DragObject>();
    std::vector<std::string> heard;
    piece->SetDragCallback([&](DragObject*) { heard.push_back("start"); },
                           [&](DragObject* p) {
                               heard.push_back("drop");
                               // The drag is already over when the drop is reported, so the
                               // callback sees a piece that has been let go.
                               EXPECT_FALSE(p->isDragging);
                           });
    engine::PointerEventData e;
    // The finger takes hold at (1.5, 0.5) of a piece at (1, 1), an offset of (-0.5, 0.5). Moved to
    // (3.5, 2.5) it therefore carries the piece to (3, 3); the finger's z of 4 is not taken over.
    e.worldPosition = {1.5f, 0.5f, 0};
    piece->OnBeginDrag(e);
    EXPECT_TRUE(piece->isDragging);
    e.worldPosition = {3.5f, 2.5f, 4};
    piece->OnDrag(e);
    Vector3 at = o->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, 0);
    piece->OnEndDrag(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "drop"}));
    // No drag without a begin: a stray drag event moves nothing.
    piece->OnDrag(e);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 3);
}

TEST(DragObjectFall, TakesAHundredthOfASecondPerUnitAndKeepsItsX) {
    TestWorld world;
    GameObject* o = GameObject::Create("Piece");
    o->transform()->SetPosition({2, 3, 0});
    auto* piece = o->AddComponent<DragObject>();
    // The middle argument is the height to reach. The first 99 must not move the piece sideways: x
    // is still 2 at the end.
    piece->MoveToBottom(99, -3, 99);  // 6 units: 0.06 s
    // Two steps must fall short of the 0.06 seconds and five must cover them, which holds for a
    // step between 0.012 and 0.03 seconds. Another step length in TestWorld would need other
    // counts here.
    world.Step(2);
    EXPECT_TRUE(piece->IsFalling());
    EXPECT_GT(o->transform()->position().y, -3);
    world.Step(3);
    EXPECT_FALSE(piece->IsFalling());
    EXPECT_FLOAT_EQ(o->transform()->position().y, -3);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 2);
}

}  // namespace
