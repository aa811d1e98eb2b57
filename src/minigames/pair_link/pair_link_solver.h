// Plays the pair-link rule on a plain grid: the pairs that can be cleared now, a search for an
// order that wins (both picture pairs cleared), and a check that no order of play can get stuck.
// Tests prove the shipped boards with it; the autoplay bot taps its answers.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "minigames/pair_link/pair_link_rule.h"

class PikachuGameplay;

struct PairLinkMove {
    Point p1;
    Point p2;
    bool operator==(const PairLinkMove&) const = default;
};

namespace PairLinkSolver {

// The board a live pair-link board plays on now.
PairLinkMatrix FromGameplay(const PikachuGameplay& board);

int CountSpecial(const PairLinkMatrix& m);
// Won once no picture piece is left.
bool IsWon(const PairLinkMatrix& m);
// Every pair of tiles that joins now, in reading order of the first tile.
std::vector<PairLinkMove> AvailableMoves(const PairLinkMatrix& m);
// Clears a pair; false (board unchanged) when the two do not join now.
bool Apply(PairLinkMatrix& m, const PairLinkMove& move);

struct Solution {
    bool solved = false;
    std::vector<PairLinkMove> moves;  // in play order; the last one clears the last picture pair
    size_t statesExplored = 0;
};
// Searches for an order of moves that wins. Gives up (solved false) after `maxStates` positions.
Solution Solve(const PairLinkMatrix& m, size_t maxStates = 1'000'000);

// The fewest pairs that win, in play order (breadth first over the tiles left); solved false
// when none is found within `maxStates` positions.
Solution Shortest(const PairLinkMatrix& m, size_t maxStates = 4'000'000);

struct DeadEndReport {
    bool complete = false;  // every reachable position was looked at
    bool stuck = false;     // some order of play reaches a position with picture pieces left
                            // and no pair that joins
    std::vector<PairLinkMove> stuckBy;  // the moves that lead there
    size_t states = 0;
};
// Looks at every position a player can reach before winning.
DeadEndReport FindDeadEnd(const PairLinkMatrix& m, size_t maxStates = 2'000'000);

// Every position a player can reach, counted exactly. A position is which tiles are left (the
// kinds never move), so the search marks them in one bit per set of tiles; it takes boards of up
// to `kMaxCensusTiles` tiles (2^28 bits, 32 MiB).
inline constexpr int kMaxCensusTiles = 28;
struct Census {
    bool complete = false;  // false: the board has more tiles than the search takes
    int tiles = 0;
    size_t positions = 0;  // reachable positions, the won ones included
    size_t won = 0;        // of those, won (the board is over there)
    size_t deadEnds = 0;   // not won and no pair joins: stuck
    int shortest = -1;     // fewest pairs that win; -1 when none does
};
Census CountPositions(const PairLinkMatrix& m);

}  // namespace PairLinkSolver
