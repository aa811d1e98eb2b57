#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "app/headless_host.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/dress_up/match_drag_item.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/screenshot.h"
#include "platform/sprite.h"
#include "support/dress_up_finger.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr float kSpacing = 2.1f;  // board units, as the shipped boards
// Scale of the Items object: neighbouring cells are 2.1 * 0.6 = 1.26 world units apart, and
// pointer events use world units.
constexpr float kScale = 0.6f;

// Looks a code up with at(), so a mistyped code, or the empty one read when a layout has too few
// entries, throws instead of passing as an empty cell.
MatchItemType Kind(const std::string& code) {
    static const std::map<std::string, MatchItemType> kinds = {
        {".", MatchItemType::Empty},
        {"s1", MatchItemType::Shoe1},
        {"s2", MatchItemType::Shoe2},
        {"h1", MatchItemType::Hat1},
        {"b1", MatchItemType::Bag1},
        {"d1", MatchItemType::Dress1},
        {"TL", MatchItemType::SpecialTopLeft},
        {"BL", MatchItemType::SpecialBottomLeft},
        {"TR", MatchItemType::SpecialTopRight},
        {"BR", MatchItemType::SpecialBottomRight},
    };
    return kinds.at(code);
}

// A board built in code from five rows of codes, laid out like the shipped ones.
class Board {
public:
    // Reads the codes in row order, top row first, split on any white space, so the indentation
    // inside the raw strings does not matter. The cells become children of Items in that same
    // order. The caller has to step the world before sending gestures.
    explicit Board(const std::string& rows) {
        GameObject* root = GameObject::Create("Board");
        game = root->AddComponent<Match2Gameplay>();
        auto corner = [&](const char* name) {
            auto* r = GameObject::Create(name, root->transform())->AddComponent<SpriteRenderer>();
            // Corners start at zero scale and without a sprite, so a test can tell a filled one by
            // its art and by its scale reaching 1.
            r->transform()->localScale = {0, 0, 0};
            return r;
        };
        game->topLeftPos = corner("TopLeft");
        game->topRightPos = corner("TopRight");
        game->bottomLeftPos = corner("BottomLeft");
        game->bottomRightPos = corner("BottomRight");
        game->topLeftPos->transform()->localPosition = {-1, 6, 0};
        game->bottomRightPos->transform()->localPosition = {1, 4, 0};
        GameObject* picture = GameObject::Create("Picture", root->transform());
        // Inactive until the finale, which the win test detects by this flag and by the scale
        // growing from zero to 0.6.
        picture->SetActive(false);
        picture->transform()->localScale = {0, 0, 0};
        game->correctSprite = picture;
        GameObject* items = GameObject::Create("Items", root->transform());
        items->transform()->localScale = {kScale, kScale, 1};
        game->itemsParent = items;
        // Captures this, so a Board has to stay where it was built and must not be copied or moved
        // while its game runs.
        game->winCallback = [this] { ++wins; };
        std::istringstream in(rows);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                std::string code;
                in >> code;
                GameObject* cell = GameObject::Create("Cell", items->transform());
                // Centres the grid on the Items object with row 0 on top: cell (0, 0) sits at
                // (-4.2, 4.2) before scaling and cell (2, 2) at the origin.
                cell->transform()->localPosition = {(c - 2) * kSpacing, (2 - r) * kSpacing, 0};
                auto* item = cell->AddComponent<MatchDragItem>();
                item->type = Kind(code);
                auto* sprite = cell->AddComponent<SpriteRenderer>();
                // The art depends on the row, not on the kind: rows 0 to 4 get shoe1, shoe2,
                // shoe3, shoe1, shoe2. Pieces from rows 0 and 4 therefore differ, which lets a
                // test see which piece filled which corner.
                sprite->sprite = "Textures/MiniGames/DressUp/shoe" + std::to_string(r % 3 + 1);
                cell->AddComponent<BoxCollider2D>()->size = {2, 2};
            }
        }
    }

    // Finds the item by its present cell, so the answer changes as pieces slide. A test that
    // follows one piece keeps the pointer it got before the gesture.
    MatchDragItem* At(int r, int c) const { return game->ItemAt(r, c); }
    MatchItemType Type(int r, int c) const { return At(r, c)->type; }
    // Where the cell's piece rests in the world.
    static Vector2 CellCenter(int r, int c) {
        // Works because the root and Items both sit at the origin, leaving only the scale to
        // apply: (0, 0) gives (-2.52, 2.52) and (2, 3) gives (1.26, 0).
        return {(c - 2) * kSpacing * kScale, (2 - r) * kSpacing * kScale};
    }

    Match2Gameplay* game = nullptr;
    int wins = 0;
};

