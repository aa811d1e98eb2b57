// A solver for the dress-up match board under the board's rules: one gesture carries one piece
// through empty cells, one neighbouring cell at a time, in a line or around corners; at each new
// cell the first neighbour, in the order left, right, up, down, of the same kind or, for a
// picture piece, of another picture piece merges with it and ends the gesture. It finds the
// fewest gestures that complete the picture, searches small boards completely for a position
// the picture can no longer be finished from, and says when a board can be shown never to get
// stuck without a search. Tests prove the shipped boards with it; the autoplay bot plays its
// answers.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "minigames/dress_up/match_drag_item.h"

namespace DressUpSolver {

inline constexpr int kSize = 5;
using Board = std::array<MatchItemType, kSize * kSize>;  // row-major, row 0 at the top

struct Cell {
    int row = 0, col = 0;
    bool operator==(const Cell&) const = default;
};

struct Drag {
    int row = 0, col = 0;    // the piece
    std::vector<Cell> path;  // the cells it enters, one neighbour after another
    int endRow() const;
    int endCol() const;
    // The start, every cell the path turns at, and the end: where a finger has to pass.
    std::vector<Cell> Waypoints() const;
};

// A drag of `cells` cells in a straight line.
Drag Straight(int row, int col, DragDirection direction, int cells);

struct Outcome {
    Board board{};
    int collections = 0;  // picture pairs collected so far
    bool merged = false;  // the gesture ended in a merge
};

// The board after one gesture, or nullopt when it is not possible (no piece, a cell on the way
// is not empty or not a neighbour of the one before, it leaves the board, or it merges before
// its last cell).
std::optional<Outcome> Apply(const Board& board, int collections, const Drag& drag);

// Every gesture that leaves a different board: for each piece, one way to each cell it can end
// on (the nearest by cells entered).
std::vector<Drag> Gestures(const Board& board);

// The boards every gesture leads to (the same as applying each of `Gestures`, without the ways).
std::vector<Outcome> NextPositions(const Board& board, int collections);

// Picture pairs already collected on a board that began with four picture pieces.
int CollectionsOn(const Board& board);

// The fewest gestures that bring the picture pairs collected to two; nullopt when there is none
// within `maxStates` positions.
std::optional<std::vector<Drag>> Solve(const Board& board, int collections = 0,
                                       size_t maxStates = 3'000'000);

// Whether the board can be shown never to get stuck without a search: at least one empty cell
// and exactly four picture pieces, one of each corner, no others. Any picture piece then merges
// as a collection with the first picture piece it comes to rest beside (none shares its kind),
// and pieces slide on a 5 x 5 board with an empty cell can always bring two chosen pieces side
// by side; merges only remove pieces. `why` names the premise that fails.
bool NeverStuckByCorners(const Board& board, std::string* why = nullptr);

struct DeadEndReport {
    bool complete = false;  // every reachable position was looked at
    bool stuck = false;     // some reachable position can no longer reach the win
    size_t positions = 0;   // reachable positions, the won ones included
};
// Looks at every position reachable from the board and at every one the win can be reached
// from; for small boards.
DeadEndReport FindDeadEnd(const Board& board, size_t maxStates = 2'000'000);

}  // namespace DressUpSolver
