// The rules of marshmallow sorting on a plain board, and a search that solves a board. Tests
// prove the shipped levels with it; the autoplay bot plays its answers through taps.
//
// Rules, as the board plays them: a move lifts the run of equal kinds on top of one box and puts
// all of it on another box that has room for the whole run (up to four); the kind on top of the
// other box does not matter. The puzzle is solved when every box is empty or holds four of one
// kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MarshmallowLevelData;

// Boxes in layout order, each bottom first.
using MarshmallowBoard = std::vector<std::vector<std::string>>;

struct MarshmallowMove {
    int fromBox = 0;
    int toBox = 0;
    int count = 0;  // marshmallows moved
    bool operator==(const MarshmallowMove&) const = default;
};

struct MarshmallowSolution {
    bool solved = false;
    std::vector<MarshmallowMove> moves;
    size_t statesExplored = 0;
};

namespace MarshmallowSolver {

inline constexpr int BOX_CAPACITY = 4;

// The number of equal kinds on top of a box; 0 for an empty box.
int TopRun(const std::vector<std::string>& box);
bool IsComplete(const std::vector<std::string>& box);
bool IsSolved(const MarshmallowBoard& board);
// Whether the top run of `from` may go onto `to`.
bool CanMove(const MarshmallowBoard& board, int from, int to);
// Plays a move; false, with the board unchanged, when it is refused.
bool Apply(MarshmallowBoard& board, int from, int to);
// Whether the move changes the position: carrying a whole box onto an empty one only trades two
// boxes' places.
bool Changes(const MarshmallowBoard& board, int from, int to);
// A dead end: not solved, and no move changes the position. Only undo, an extra box or a restart
// lead on from here.
bool IsStuck(const MarshmallowBoard& board);

// The board a level starts with: `totalBox` boxes (at least as many as the level lists), filled
// from the level's list.
MarshmallowBoard FromLevel(const MarshmallowLevelData& level);

// Searches for a way to solve `board`. With `weight` 1 the answer is a shortest one; larger
// weights find an answer sooner but maybe longer. Gives up (solved false) after `maxStates`.
MarshmallowSolution Solve(const MarshmallowBoard& board, double weight = 1,
                          size_t maxStates = 2'000'000);

// What a board asks of a player, for the content table and the difficulty tests.
struct MarshmallowFigures {
    int shortest = -1;            // moves of a shortest answer; -1 when none was found
    bool shortestProven = false;  // false: the search ran out and `shortest` is an upper bound
    size_t positions = 0;         // positions reachable from the start (boxes interchangeable)
    bool positionsComplete = false;  // false: the count stopped at the limit
    size_t deadEnds = 0;          // of those, the dead ends (IsStuck)
    double randomWins = 0;        // share of random games won
};

struct MeasureOptions {
    int randomGames = 1000;
    // A random player taps a random box that can move and a random box that takes its run, one
    // move after another, and gives up after this many moves or when no move is left.
    int randomMoveLimit = 200;
    uint64_t seed = 1;
    size_t maxPositions = 400'000;
    size_t maxSearchStates = 2'000'000;
};

MarshmallowFigures Measure(const MarshmallowBoard& board, const MeasureOptions& options = {});

// The start position up to the kinds' names and the boxes' order: two boards with the same key
// are the same puzzle.
std::string PuzzleKey(const MarshmallowBoard& board);

}  // namespace MarshmallowSolver