PointerEventData At(Vector2 p) {
    PointerEventData e;
    e.worldPosition = {p.x, p.y, 0};
    return e;
}

// One gesture on a piece: begin at it, move through `points` in `steps` drag events per leg.
void Gesture(MatchDragItem* item, std::vector<Vector2> points, bool lift = true, int steps = 12) {
    // The press lands on the piece's present position, so the first drag event starts without a
    // jump.
    Vector3 p0 = item->transform()->position();
    Vector2 from{p0.x, p0.y};
    item->OnBeginDrag(At(from));
    for (Vector2 to : points) {
        // Counts from 1 to `steps`, so the last event falls exactly on the target. A leg of three
        // cells, 3.78 units, moves 0.315 per event, letting the piece take its cells one after
        // another. Events keep coming even if the piece has merged on the way.
        for (int i = 1; i <= steps; ++i)
            item->OnDrag(At(Vector2::Lerp(from, to, float(i) / steps)));
        from = to;
    }
    // Without the lift the drag stays open, so the caller can look at the state in mid-gesture or
    // send more events itself.
    if (lift) item->OnEndDrag(At(from));
}

class DressUpBoard : public ::testing::Test {
protected:
    // Lives in the fixture so that it exists before a test's Board creates its objects and is
    // still there when that Board goes away.
    TestWorld world;
};

TEST(DressUpDirection, TheLargerDistanceDecidesAndTiesAreHorizontal) {
    struct Case {
        Vector2 pointer;
        DragDirection expected;
    };
    for (Case c : {Case{{0, 2}, DragDirection::Up},
                   {{0.5f, -2}, DragDirection::Down},
                   {{-2, 0.5f}, DragDirection::Left},
                   {{2, -1}, DragDirection::Right},
                   {{1, 1}, DragDirection::Right},
                   {{-1, -1}, DragDirection::Left},
                   {{0, 0}, DragDirection::Right}}) {
        // The sign of the deciding axis picks the side, and zero counts as positive: (1, 1) ties
        // and goes Right, (-1, -1) ties and goes Left, and a pointer right on the piece gives
        // Right.
        EXPECT_EQ(MatchDragItem::DirectionTowards({0, 0}, c.pointer), c.expected)
            << c.pointer.x << "," << c.pointer.y;
    }
}

TEST_F(DressUpBoard, PiecesSlideOnlyIntoEmptyCellsAndNeverOffTheBoard) {
    Board b(R"(s1 h1 .  .  .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  d1)");
    world.Step();
    MatchDragItem* shoe = b.At(0, 0);
    Gesture(shoe, {Board::CellCenter(0, 1)});  // a hat is in the way
    Gesture(shoe, {{-4, 2.52f}});              // over the left edge
    Gesture(shoe, {{0, 6}});                   // over the top edge
    world.Step(2);
    EXPECT_EQ(b.At(0, 0), shoe);
    // Compared exactly: after a refused slide the piece has to be back on its own centre, not just
    // near it.
    EXPECT_EQ(shoe->transform()->position(), Vector3(Board::CellCenter(0, 0)));
    // The same check at the opposite corner: x = 4 lies beyond the last column's centre at 2.52.
    Gesture(b.At(4, 4), {{4, -2.52f}}, true);
    world.Step(2);
    EXPECT_EQ(b.Type(4, 4), MatchItemType::Dress1);
}

