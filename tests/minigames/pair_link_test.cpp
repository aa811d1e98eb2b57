#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "minigames/pair_link/pair_link_rule.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/prefab.h"

using app::HeadlessHost;

namespace {

// '.' empty, 'a'..'j' the ordinary kinds 1..10, '*' a picture piece, '#' some other kind.
PairLinkMatrix Board(const std::array<const char*, 7>& rows) {
    PairLinkMatrix m{};
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y) {
            char c = rows[size_t(x)][y];
            MatchItemType t = MatchItemType::Empty;
            if (c >= 'a' && c <= 'j') t = MatchItemType(c - 'a' + 1);
            if (c == '*') t = MatchItemType::Special;
            if (c == '#') t = MatchItemType::Bag2;
            m[size_t(x)][size_t(y)] = t;
        }
    return m;
}

// The two 'a' cells of a board, in reading order.
std::pair<Point, Point> Ends(const std::array<const char*, 7>& rows) {
    std::vector<Point> found;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y)
            if (rows[size_t(x)][y] == 'a') found.push_back({x, y});
    EXPECT_EQ(found.size(), 2u);
    return {found.at(0), found.at(1)};
}

// Independent reference: the fewest turns of any path through empty cells inside the grid,
// or -1. A breadth-first walk over (cell, heading).
int FewestTurns(const PairLinkMatrix& m, Point a, Point b) {
    if (a == b || m[size_t(a.x)][size_t(a.y)] != m[size_t(b.x)][size_t(b.y)]) return -1;
    const int dx[4] = {0, 0, 1, -1}, dy[4] = {1, -1, 0, 0};
    int best[7][7][4];
    for (auto& r : best)
        for (auto& c : r)
            for (int& d : c) d = 99;
    std::deque<std::array<int, 4>> q;
    for (int d = 0; d < 4; ++d) {
        best[a.x][a.y][d] = 0;
        q.push_back({a.x, a.y, d, 0});
    }
    int answer = 99;
    while (!q.empty()) {
        auto [x, y, d, t] = q.front();
        q.pop_front();
        for (int nd = 0; nd < 4; ++nd) {
            int nt = t + (nd == d ? 0 : 1);
            int nx = x + dx[nd], ny = y + dy[nd];
            if (nx < 0 || nx > 6 || ny < 0 || ny > 6) continue;
            if (Point{nx, ny} == b) {
                answer = std::min(answer, nt);
                continue;
            }
            if (m[size_t(nx)][size_t(ny)] != MatchItemType::Empty || best[nx][ny][nd] <= nt)
                continue;
            best[nx][ny][nd] = nt;
            q.push_back({nx, ny, nd, nt});
        }
    }
    return answer <= 2 ? answer : -1;
}

struct RuleCase {
    const char* name;
    std::array<const char*, 7> rows;
    int turns;  // of the path found, -1 when the pair must not join
};

const RuleCase kRuleCases[] = {
    {"side by side",
     {".......", ".......", ".......", "..aa...", ".......", ".......", "......."},
     0},
    {"straight across an empty row",
     {"a.....a", "#######", ".......", ".......", ".......", ".......", "......."},
     0},
    {"one tile between and no way round",
     {".......", ".......", "#######", "a..#..a", "#######", ".......", "......."},
     -1},
    {"one turn on a falling diagonal",
     {"a......", ".......", "......a", ".......", ".......", ".......", "......."},
     1},
    // Only the corner on the far tile's own column is free: the rectangle scans never try it.
    {"one turn on a rising diagonal",
     {"######a", "######.", "######.", "######.", "######.", "######.", "a......"},
     1},
    {"two turns inside the box",
     {"a.#####", "#.#####", "#.....a", ".......", ".......", ".......", "......."},
     2},
    {"two turns round the top edge",
     {".......", "a..#..a", "#.....#", ".......", ".......", ".......", "......."},
     2},
    {"two turns round the left edge",
     {"...#...", ".a.#...", ".#.#...", "..##...", ".#.#...", ".a.#...", "...#..."},
     2},
    {"three turns are refused",
     {"a##..a#", ".##.###", "....###", "#######", "#######", "#######", "#######"},
     -1},
    // Both on the top row with the row between blocked and the row under them full: joining
    // would need a path above the grid, which does not exist.
    {"never leaves the grid",
     {"#a.#.a#", "#######", ".......", ".......", ".......", ".......", "......."},
     -1},
    {"blocked by a tile in the only corner",
     {"a.....#", "######.", "######a", ".......", ".......", ".......", "......."},
     -1},
};

}  // namespace

