/*
 * Explores orders of clearing pairs by depth-first search, either for one that wins or for one
 * that gets stuck. Both searches list the joinable pairs, apply each to a copy of the grid and
 * recurse, sharing a set of positions already visited and a limit on their number. The path rule
 * itself comes from PairLinkRule, so a move here is whatever FindPath accepts.
 */
#include "minigames/pair_link/pair_link_solver.h"

#include <cstdint>
#include <unordered_set>

#include "minigames/pair_link/pikachu_gameplay.h"

namespace PairLinkSolver {

namespace {
// The tiles left, one bit per cell: the kinds never change, so this names a position.
uint64_t Key(const PairLinkMatrix& m) {
    // The 49 cells fit in 64 bits; row 2, column 3 sets bit 2 * 7 + 3 = 17.
    uint64_t key = 0;
    for (int x = 0; x < PAIR_LINK_ROWS; ++x)
        for (int y = 0; y < PAIR_LINK_COLS; ++y)
            if (m[size_t(x)][size_t(y)] != MatchItemType::Empty)
                key |= uint64_t(1) << (x * PAIR_LINK_COLS + y);
    return key;
}

// Shared by every level of one recursion. `line` holds the moves from the start to the current
// position, and `gaveUp` tells a search cut short from one that ran out of moves.
struct Search {
    size_t maxStates;
    size_t explored = 0;
    std::unordered_set<uint64_t> seen;
    std::vector<PairLinkMove> line;
    bool gaveUp = false;
};

bool SolveFrom(PairLinkMatrix& m, Search& s) {
    if (IsWon(m)) return true;
    // Every move removes two tiles, so a position cannot recur within its own line. One seen
    // before was already searched without success.
    if (!s.seen.insert(Key(m)).second) return false;
    if (++s.explored > s.maxStates) {
        s.gaveUp = true;
        return false;
    }
    for (const PairLinkMove& move : AvailableMoves(m)) {
        // Each move is tried on its own copy, so going back needs no undo.
        PairLinkMatrix next = m;
        Apply(next, move);
        s.line.push_back(move);
        // Returns without popping, which leaves the whole winning line in `s.line`.
        if (SolveFrom(next, s)) return true;
        s.line.pop_back();
        // Once the limit is hit, every level returns at once instead of trying its remaining
        // moves.
        if (s.gaveUp) return false;
    }
    return false;
}

// True when a stuck position is reachable from here; `s.line` then leads to it.
bool StuckFrom(const PairLinkMatrix& m, Search& s) {
    // Tested before the move list, so a won board with no pairs left does not count as stuck.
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
    // Counts exactly the kind Special; the four corner kinds are not included.
    for (auto& r : m)
        for (MatchItemType t : r) n += t == MatchItemType::Special;
    return n;
}

bool IsWon(const PairLinkMatrix& m) {
    return CountSpecial(m) == 0;
}

std::vector<PairLinkMove> AvailableMoves(const PairLinkMatrix& m) {
    std::vector<PairLinkMove> out;
    constexpr int cells = PAIR_LINK_ROWS * PAIR_LINK_COLS;
    for (int i = 0; i < cells; ++i) {
        Point a{i / PAIR_LINK_COLS, i % PAIR_LINK_COLS};
        if (m[size_t(a.x)][size_t(a.y)] == MatchItemType::Empty) continue;
        // Starting after i lists each pair once and never pairs a tile with itself.
        for (int j = i + 1; j < cells; ++j) {
            Point b{j / PAIR_LINK_COLS, j % PAIR_LINK_COLS};
            if (m[size_t(b.x)][size_t(b.y)] != m[size_t(a.x)][size_t(a.y)]) continue;
            if (PairLinkRule::FindPath(m, a, b)) out.push_back({a, b});
        }
    }
    return out;
}

bool Apply(PairLinkMatrix& m, const PairLinkMove& move) {
    // Two empty cells are of equal kind to FindPath, so they must be refused here. p1 has to lie
    // inside the grid, as it is indexed before FindPath checks the range.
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
    // Without a win, `moves` stays empty.
    if (out.solved) out.moves = s.line;
    out.statesExplored = s.explored;
    return out;
}

DeadEndReport FindDeadEnd(const PairLinkMatrix& m, size_t maxStates) {
    Search s;
    s.maxStates = maxStates;
    DeadEndReport out;
    out.stuck = StuckFrom(m, s);
    if (out.stuck) out.stuckBy = s.line;
    // True whenever the limit was not hit, including when the search ended early at a stuck
    // position.
    out.complete = !s.gaveUp;
    out.states = s.explored;
    return out;
}

}  // namespace PairLinkSolver