TEST_F(DressUpBoard, OneGestureSlidesCellByCellAroundCornersAndTheLiftSnapsItHome) {
    Board b(R"(s1 .  .  .  .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  h1)");
    world.Step();
    MatchDragItem* shoe = b.At(0, 0);
    // Right three cells, then down two, and let go a little short of the last centre.
    Vector2 end = Board::CellCenter(2, 3) + Vector2{0.2f, 0.25f};
    Gesture(shoe, {Board::CellCenter(0, 3), end}, false);
    // Checked before the lift, because the piece takes its new cell during the drag and not on
    // release.
    EXPECT_EQ(b.At(2, 3), shoe);
    // The resting place moves along with the cell, and this is where the lift sends the piece back
    // to.
    EXPECT_EQ(shoe->startPos, Board::CellCenter(2, 3));
    // Released at (1.46, 0.25), off the centre at (1.26, 0), so the two frames that follow have
    // something to correct.
    shoe->OnEndDrag(At(end));
    world.Step(2);
    Vector3 p = shoe->transform()->position();
    EXPECT_NEAR(p.x, Board::CellCenter(2, 3).x, 1e-4);
    EXPECT_NEAR(p.y, Board::CellCenter(2, 3).y, 1e-4);
    EXPECT_EQ(b.Type(0, 0), MatchItemType::Empty);
    EXPECT_EQ(b.game->matchCount, 0);
}

TEST_F(DressUpBoard, ThePointerMustComeWithinHalfATileOfTheNeighbourOnTheBoardsScale) {
    Board b(R"(.  .  .  .  .
               .  .  .  .  .
               .  .  s1 .  .
               .  .  .  .  .
               .  .  .  .  .)");
    world.Step();
    MatchDragItem* shoe = b.At(2, 2);
    Vector2 next = Board::CellCenter(2, 3);
    // The threshold is given in board units while the pointer moves in world units, so it has to
    // shrink with the board.
    float half = Match2Gameplay::TILE_HALF_SIZE * kScale;
    Gesture(shoe, {next - Vector2{half + 0.02f, 0}}, false);
    EXPECT_EQ(b.At(2, 2), shoe);  // short of it: the piece only follows the finger
    EXPECT_NEAR(shoe->transform()->position().x, next.x - half - 0.02f, 1e-4);
    // Only 0.04 units further than the last event, which takes the pointer from 0.02 outside the
    // threshold to 0.02 inside it.
    shoe->OnDrag(At(next - Vector2{half - 0.02f, 0}));
    EXPECT_EQ(b.At(2, 3), shoe);
    // Just past the threshold the piece stays in its new cell: no flicking back.
    for (int i = 0; i < 5; ++i) shoe->OnDrag(At(next - Vector2{half - 0.03f - 0.001f * i, 0}));
    EXPECT_EQ(b.At(2, 3), shoe);
    shoe->OnEndDrag(At(next));
}

TEST_F(DressUpBoard, OnlyTheFirstMatchingNeighbourInTheOrderLeftRightUpDownMerges) {
    // The moved hat lands at (2, 2) with hats left, right, up and down of it.
    Board b(R"(.  .  h1 .  .
               .  .  h1 .  .
               .  h1 .  h1 .
               .  .  h1 .  .
               .  .  .  .  .)");
    world.Step();
    // Lift (0, 2)'s neighbour (1, 2) into the middle: its first match is the left hat.
    Gesture(b.At(1, 2), {Board::CellCenter(2, 2)});
    world.Step(30);
    // Both hats of the pair are gone, the moved one and its partner, while the hats to the right
    // and below stay.
    EXPECT_EQ(b.Type(2, 1), MatchItemType::Empty);
    EXPECT_EQ(b.Type(2, 2), MatchItemType::Empty);
    EXPECT_EQ(b.Type(2, 3), MatchItemType::Hat1);
    EXPECT_EQ(b.Type(3, 2), MatchItemType::Hat1);
    // Two rows above the landing cell and so no neighbour of it; the cell between them is the one
    // the moved hat left.
    EXPECT_EQ(b.Type(0, 2), MatchItemType::Hat1);
    EXPECT_EQ(b.game->matchCount, 0);  // clothes do not count
    EXPECT_FALSE(b.game->topLeftPos->sprite);
}