TEST(PairLinkRule, JoinsWithAtMostTwoTurnsInsideTheGrid) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        PairLinkMatrix m = Board(c.rows);
        auto [p1, p2] = Ends(c.rows);
        auto found = PairLinkRule::FindPath(m, p1, p2);
        EXPECT_EQ(found.has_value(), c.turns >= 0);
        if (found) EXPECT_EQ(found->Turns(), c.turns);
        // The rule is symmetric.
        EXPECT_EQ(PairLinkRule::FindPath(m, p2, p1).has_value(), c.turns >= 0);
        EXPECT_EQ(FewestTurns(m, p1, p2), c.turns);
    }
}

TEST(PairLinkRule, DifferentKindsAndOneCellNeverJoin) {
    PairLinkMatrix m =
        Board({".......", "..ab...", ".......", ".......", ".......", ".......", "......."});
    EXPECT_FALSE(PairLinkRule::FindPath(m, {1, 2}, {1, 3}));
    EXPECT_FALSE(PairLinkRule::FindPath(m, {1, 2}, {1, 2}));
}

TEST(PairLinkRule, FindsExactlyThePairsAShortestTurnWalkFinds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(0, 6);
    std::uniform_real_distribution<float> unit(0, 1);
    int joined = 0;
    for (int i = 0; i < 20000; ++i) {
        PairLinkMatrix m{};
        float density = unit(rng);
        for (auto& r : m)
            for (auto& t : r) t = unit(rng) < density ? MatchItemType::Bag2 : MatchItemType::Empty;
        Point a{cell(rng), cell(rng)}, b{cell(rng), cell(rng)};
        m[size_t(a.x)][size_t(a.y)] = MatchItemType::Shoe1;
        m[size_t(b.x)][size_t(b.y)] = MatchItemType::Shoe1;
        auto found = PairLinkRule::FindPath(m, a, b);
        int reference = FewestTurns(m, a, b);
        ASSERT_EQ(found.has_value(), reference >= 0)
            << "cells (" << a.x << "," << a.y << ") and (" << b.x << "," << b.y << ")";
        if (!found) continue;
        ++joined;
        // The path drawn is a real one: every cell it crosses is empty and it turns at most twice.
        EXPECT_LE(found->Turns(), 2);
        for (int k = 0; k + 1 < found->pointCount; ++k) {
            Point from = found->path[size_t(k)], to = found->path[size_t(k + 1)];
            ASSERT_TRUE(from.x == to.x || from.y == to.y);
            int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
            for (int s = 1; s < steps; ++s) {
                int x = from.x + (to.x - from.x) / steps * s,
                    y = from.y + (to.y - from.y) / steps * s;
                ASSERT_TRUE(PairLinkRule::IsEmpty(m, x, y));
            }
        }
    }
    EXPECT_GT(joined, 5000);
}

TEST(PairLinkRule, DrawsTheFirstPathInSearchOrder) {
    // On an empty board the first column scan already bends at A's own column.
    PairLinkMatrix open =
        Board({"a......", ".......", "..a....", ".......", ".......", ".......", "......."});
    auto found = PairLinkRule::FindPath(open, {0, 0}, {2, 2});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path[1], (Point{0, 0}));
    EXPECT_EQ(found->path[2], (Point{2, 0}));
    // With that column shut the next column is the one taken.
    PairLinkMatrix shut =
        Board({"a......", "#......", "..a....", ".......", ".......", ".......", "......."});
    found = PairLinkRule::FindPath(shut, {0, 0}, {2, 2});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path[1], (Point{0, 1}));
    EXPECT_EQ(found->path[2], (Point{2, 1}));
}

