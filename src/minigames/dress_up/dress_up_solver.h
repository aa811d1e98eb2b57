// A solver for the dress-up match board: finds the shortest list of straight drags that
// completes the picture, under the board's rules (a piece slides through empty cells one at a
// time; at each new cell the first neighbour, in the order left, right, up, down, of the same
// kind or, for a picture piece, of another corner merges with it and ends the drag). Tests use
// it to prove boards can be finished, and bots to play them.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "minigames/dress_up/match_drag_item.h"

namespace DressUpSolver {

inline constexpr int kSize = 5;
using Board = std::array<MatchItemType, kSize * kSize>;  // row-major, row 0 at the top

struct Drag {
    int row = 0, col = 0;  // the piece
    DragDirection direction = DragDirection::None;
    int cells = 1;  // how many cells it slides
    int endRow() const;
    int endCol() const;
};

struct Outcome {
    Board board{};
    int collections = 0;  // picture pairs collected so far
    bool merged = false;  // the drag ended in a merge
};

// The board after one drag, or nullopt when the drag is not possible (no piece, a cell on the
// way is not empty, it leaves the board, or it merges before its last cell).
std::optional<Outcome> Apply(const Board& board, int collections, const Drag& drag);

// The fewest drags that bring the picture pairs collected to two; nullopt when there is none
// within `maxStates` board states.
std::optional<std::vector<Drag>> Solve(const Board& board, int maxStates = 2000000);

}  // namespace DressUpSolver