TEST_F(DressUpBoard, PiecesAlreadySideBySideDoNotMergeByThemselves) {
    Board b(R"(h1 h1 .  .  .
               TL BL .  .  .
               .  .  .  .  .
               .  .  .  .  s1
               .  .  .  .  .)");
    world.Step(10);
    // Moves a piece that touches none of the pairs: a merge is looked for around the piece that
    // moved, not across the whole board.
    Gesture(b.At(3, 4), {Board::CellCenter(2, 4)});
    world.Step(30);
    EXPECT_EQ(b.Type(0, 0), MatchItemType::Hat1);
    EXPECT_EQ(b.Type(0, 1), MatchItemType::Hat1);
    EXPECT_EQ(b.Type(1, 0), MatchItemType::SpecialTopLeft);
    EXPECT_EQ(b.game->matchCount, 0);
}

TEST_F(DressUpBoard, TwoPiecesOfOneCornerAreJustAnEqualPair) {
    Board b(R"(TL .  .  .  .
               .  .  .  .  .
               TL .  .  .  .
               .  .  .  .  .
               .  .  .  .  .)");
    world.Step();
    // Lands right above the other top-left piece at (2, 0). They vanish like two equal clothes,
    // without counting as a collection or filling a corner.
    Gesture(b.At(0, 0), {Board::CellCenter(1, 0)});
    world.Step(30);
    EXPECT_EQ(b.Type(1, 0), MatchItemType::Empty);
    EXPECT_EQ(b.Type(2, 0), MatchItemType::Empty);
    EXPECT_EQ(b.game->matchCount, 0);
    EXPECT_FALSE(b.game->topLeftPos->sprite);
    // An emptied cell keeps its object and can still be looked up; only its collider and its
    // renderer are switched off.
    EXPECT_FALSE(b.At(1, 0)->GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(b.At(1, 0)->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(DressUpBoard, PicturePiecesFillTheFrameAndTheSecondPairWinsOnce) {
    Board b(R"(TL .  .  .  TR
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  .
               BL .  .  .  BR)");
    world.Step();
    // Read before the merge, since the cells are emptied by it. The two paths differ because the
    // pieces come from rows 0 and 4.
    std::string trArt = b.At(0, 4)->GetComponent<SpriteRenderer>()->sprite.path;
    std::string brArt = b.At(4, 4)->GetComponent<SpriteRenderer>()->sprite.path;

    // Top right down onto bottom right: one collection, both corners fill.
    Gesture(b.At(0, 4), {Board::CellCenter(3, 4)});
    EXPECT_FALSE(b.At(3, 4)->Dragging());
    world.StepSeconds(1.2);
    EXPECT_EQ(b.game->matchCount, 1);
    EXPECT_EQ(b.game->topRightPos->sprite.path, trArt);
    EXPECT_EQ(b.game->bottomRightPos->sprite.path, brArt);
    EXPECT_NEAR(b.game->topRightPos->transform()->localScale.x, 1, 1e-4);
    EXPECT_NEAR(b.game->bottomRightPos->transform()->localScale.y, 1, 1e-4);
    EXPECT_FALSE(b.game->topLeftPos->sprite);
    // The finale needs both collections, so after the first one the other pieces must still take
    // drags.
    EXPECT_FALSE(b.game->finaleStarted());
    EXPECT_TRUE(b.At(0, 0)->dragActive());

    // The second pair: the finale, and the win 2.35 s after this merge began.
    Gesture(b.At(0, 0), {Board::CellCenter(3, 0)});
    // True as soon as the second merge begins, well before the win callback runs, so no further
    // drag can disturb the finale.
    EXPECT_TRUE(b.game->solved());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_FALSE(b.At(r, c)->dragActive());  // the lift too
    // Gesture advances no world time, so the merge is 0 s old here. 2.3 s stops just short of the
    // 2.35 s, and the 0.1 s added below reaches 2.4 s, just past it.
    world.StepSeconds(2.3);
    EXPECT_EQ(b.wins, 0);
    EXPECT_TRUE(b.game->correctSprite->activeSelf());
    world.StepSeconds(0.1);
    EXPECT_EQ(b.wins, 1);
    EXPECT_NEAR(b.game->correctSprite->transform()->localScale.x, 0.6f, 1e-4);
    EXPECT_FALSE(b.game->topLeftPos->gameObject()->activeSelf());
    EXPECT_FALSE(b.game->bottomRightPos->gameObject()->activeSelf());
    // Long enough for a repeated callback to show up; the count must stay at one.
    world.StepSeconds(5);
    EXPECT_EQ(b.wins, 1);
}

TEST_F(DressUpBoard, LiftingTheFingerGivesEveryCellItsDragsBackAtOnce) {
    Board b(R"(h1 .  h1 .  .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  s1)");
    world.Step();
    MatchDragItem* hat = b.At(0, 0);
    Gesture(hat, {Board::CellCenter(0, 1)}, false);
    // While one piece is held the others refuse drags, even a piece at the far corner that has no
    // part in the merge.
    EXPECT_FALSE(b.At(4, 4)->dragActive());
    // No step follows, so the drags must come back within this call and not wait for the merge to
    // finish.
    hat->OnEndDrag(At(Board::CellCenter(0, 1)));
    EXPECT_TRUE(b.At(4, 4)->dragActive());
}

TEST_F(DressUpBoard, APieceOnItsWayIntoAMergeIsNoOnesPartner) {
    Board b(R"(h1 .  h1 .  .
               .  .  .  h1 .
               .  .  .  .  .
               .  .  .  .  .
               .  .  .  .  .)");
    world.Step();
    Gesture(b.At(0, 0), {Board::CellCenter(0, 1)});  // merges with (0, 2), lifted at once
    Gesture(b.At(1, 3), {Board::CellCenter(0, 3)});  // beside (0, 2) while it still merges
    // Both gestures ran without a step between them, so the first merge was still under way when
    // the third hat arrived. Had (0, 2) still counted as a partner, that hat would have vanished
    // as well.
    world.Step(30);
    EXPECT_EQ(b.Type(0, 1), MatchItemType::Empty);
    EXPECT_EQ(b.Type(0, 2), MatchItemType::Empty);
    EXPECT_EQ(b.Type(0, 3), MatchItemType::Hat1);
}

// ---- the shipped boards ----

struct ShippedBoard {
    int chapter;
    // Cell types in row order: row r, column c is at index r * 5 + c.
    DressUpSolver::Board board;
};

// Failures are recorded with ADD_FAILURE and the chapter is skipped, because the ASSERT macros
// cannot be used in a function that returns a value. One bad board therefore fails the test
// without hiding the others.
std::vector<ShippedBoard> ShippedBoards() {
    std::vector<ShippedBoard> out;
    for (int chapter : {2, 8, 13, 16, 20}) {
        auto prefab =
            Resources::LoadPrefab("Prefabs/MiniGames/DressUp/Level" + std::to_string(chapter));
        if (!prefab) {
            ADD_FAILURE() << "no dress-up board for chapter " << chapter;
            continue;
        }
        // A fresh world for each chapter. Only the cell types are copied out, so nothing returned
        // points into a world that has ended.
        TestWorld world;
        GameObject* root = Instantiate(*prefab);
        auto* game = root ? root->GetComponent<Match2Gameplay>() : nullptr;
        if (!game || !game->itemsParent) {
            ADD_FAILURE() << "chapter " << chapter << ": not a dress-up board";
            continue;
        }
        ShippedBoard s{chapter, {}};
        Transform* items = game->itemsParent->transform();
        EXPECT_EQ(items->childCount(), 25) << chapter;
        // The second bound keeps the index inside the board when the child count is wrong, since
        // the EXPECT above reports that but does not stop.
        for (int i = 0; i < items->childCount() && i < 25; ++i) {
            auto* item = items->GetChild(i)->gameObject()->GetComponent<MatchDragItem>();
            EXPECT_NE(item, nullptr) << chapter << " cell " << i;
            if (item) s.board[size_t(i)] = item->type;
        }
        out.push_back(s);
    }
    return out;
}

// Every shipped board is one that can never get stuck, and the later chapters' fuller boards ask
// for longer answers than the first ones.
TEST(DressUpShippedBoards, NeverGetStuckAndTheLaterOnesAskForMore) {
    for (const ShippedBoard& s : ShippedBoards()) {
        std::map<MatchItemType, int> count;
        for (MatchItemType t : s.board) ++count[t];
        for (MatchItemType corner :
             {MatchItemType::SpecialTopLeft, MatchItemType::SpecialTopRight,
              MatchItemType::SpecialBottomLeft, MatchItemType::SpecialBottomRight})
            EXPECT_EQ(count[corner], 1) << "chapter " << s.chapter;
        std::string why;
        EXPECT_TRUE(DressUpSolver::NeverStuckByCorners(s.board, &why)) << s.chapter << ": " << why;
        auto solution = DressUpSolver::Solve(s.board);
        ASSERT_TRUE(solution) << "chapter " << s.chapter;
        bool later = s.chapter >= 13;
        EXPECT_GE(solution->size(), later ? 6u : 2u) << "chapter " << s.chapter;
        if (later) EXPECT_GE(25 - count[MatchItemType::Empty], 20) << "chapter " << s.chapter;
    }
}

TEST(DressUpSolver, FindsTheFewestGesturesAndRespectsTheRules) {
    using DressUpSolver::Board;
    using DressUpSolver::Straight;
    Board b{};
    b.fill(MatchItemType::Empty);
    auto at = [&](int r, int c) -> MatchItemType& { return b[size_t(r * 5 + c)]; };
    at(0, 0) = MatchItemType::SpecialTopLeft;
    at(4, 0) = MatchItemType::SpecialBottomLeft;
    at(0, 4) = MatchItemType::SpecialTopRight;
    at(4, 4) = MatchItemType::SpecialBottomRight;
    auto solution = DressUpSolver::Solve(b);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->size(), 2u);
    // A drag through a piece, or past the cell where it merges, is no move.
    at(2, 0) = MatchItemType::Hat1;
    EXPECT_FALSE(DressUpSolver::Apply(b, 0, Straight(0, 0, DragDirection::Down, 3)));
    auto merge = DressUpSolver::Apply(b, 0, Straight(0, 4, DragDirection::Down, 3));
    ASSERT_TRUE(merge);
    EXPECT_EQ(merge->collections, 1);
    EXPECT_FALSE(DressUpSolver::Apply(b, 0, Straight(0, 4, DragDirection::Down, 4)));
    // A way that jumps a cell is no gesture.
    EXPECT_FALSE(DressUpSolver::Apply(b, 0, {0, 0, {{0, 1}, {1, 2}}}));
    // Three corners make one collection at most.
    at(4, 4) = MatchItemType::Empty;
    EXPECT_FALSE(DressUpSolver::Solve(b, 0, 30000));
}

// One gesture carries a piece around corners, so a walled-in way counts once.
TEST(DressUpSolver, OneGestureGoesAroundCornersAndTheFingerTurnsWhereTheWayDoes) {
    using DressUpSolver::Cell;
    DressUpSolver::Board b{};
    const char* rows[5] = {"A.x..", "x.x.x", "x...x", "xxxxx", "xxxBC"};
    // 'x' a lone piece of a kind that never pairs here, A..D the corners.
    const MatchItemType lone[] = {MatchItemType::Shoe1, MatchItemType::Shoe2,
                                  MatchItemType::Shoe3, MatchItemType::Hat1, MatchItemType::Hat2,
                                  MatchItemType::Bag1,  MatchItemType::Bag2,
                                  MatchItemType::Dress1, MatchItemType::Dress2,
                                  MatchItemType::Dress3};
    int next = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            char ch = rows[r][c];
            MatchItemType& t = b[size_t(r * 5 + c)];
            t = ch == '.'   ? MatchItemType::Empty
                : ch == 'A' ? MatchItemType::SpecialTopLeft
                : ch == 'B' ? MatchItemType::SpecialBottomLeft
                : ch == 'C' ? MatchItemType::SpecialBottomRight
                            : lone[next++ % 10];
        }
    b[size_t(0 * 5 + 4)] = MatchItemType::SpecialTopRight;  // the far end of the winding way
    // The top-left piece winds down, across and up to the top-right one in a single gesture.
    auto gestures = DressUpSolver::Gestures(b);
    const DressUpSolver::Drag* winding = nullptr;
    for (const auto& g : gestures)
        if (g.row == 0 && g.col == 0 && g.endRow() == 0 && g.endCol() == 3) winding = &g;
    ASSERT_NE(winding, nullptr);
    EXPECT_EQ(winding->Waypoints(), (std::vector<Cell>{{0, 0}, {0, 1}, {2, 1}, {2, 3}, {0, 3}}));
    auto out = DressUpSolver::Apply(b, 0, *winding);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->collections, 1);
    // The searches walk positions without the ways; they reach exactly what the ways play to.
    std::set<std::pair<DressUpSolver::Board, int>> played, walked;
    for (const auto& g : gestures) {
        auto o = DressUpSolver::Apply(b, 0, g);
        ASSERT_TRUE(o) << g.row << "," << g.col << " to " << g.endRow() << "," << g.endCol();
        played.insert({o->board, o->collections});
    }
    for (const auto& o : DressUpSolver::NextPositions(b, 0)) walked.insert({o.board, o.collections});
    EXPECT_EQ(played, walked);
}