TEST(PairLinkSolver, SolvesAndFindsAStuckBoard) {
    PairLinkMatrix m =
        Board({".......", ".a#b...", ".*..*..", ".b#a...", ".......", "..*.*..", "......."});
    auto solution = PairLinkSolver::Solve(m);
    ASSERT_TRUE(solution.solved);
    PairLinkMatrix played = m;
    for (auto& move : solution.moves) ASSERT_TRUE(PairLinkSolver::Apply(played, move));
    EXPECT_TRUE(PairLinkSolver::IsWon(played));
    EXPECT_FALSE(PairLinkSolver::FindDeadEnd(m).stuck);

    // Pairing the two picture pieces in the bottom right first walls the top-left one in for good;
    // pairing across the board first frees it.
    PairLinkMatrix trap =
        Board({"*b.....", "b*.....", ".......", ".......", ".......", "......*", "e....d*"});
    auto report = PairLinkSolver::FindDeadEnd(trap);
    EXPECT_TRUE(report.complete);
    ASSERT_TRUE(report.stuck);
    PairLinkMatrix stuck = trap;
    for (auto& move : report.stuckBy) ASSERT_TRUE(PairLinkSolver::Apply(stuck, move));
    EXPECT_TRUE(PairLinkSolver::AvailableMoves(stuck).empty());
    EXPECT_GT(PairLinkSolver::CountSpecial(stuck), 0);
    EXPECT_TRUE(PairLinkSolver::Solve(trap).solved);

    trap[1][1] = MatchItemType::Bag2;  // now nothing ever frees the top-left piece
    EXPECT_FALSE(PairLinkSolver::Solve(trap).solved);
}

// ---- the board in the headless host ----

namespace {

class PairLinkBoardTest : public ::testing::Test {
protected:
    void Load(const std::string& prefab = "") {
        app::Options o;
        o.scene = "FixturePairLink";
        host = std::make_unique<HeadlessHost>(o);
        host->StepFrames(2);
        engine::GameObject* root = host->Find("PairLink");
        ASSERT_NE(root, nullptr);
        if (!prefab.empty()) {
            engine::GameObject* parent = root->parentObject();
            engine::Destroy(root);
            root = engine::Instantiate(engine::PrefabRef{prefab}, parent->transform());
            ASSERT_NE(root, nullptr) << prefab;
            host->StepFrames(2);
        }
        board = root->GetComponent<PikachuGameplay>();
        ASSERT_NE(board, nullptr);
        board->winCallback = [this] { ++wins; };
    }

    void TapCell(Point p) {
        ConnectSelectItem* item = board->GetItem(p);
        ASSERT_NE(item, nullptr) << p.x << "," << p.y;
        auto screen = HeadlessHost::ScreenPointOf(item->gameObject());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(host->Tap(item->gameObject(), *screen));
    }

    // A finger where the tile is drawn, whatever takes it there.
    void TapCellSpot(Point p) {
        auto screen = HeadlessHost::ScreenPointOf(board->GetItem(p)->gameObject());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(host->Tap(nullptr, *screen));
    }

    bool Highlighted(Point p) { return board->GetItem(p)->selected->activeSelf(); }

    // Taps the pairs the solver finds, waiting out each half second.
    void PlayToWin() {
        auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
        ASSERT_TRUE(solution.solved);
        for (auto& move : solution.moves) {
            TapCell(move.p1);
            TapCell(move.p2);
            host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
        }
    }

    std::unique_ptr<HeadlessHost> host;
    PikachuGameplay* board = nullptr;
    int wins = 0;
};

std::vector<PairLinkMove> OrdinaryMoves(const PairLinkMatrix& m) {
    std::vector<PairLinkMove> out;
    for (auto& move : PairLinkSolver::AvailableMoves(m))
        if (m[size_t(move.p1.x)][size_t(move.p1.y)] != MatchItemType::Special) out.push_back(move);
    return out;
}

}  // namespace

