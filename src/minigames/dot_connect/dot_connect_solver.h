// Answers for the dot-connect puzzle: which point to drag onto which, and whether a puzzle's
// content can be won at all. Tests prove the shipped puzzles with it; the autoplay bot drags its
// answers.
#pragma once

#include <string>
#include <vector>

class ConnectGameplay;

struct DotConnectLink {
    int from = 0;  // index in `connects` of the point to drag from (first group)
    int to = 0;    // index of its partner (second group)
    bool operator==(const DotConnectLink&) const = default;
};

namespace DotConnectSolver {

struct Answer {
    bool solvable = false;
    std::vector<DotConnectLink> links;  // one per pair, in list order of the first group
    std::string problem;                // why it cannot be won, when it cannot
};

// Every point of the first group must name a partner in the second group that names it back.
// Works on the list as laid out; the puzzle need not have started.
Answer Solve(const ConnectGameplay& puzzle);

}  // namespace DotConnectSolver