// A board with an empty cell and one picture piece of each corner can never get stuck; a
// complete search of every position a player can reach agrees on small boards. Two pieces of one
// corner break it: they vanish as a plain pair and the picture can no longer be finished.
TEST(DressUpProof, FourCornersAndAnEmptyCellNeverGetStuckAndTwinCornersCan) {
    struct Case {
        const char* name;
        const char* rows;
        bool proven;  // the premises hold
        bool stuck;   // a complete search finds a position the win cannot be reached from
    };
    const Case cases[] = {
        {"the four corners alone",
         "TL .  .  .  TR\n.  .  .  .  .\n.  .  .  .  .\n.  .  .  .  .\nBL .  .  .  BR", true, false},
        {"two pieces of one corner",
         "TL .  .  .  TL\n.  .  .  .  .\n.  .  .  .  .\n.  .  .  .  .\nBL .  .  .  BR", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.rows);
        DressUpSolver::Board b{};
        for (MatchItemType& t : b) {
            std::string code;
            in >> code;
            t = Kind(code);
        }
        EXPECT_EQ(DressUpSolver::NeverStuckByCorners(b), c.proven);
        auto report = DressUpSolver::FindDeadEnd(b);
        ASSERT_TRUE(report.complete) << report.positions << " positions";
        EXPECT_EQ(report.stuck, c.stuck) << report.positions << " positions";
    }
}