TEST_F(PairLinkBoardTest, ReadsTheLayoutFromItsTiles) {
    Load();
    int tiles = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y) {
            ConnectSelectItem* item = board->GetItem({x, y});
            MatchItemType t = board->matrix[size_t(x)][size_t(y)];
            EXPECT_EQ(item != nullptr, t != MatchItemType::Empty);
            if (!item) continue;
            ++tiles;
            EXPECT_EQ(item->point, (Point{x, y}));
            EXPECT_EQ(item->gameObject()->name, "item_" + std::to_string(x * 7 + y));
        }
    EXPECT_GT(tiles, 0);
    EXPECT_EQ(PairLinkSolver::CountSpecial(board->matrix), 4);
}

TEST_F(PairLinkBoardTest, AFoundPairShowsItsPathThenVanishesAndTapsWaitMeanwhile) {
    Load();
    auto moves = OrdinaryMoves(board->matrix);
    ASSERT_GE(moves.size(), 1u);
    PairLinkMove first = moves[0];
    // Another tile that is not part of the first pair.
    Point other{-1, -1};
    for (int x = 0; x < 7 && other.x < 0; ++x)
        for (int y = 0; y < 7; ++y)
            if (board->GetItem({x, y}) && !(Point{x, y} == first.p1) &&
                !(Point{x, y} == first.p2)) {
                other = {x, y};
                break;
            }
    ASSERT_GE(other.x, 0);

    TapCell(first.p1);
    EXPECT_TRUE(Highlighted(first.p1));
    TapCell(first.p2);
    EXPECT_TRUE(Highlighted(first.p2));
    EXPECT_FALSE(board->canClick);
    float shown = 0;
    for (auto& line : board->lineRenderers)
        shown += engine::Vector3::Distance(line->GetPosition(0), line->GetPosition(1));
    EXPECT_GT(shown, 0.5f);

    // Inside the half second a tap on another tile does nothing.
    host->StepSeconds(0.2);
    TapCellSpot(other);
    EXPECT_FALSE(Highlighted(other));
    EXPECT_EQ(board->currentSelect.Get(), board->GetItem(first.p1));

    host->StepSeconds(0.35);
    EXPECT_TRUE(board->canClick);
    EXPECT_EQ(board->matrix[size_t(first.p1.x)][size_t(first.p1.y)], MatchItemType::Empty);
    EXPECT_EQ(board->GetItem(first.p1)->type, MatchItemType::Empty);
    EXPECT_FALSE(board->GetItem(first.p2)->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(board->currentSelect);
    for (auto& line : board->lineRenderers) EXPECT_EQ(line->GetPosition(1), engine::Vector3{});

    // Now the same tap is taken.
    TapCell(other);
    EXPECT_TRUE(Highlighted(other));
    // A cleared tile takes no taps.
    TapCellSpot(first.p1);
    EXPECT_EQ(board->currentSelect.Get(), board->GetItem(other));
}

TEST_F(PairLinkBoardTest, TheLineBendsInTheEmptyCellsOfThePath) {
    Load();
    // A pair whose path turns in an empty cell.
    std::optional<PairLinkRule::Found> found;
    PairLinkMove move;
    for (auto& m : PairLinkSolver::AvailableMoves(board->matrix)) {
        auto f = PairLinkRule::FindPath(board->matrix, m.p1, m.p2);
        if (f->pointCount == 4 && !board->GetItem(f->path[1]) && !board->GetItem(f->path[2])) {
            found = f;
            move = m;
            break;
        }
    }
    ASSERT_TRUE(found);
    TapCell(move.p1);
    TapCell(move.p2);
    auto cellPosition = [&](Point p) {
        engine::Transform* cell =
            board->itemsParent->transform()->Find("item_" + std::to_string(p.x * 7 + p.y));
        return cell->localPosition;
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(board->lineRenderers[size_t(k)]->GetPosition(0),
                  cellPosition(found->path[size_t(k)]));
        EXPECT_EQ(board->lineRenderers[size_t(k)]->GetPosition(1),
                  cellPosition(found->path[size_t(k + 1)]));
    }
}

TEST_F(PairLinkBoardTest, AWrongSecondTapOnlyUnselects) {
    Load();
    // Two tiles of different kinds.
    Point a{-1, -1}, b{-1, -1};
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y) {
            if (!board->GetItem({x, y})) continue;
            if (a.x < 0) {
                a = {x, y};
            } else if (b.x < 0 && board->matrix[size_t(x)][size_t(y)] !=
                                      board->matrix[size_t(a.x)][size_t(a.y)]) {
                b = {x, y};
            }
        }
    ASSERT_GE(b.x, 0);
    TapCell(a);
    TapCell(b);
    EXPECT_FALSE(Highlighted(a));
    EXPECT_FALSE(Highlighted(b));
    EXPECT_FALSE(board->currentSelect);
    EXPECT_TRUE(board->canClick);
    // Tapping the selected tile again unselects it.
    TapCell(a);
    TapCell(a);
    EXPECT_FALSE(Highlighted(a));
    EXPECT_FALSE(board->currentSelect);
}

