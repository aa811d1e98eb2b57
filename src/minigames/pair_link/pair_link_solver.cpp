/*
 * Searches the tree of play on a grid where a move takes away two tiles of one kind and the other
 * tiles stay put. A position is therefore just the set of tiles left, and remembering the sets
 * already met keeps different orders of the same moves from being searched twice. AvailableMoves
 * and Apply, both resting on PairLinkRule::FindPath, feed two depth-first searches that share one
 * state record, and a breadth-first one. The census calls FindPath directly and packs positions
 * into bit sets over the tiles.
 */
#include "minigames/pair_link/pair_link_solver.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <unordered_set>

#include "minigames/pair_link/pikachu_gameplay.h"

namespace PairLinkSolver {

namespace {
// The tiles left, one bit per cell: the kinds never change, so this names a position.
uint64_t Key(const PairLinkMatrix& m) {
    // Seven rows of seven use bits 0 to 48: row 2, column 3 is bit 2 * 7 + 3 = 17. A larger grid
    // would still have to fit in 64 bits.
    uint64_t key = 0;
    for (int x = 0; x < PAIR_LINK_ROWS; ++x)
        for (int y = 0; y < PAIR_LINK_COLS; ++y)
            if (m[size_t(x)][size_t(y)] != MatchItemType::Empty)
                key |= uint64_t(1) << (x * PAIR_LINK_COLS + y);
    return key;
}

// State of one depth-first run, shared by all levels of the recursion. maxStates has no default,
// so the caller sets it first. line holds the moves from the start to the current position.
struct Search {
    size_t maxStates;
    size_t explored = 0;
    std::unordered_set<uint64_t> seen;
    std::vector<PairLinkMove> line;
    bool gaveUp = false;
};

// Each move is tried on its own copy of the board and takes two tiles, so the recursion is at most
// 24 moves deep on 49 cells. After a win the moves stay in s.line on the way out; otherwise each
// level removes its own.
bool SolveFrom(PairLinkMatrix& m, Search& s) {
    if (IsWon(m)) return true;
    // Tiles only disappear, so a position cannot recur further down its own line. One already in
    // seen was searched to its end without a win.
    if (!s.seen.insert(Key(m)).second) return false;
    if (++s.explored > s.maxStates) {
        s.gaveUp = true;
        return false;
    }
    for (const PairLinkMove& move : AvailableMoves(m)) {
        PairLinkMatrix next = m;
        Apply(next, move);
        s.line.push_back(move);
        if (SolveFrom(next, s)) return true;
        s.line.pop_back();
        // A false from below may mean the limit was reached, so the remaining moves are dropped
        // too.
        if (s.gaveUp) return false;
    }
    return false;
}

// True when a stuck position is reachable from here; `s.line` then leads to it.
bool StuckFrom(const PairLinkMatrix& m, Search& s) {
    // Play ends at a win, so a won position is no dead end even when no pair joins. Testing this
    // first also keeps won positions out of explored.
    if (IsWon(m)) return false;
    if (!s.seen.insert(Key(m)).second) return false;
    if (++s.explored > s.maxStates) {
        s.gaveUp = true;
        return false;
    }
    auto moves = AvailableMoves(m);
    if (moves.empty()) return true;
    for (const PairLinkMove& move : moves) {
        PairLinkMatrix next = m;
        Apply(next, move);
        s.line.push_back(move);
        if (StuckFrom(next, s)) return true;
        s.line.pop_back();
        if (s.gaveUp) return false;
    }
    return false;
}
}  // namespace

PairLinkMatrix FromGameplay(const PikachuGameplay& board) {
    return board.matrix;
}

int CountSpecial(const PairLinkMatrix& m) {
    int n = 0;
    for (auto& r : m)
        for (MatchItemType t : r) n += t == MatchItemType::Special;
    return n;
}

// Tiles of other kinds may remain. A board with no Special tile counts as won from the start.
bool IsWon(const PairLinkMatrix& m) {
    return CountSpecial(m) == 0;
}

std::vector<PairLinkMove> AvailableMoves(const PairLinkMatrix& m) {
    std::vector<PairLinkMove> out;
    constexpr int cells = PAIR_LINK_ROWS * PAIR_LINK_COLS;
    // Cells are numbered in reading order, 17 being row 2, column 3. Starting j after i lists a
    // pair once, with the earlier cell as p1.
    for (int i = 0; i < cells; ++i) {
        Point a{i / PAIR_LINK_COLS, i % PAIR_LINK_COLS};
        // FindPath compares kinds only, so two empty cells could pass as a pair.
        if (m[size_t(a.x)][size_t(a.y)] == MatchItemType::Empty) continue;
        for (int j = i + 1; j < cells; ++j) {
            Point b{j / PAIR_LINK_COLS, j % PAIR_LINK_COLS};
            if (m[size_t(b.x)][size_t(b.y)] != m[size_t(a.x)][size_t(a.y)]) continue;
            if (PairLinkRule::FindPath(m, a, b)) out.push_back({a, b});
        }
    }
    return out;
}

bool Apply(PairLinkMatrix& m, const PairLinkMove& move) {
    // Keeps out a pair of empty cells, as above. p1 is used as an index before FindPath checks
    // bounds, so it must lie in the grid.
    if (m[size_t(move.p1.x)][size_t(move.p1.y)] == MatchItemType::Empty) return false;
    if (!PairLinkRule::FindPath(m, move.p1, move.p2)) return false;
    m[size_t(move.p1.x)][size_t(move.p1.y)] = MatchItemType::Empty;
    m[size_t(move.p2.x)][size_t(move.p2.y)] = MatchItemType::Empty;
    return true;
}

Solution Solve(const PairLinkMatrix& m, size_t maxStates) {
    Search s;
    s.maxStates = maxStates;
    PairLinkMatrix board = m;
    Solution out;
    out.solved = SolveFrom(board, s);
    if (out.solved) out.moves = s.line;
    out.statesExplored = s.explored;
    return out;
}

Solution Shortest(const PairLinkMatrix& m, size_t maxStates) {
    Solution out;
    struct Step {
        uint64_t parent;
        PairLinkMove move;
    };
    // The first entry for a position is kept, and since the search goes by depth it records a
    // shortest way there. The start's own entry is a filler that the walk back never reads.
    std::unordered_map<uint64_t, Step> from{{Key(m), {0, {}}}};
    std::deque<PairLinkMatrix> open{m};
    // The limit counts positions discovered, not those taken from the queue.
    while (!open.empty() && from.size() < maxStates) {
        PairLinkMatrix here = std::move(open.front());
        open.pop_front();
        ++out.statesExplored;
        uint64_t key = Key(here);
        if (IsWon(here)) {
            // Follows parent keys from the win back to the start, putting each move in front so
            // the list ends up in play order.
            for (uint64_t k = key; k != Key(m);) {
                const Step& step = from.at(k);
                out.moves.insert(out.moves.begin(), step.move);
                k = step.parent;
            }
            out.solved = true;
            return out;
        }
        for (const PairLinkMove& move : AvailableMoves(here)) {
            PairLinkMatrix next = here;
            Apply(next, move);
            if (from.emplace(Key(next), Step{key, move}).second) open.push_back(std::move(next));
        }
    }
    return out;
}

DeadEndReport FindDeadEnd(const PairLinkMatrix& m, size_t maxStates) {
    Search s;
    s.maxStates = maxStates;
    DeadEndReport out;
    out.stuck = StuckFrom(m, s);
    if (out.stuck) out.stuckBy = s.line;
    out.complete = !s.gaveUp;
    out.states = s.explored;
    return out;
}

Census CountPositions(const PairLinkMatrix& m) {
    Census out;
    std::vector<Point> tiles;
    for (int x = 0; x < PAIR_LINK_ROWS; ++x)
        for (int y = 0; y < PAIR_LINK_COLS; ++y)
            if (m[size_t(x)][size_t(y)] != MatchItemType::Empty) tiles.push_back({x, y});
    out.tiles = int(tiles.size());
    // Only the tile count is reported then: complete stays false and shortest -1.
    if (out.tiles > kMaxCensusTiles) return out;
    auto kind = [&](int i) { return m[size_t(tiles[size_t(i)].x)][size_t(tiles[size_t(i)].y)]; };
    std::vector<std::pair<int, int>> pairs;  // tiles of one kind, the only ones that can go
    uint32_t pictures = 0;
    for (int i = 0; i < out.tiles; ++i) {
        if (kind(i) == MatchItemType::Special) pictures |= uint32_t(1) << i;
        for (int j = i + 1; j < out.tiles; ++j)
            if (kind(i) == kind(j)) pairs.push_back({i, j});
    }
    // One bit per tile: 4 tiles give 16 - 1 = 15. Shifting a 32-bit value by 32 is undefined,
    // hence the separate case.
    const uint32_t all = out.tiles == 32 ? ~uint32_t(0) : (uint32_t(1) << out.tiles) - 1;
    // The extra word serves small boards: 4 tiles have 16 subsets, and 16 / 64 is 0.
    std::vector<uint64_t> seen((size_t(1) << out.tiles) / 64 + 1, 0);
    // True the first time a set is met. Set 200 is bit 8 of word 3, as 200 = 3 * 64 + 8.
    auto mark = [&](uint32_t set) {
        uint64_t& word = seen[set >> 6];
        uint64_t bit = uint64_t(1) << (set & 63);
        if (word & bit) return false;
        word |= bit;
        return true;
    };
    // Every pair removes two tiles, so a breadth-first layer is every position after d pairs.
    std::vector<uint32_t> layer{all}, next;
    mark(all);
    for (int depth = 0; !layer.empty(); ++depth) {
        next.clear();
        for (uint32_t set : layer) {
            ++out.positions;
            if ((set & pictures) == 0) {
                ++out.won;
                if (out.shortest < 0) out.shortest = depth;
                continue;  // the board is over once won
            }
            // Cells outside the set must read as empty to FindPath, so this relies on Empty being
            // the zero value of its enum.
            PairLinkMatrix here{};
            for (int i = 0; i < out.tiles; ++i)
                if (set & (uint32_t(1) << i))
                    here[size_t(tiles[size_t(i)].x)][size_t(tiles[size_t(i)].y)] = kind(i);
            bool moved = false;
            for (auto [i, j] : pairs) {
                uint32_t both = (uint32_t(1) << i) | (uint32_t(1) << j);
                if ((set & both) != both) continue;
                if (!PairLinkRule::FindPath(here, tiles[size_t(i)], tiles[size_t(j)])) continue;
                // Set before the mark test: a move into a position already found still means this
                // one is not stuck.
                moved = true;
                if (mark(set & ~both)) next.push_back(set & ~both);
            }
            if (!moved) ++out.deadEnds;
        }
        std::swap(layer, next);
    }
    out.complete = true;
    return out;
}

}  // namespace PairLinkSolver