// Plays a shipped board in the headless host the way a player does: a shortest answer's
// gestures, each a finger from the piece through the cells its way turns at.
void PlayToTheWin(app::HeadlessHost& host, Match2Gameplay* game, int chapter) {
    int wins = 0;
    game->winCallback = [&] { ++wins; };
    DressUpSolver::Board board{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) board[size_t(r * 5 + c)] = game->ItemAt(r, c)->type;
    auto solution = DressUpSolver::Solve(board);
    ASSERT_TRUE(solution) << chapter;
    for (const auto& d : *solution) {
        ASSERT_NE(game->ItemAt(d.row, d.col)->type, MatchItemType::Empty) << chapter;
        ASSERT_TRUE(testing_support::DragGesture(host, *game, d)) << chapter;
        host.StepSeconds(0.3);
    }
    EXPECT_EQ(game->matchCount, 2) << chapter;
    host.StepSeconds(3);
    EXPECT_EQ(wins, 1) << chapter;
    EXPECT_TRUE(game->correctSprite->activeSelf()) << chapter;
}

TEST(DressUpScenario, EveryShippedBoardIsWonByDragsInTheHeadlessHost) {
    app::Options o;
    o.scene = "FixtureDressUp";
    app::HeadlessHost host(o);
    host.StepFrames(2);
    GameObject* hostObject = host.Find("Host");
    ASSERT_NE(hostObject, nullptr);
    auto* first = hostObject->GetComponentInChildren<Match2Gameplay>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->tutorial && first->tutorial->activeSelf());
    // The scene already holds chapter 2's board; the number passed here only labels failures.
    PlayToTheWin(host, first, 2);
    EXPECT_FALSE(first->tutorial->activeSelf());  // gone with the first drag

    for (int chapter : {8, 13, 16, 20}) {
        for (auto& child : hostObject->children()) Destroy(child.get());
        // Lets a frame pass between clearing the old board and building the next one under the
        // same parent.
        host.StepFrame();
        GameObject* board =
            Instantiate(PrefabRef{"Prefabs/MiniGames/DressUp/Level" + std::to_string(chapter)},
                        hostObject->transform());
        ASSERT_NE(board, nullptr) << chapter;
        host.StepFrames(2);
        PlayToTheWin(host, board->GetComponent<Match2Gameplay>(), chapter);
    }
}

}  // namespace