TEST_F(PairLinkBoardTest, WinsOnceTheFourCornersAreFilledAndNotBefore) {
    Load();
    auto solution = PairLinkSolver::Solve(board->matrix);
    ASSERT_TRUE(solution.solved);
    int specialPairs = 0;
    for (size_t i = 0; i < solution.moves.size(); ++i) {
        const PairLinkMove& move = solution.moves[i];
        bool special =
            board->matrix[size_t(move.p1.x)][size_t(move.p1.y)] == MatchItemType::Special;
        // Every cleared pair checks for the finale 0.75 s later: let those of earlier pairs pass.
        if (special && specialPairs == 1) host->StepSeconds(1);
        TapCell(move.p1);
        TapCell(move.p2);
        host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
        if (!special) continue;
        ++specialPairs;
        EXPECT_EQ(board->correctCount, 2 * specialPairs);
        if (specialPairs == 2) break;
        // One picture pair fills two corners and wins nothing.
        host->StepSeconds(3);
        EXPECT_EQ(wins, 0);
    }
    ASSERT_EQ(specialPairs, 2);
    // The finale starts 0.75 s after the pair is cleared and the win follows 1.25 s later.
    host->StepSeconds(0.6);
    EXPECT_FALSE(board->finaleStarted());
    host->StepSeconds(0.25);
    EXPECT_TRUE(board->finaleStarted());
    host->StepSeconds(1.0);
    EXPECT_EQ(wins, 0);
    host->StepSeconds(0.4);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(board->correctSprite->activeSelf());
    EXPECT_NEAR(board->correctSprite->transform()->localScale.x, 0.6f, 1e-4f);
    EXPECT_FALSE(board->topLeftPos->gameObject()->activeSelf());

    // Clearing another pair afterwards reaches the finale check again; the win is not repeated.
    auto left = OrdinaryMoves(board->matrix);
    ASSERT_FALSE(left.empty());
    TapCell(left[0].p1);
    TapCell(left[0].p2);
    host->StepSeconds(3);
    EXPECT_EQ(board->matrix[size_t(left[0].p1.x)][size_t(left[0].p1.y)], MatchItemType::Empty);
    EXPECT_EQ(wins, 1);
}

