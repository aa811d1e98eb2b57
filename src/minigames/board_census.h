// The shipped boards and what each asks of a player, measured with the mini-games' rules: the
// twenty marshmallow levels and every marshmallow, pair-link and dress-up board a chapter's
// mini-game host opens. The content tool prints the figures as a table; the difficulty tests
// read the same figures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "minigames/marshmallow/marshmallow_solver.h"

struct BoardFigures {
    std::string name;    // "marshmallow 7", "chapter 11", "chapter 2 test room"
    std::string game;    // "marshmallow", "pair-link" or "dress-up"
    std::string prefab;  // the board's template
    int shortest = -1;   // moves of a shortest answer; -1 when none was found
    bool shortestProven = false;
    size_t positions = 0;  // positions reachable from the start
    bool positionsComplete = false;
    size_t deadEnds = 0;     // reachable positions, not won, where no move leads on
    double randomWins = 0;   // share of random games won
    // How the board is known never to get stuck ("" when it is not): pair-link boards by a
    // search of every reachable position, dress-up boards by their pieces.
    std::string neverStuck;
    std::string puzzleKey;   // marshmallow: the start up to names and box order
    MarshmallowBoard marshmallow;  // marshmallow: the start
};

struct CensusOptions {
    MarshmallowSolver::MeasureOptions measure;
    // Runs one frame of the world the boards are built in (their boards lay out on start).
    std::function<void()> step;
    bool series = true;    // the twenty marshmallow levels
    bool chapters = true;  // the chapters' boards
};

namespace BoardCensus {

// The twenty marshmallow levels in play order, then the chapters' boards in chapter order (a
// template two chapters share is listed once, under the first). Needs a world and the shipped
// content; boards are built, measured and destroyed.
std::vector<BoardFigures> MeasureShippedBoards(const CensusOptions& options);

}  // namespace BoardCensus