// A picture piece sits in a tile's frame like every other piece, its quarter of the picture drawn
// inside it; once collected, its cell draws nothing, frame included.
TEST(DressUpScenario, PicturePiecesAreFramedLikeEveryTile) {
    app::Options o;
    o.scene = "FixtureDressUp";
    app::HeadlessHost host(o);
    host.StepFrames(2);
    auto* game = host.Find("Host")->GetComponentInChildren<Match2Gameplay>();
    ASSERT_NE(game, nullptr);
    int framed = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            MatchDragItem* item = game->ItemAt(r, c);
            auto* piece = item->GetComponent<SpriteRenderer>();
            if (item->type < MatchItemType::SpecialTopLeft) continue;
            SCOPED_TRACE(item->gameObject()->name);
            Transform* tile = item->transform()->Find("Tile");
            ASSERT_NE(tile, nullptr);
            auto* frame = tile->GetComponent<SpriteRenderer>();
            EXPECT_TRUE(frame->enabled());
            EXPECT_EQ(frame->size, (Vector2{2, 2})) << "the size of every tile";
            EXPECT_LT(piece->size.x, frame->size.x) << "the picture inside the frame";
            EXPECT_GT(piece->sortingOrder, frame->sortingOrder);
            ++framed;
        }
    EXPECT_EQ(framed, 4);
    if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"))
        EXPECT_TRUE(Screenshot::SavePng(host.world(), std::string(dir) + "/dress_up_corners.png",
                                        720, 1280));
    std::vector<MatchDragItem*> pictures;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (game->ItemAt(r, c)->type >= MatchItemType::SpecialTopLeft)
                pictures.push_back(game->ItemAt(r, c));
    PlayToTheWin(host, game, 2);
    for (MatchDragItem* item : pictures)
        for (auto* r : item->GetComponentsInChildren<SpriteRenderer>(true))
            EXPECT_FALSE(r->enabled()) << item->gameObject()->name;
}