// The exact count of every reachable position, held against a plain breadth-first walk over
// whole boards: the same positions, the same stuck ones, the same fewest pairs.
TEST(PairLinkSolver, CountsEveryReachablePositionExactly) {
    struct Reference {
        size_t positions = 0, deadEnds = 0;
        int shortest = -1;
    };
    auto walk = [](const PairLinkMatrix& start) {
        Reference r;
        std::map<PairLinkMatrix, int> depth{{start, 0}};
        std::deque<PairLinkMatrix> open{start};
        while (!open.empty()) {
            PairLinkMatrix m = open.front();
            open.pop_front();
            int d = depth[m];
            if (PairLinkSolver::IsWon(m)) {
                if (r.shortest < 0) r.shortest = d;
                continue;
            }
            auto moves = PairLinkSolver::AvailableMoves(m);
            if (moves.empty()) ++r.deadEnds;
            for (auto& move : moves) {
                PairLinkMatrix n = m;
                PairLinkSolver::Apply(n, move);
                if (depth.emplace(n, d + 1).second) open.push_back(n);
            }
        }
        r.positions = depth.size();
        return r;
    };
    const std::array<const char*, 7> boards[] = {
        {".......", ".a#b...", ".*..*..", ".b#a...", ".......", "..*.*..", "......."},
        {"*b.....", "b*.....", ".......", ".......", ".......", "......*", "e....d*"},
        {"aabbcc.", "a*cb*a.", "bcabca.", ".......", "c*ab*b.", ".......", "......."},
    };
    for (const auto& rows : boards) {
        SCOPED_TRACE(rows[0]);
        PairLinkMatrix m = Board(rows);
        Reference want = walk(m);
        PairLinkSolver::Census got = PairLinkSolver::CountPositions(m);
        ASSERT_TRUE(got.complete);
        EXPECT_EQ(got.positions, want.positions);
        EXPECT_EQ(got.deadEnds, want.deadEnds);
        EXPECT_EQ(got.shortest, want.shortest);
    }
    EXPECT_GT(PairLinkSolver::CountPositions(Board(boards[1])).deadEnds, 0u);
    // A board with more tiles than the count takes says so instead of guessing.
    PairLinkMatrix full = Board({"aabbcca", "abcabca", "bcabcab", "*ab*ab*", "cabcab*", ".......",
                                 "......."});
    EXPECT_FALSE(PairLinkSolver::CountPositions(full).complete);
}

// Every shipped board: proven by the solver, no order of play gets stuck, and a player's taps win.
class ShippedPairLinkBoard : public PairLinkBoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedPairLinkBoard, IsWonByTapsAndCannotGetStuck) {
    Load("Prefabs/MiniGames/PairLink/Level" + std::to_string(GetParam()));
    PairLinkMatrix m = board->matrix;
    EXPECT_EQ(PairLinkSolver::CountSpecial(m), 4);
    std::vector<MatchItemType> corners;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y)
            if (m[size_t(x)][size_t(y)] == MatchItemType::Special)
                corners.push_back(board->GetItem({x, y})->childType);
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<MatchItemType>{
                           MatchItemType::SpecialTopLeft, MatchItemType::SpecialBottomLeft,
                           MatchItemType::SpecialTopRight, MatchItemType::SpecialBottomRight}));
    // Every position a player can reach is looked at, and none is stuck.
    PairLinkSolver::Census census = PairLinkSolver::CountPositions(m);
    ASSERT_TRUE(census.complete);
    EXPECT_EQ(census.deadEnds, 0u);
    EXPECT_GT(census.shortest, 0);
    if (GetParam() >= 12) {
        // The later chapters dig: several pairs go before the picture can, and every kind comes
        // in two pairs, so which tile goes with which is a choice.
        EXPECT_GE(census.shortest, 7);
        std::map<MatchItemType, int> kinds;
        for (auto& row : m)
            for (MatchItemType t : row)
                if (t != MatchItemType::Empty && t != MatchItemType::Special) ++kinds[t];
        for (auto [kind, n] : kinds) EXPECT_GE(n, 4) << int(kind);
    }
    // The picture has to be dug out: no picture pair joins at the start.
    for (auto& move : PairLinkSolver::AvailableMoves(m))
        EXPECT_NE(m[size_t(move.p1.x)][size_t(move.p1.y)], MatchItemType::Special);

    // A shortest answer, tapped tile by tile, wins.
    PairLinkSolver::Solution shortest = PairLinkSolver::Shortest(m);
    ASSERT_TRUE(shortest.solved);
    EXPECT_EQ(int(shortest.moves.size()), census.shortest);
    for (auto& move : shortest.moves) {
        TapCell(move.p1);
        TapCell(move.p2);
        host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
    }
    host->StepSeconds(3);
    EXPECT_EQ(wins, 1);
}

INSTANTIATE_TEST_SUITE_P(Chapters, ShippedPairLinkBoard,
                         ::testing::Values(2, 5, 8, 12, 13, 16, 17, 20));
