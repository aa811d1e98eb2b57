#include "minigames/marshmallow/marshmallow_solver.h"

#include <algorithm>
#include <map>
#include <queue>
#include <optional>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "minigames/marshmallow/marshmallow_level_data.h"

namespace MarshmallowSolver {

int TopRun(const std::vector<std::string>& box) {
    int n = 0;
    // On an empty box rbegin equals rend, so the loop stops before back() is evaluated.
    for (auto it = box.rbegin(); it != box.rend() && *it == box.back(); ++it) ++n;
    return n;
}

bool IsComplete(const std::vector<std::string>& box) {
    return int(box.size()) == BOX_CAPACITY && TopRun(box) == BOX_CAPACITY;
}

bool IsSolved(const MarshmallowBoard& board) {
    return std::all_of(board.begin(), board.end(),
                       [](const auto& box) { return box.empty() || IsComplete(box); });
}

bool CanMove(const MarshmallowBoard& board, int from, int to) {
    int n = int(board.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to || board[from].empty())
        return false;
    // The whole run must fit: 2 places taken and a run of 2 gives 4, which is allowed, while 3 and
    // 2 gives 5 and is refused.
    return int(board[to].size()) + TopRun(board[from]) <= BOX_CAPACITY;
}

bool Apply(MarshmallowBoard& board, int from, int to) {
    if (!CanMove(board, from, to)) return false;
    // Counted before either box changes. CanMove has ruled out from == to, so the insert never
    // copies a vector into itself.
    int run = TopRun(board[from]);
    auto& src = board[from];
    board[to].insert(board[to].end(), src.end() - run, src.end());
    src.resize(src.size() - run);
    return true;
}

bool Changes(const MarshmallowBoard& board, int from, int to) {
    if (!CanMove(board, from, to)) return false;
    return !(board[to].empty() && TopRun(board[from]) == int(board[from].size()));
}

bool IsStuck(const MarshmallowBoard& board) {
    if (IsSolved(board)) return false;
    int n = int(board.size());
    for (int from = 0; from < n; ++from)
        for (int to = 0; to < n; ++to)
            if (Changes(board, from, to)) return false;
    return true;
}

MarshmallowBoard FromLevel(const MarshmallowLevelData& level) {
    // A negative total counts as 0, and a list longer than the total wins: totalBox 5 with 7
    // listed boxes gives 7, which keeps the copy below in range.
    MarshmallowBoard board(
        std::max<size_t>(size_t(std::max(level.totalBox, 0)), level.boxes.size()));
    for (size_t i = 0; i < level.boxes.size(); ++i) board[i] = level.boxes[i].box;
    return board;
}

namespace {

constexpr int K = BOX_CAPACITY;

// A board packed as K bytes per box, bottom first, 0 for a free place.
using State = std::string;

// Stops at the first 0 byte, so it relies on a box having no gap below its top piece.
int Size(const State& s, int box) {
    int n = 0;
    while (n < K && s[box * K + n] != 0) ++n;
    return n;
}

int Run(const State& s, int box, int size) {
    if (size == 0) return 0;
    char top = s[box * K + size - 1];
    int n = 0;
    while (n < size && s[box * K + size - 1 - n] == top) ++n;
    return n;
}

bool Solved(const State& s, int boxes) {
    for (int b = 0; b < boxes; ++b) {
        int size = Size(s, b);
        if (size != 0 && (size != K || Run(s, b, size) != K)) return false;
    }
    return true;
}

// Boxes are interchangeable: states that differ only in box order are the same position.
State Canonical(const State& s, int boxes) {
    // These views point into `s`, so sorting them moves no box bytes; `out` then copies the boxes
    // in sorted order.
    std::vector<std::string_view> parts;
    parts.reserve(boxes);
    for (int b = 0; b < boxes; ++b) parts.emplace_back(s.data() + b * K, K);
    std::sort(parts.begin(), parts.end());
    State out;
    out.reserve(s.size());
    for (auto p : parts) out.append(p);
    return out;
}

// A lower bound on the moves left: a move mends at most one place where two kinds meet, and
// when several boxes have the same kind at the bottom all but one must be emptied, one move
// each. No move does both.
int Estimate(const State& s, int boxes) {
    int breaks = 0, duplicates = 0;
    char bottoms[256] = {};
    for (int b = 0; b < boxes; ++b) {
        int size = Size(s, b);
        // Bottom up, Mint, Lemon, Mint adds 2. A second box with Mint at the bottom adds 1 more
        // through the duplicate count below.
        for (int i = 1; i < size; ++i) breaks += s[b * K + i] != s[b * K + i - 1];
        // The cast keeps codes above 127 from becoming negative indices where char is signed.
        if (size > 0 && bottoms[uint8_t(s[b * K])]++ > 0) ++duplicates;
    }
    return breaks + duplicates;
}

// One reached position. `parent` indexes the node it came from, -1 for the start, and `g` is the
// number of moves made so far.
struct Node {
    State state;
    int parent;
    MarshmallowMove move;
    int g;
};

// The board packed, kinds numbered from 1 in order of appearance; nullopt for a board that
// cannot exist (a box over capacity, too many kinds).
std::optional<State> Pack(const MarshmallowBoard& board) {
    int boxes = int(board.size());
    std::map<std::string, char> codes;
    State start(size_t(boxes) * K, '\0');
    for (int b = 0; b < boxes; ++b) {
        if (int(board[b].size()) > K) return std::nullopt;
        for (size_t i = 0; i < board[b].size(); ++i) {
            auto [it, added] = codes.try_emplace(board[b][i], char(codes.size() + 1));
            start[b * K + i] = it->second;
        }
    }
    if (codes.size() > 250) return std::nullopt;
    return start;
}

// Every move of `state` as the position it leads to, with the move; `state` is not changed.
template <class Visit>
void ForEachMove(const State& state, int boxes, Visit&& visit) {
    for (int from = 0; from < boxes; ++from) {
        int fromSize = Size(state, from);
        int run = Run(state, from, fromSize);
        if (run == 0) continue;
        for (int to = 0; to < boxes; ++to) {
            if (to == from) continue;
            int toSize = Size(state, to);
            if (toSize + run > K) continue;
            State next = state;
            for (int i = 0; i < run; ++i) {
                next[to * K + toSize + i] = state[from * K + fromSize - run + i];
                next[from * K + fromSize - run + i] = 0;
            }
            visit(std::move(next), MarshmallowMove{from, to, run});
        }
    }
}

}  // namespace

MarshmallowSolution Solve(const MarshmallowBoard& board, double weight, size_t maxStates) {
    MarshmallowSolution result;
    int boxes = int(board.size());
    std::optional<State> packed = Pack(board);
    if (!packed) return result;
    const State& start = *packed;

    std::vector<Node> nodes;
    std::unordered_map<State, int> bestG;        // canonical state -> fewest moves found
    using Entry = std::tuple<double, int, int>;  // f, -g (deeper first on ties), node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

    nodes.push_back({start, -1, {}, 0});
    bestG.emplace(Canonical(start, boxes), 0);
    open.emplace(weight * Estimate(start, boxes), 0, 0);

    while (!open.empty()) {
        auto [f, negG, at] = open.top();
        open.pop();
        const int index = at;  // a plain variable, which every compiler lets the lambda below capture
        const int g = -negG;
        State state = nodes[index].state;
        if (bestG[Canonical(state, boxes)] < g) continue;  // reached more cheaply since
        if (Solved(state, boxes)) {
            for (int n = index; nodes[n].parent >= 0; n = nodes[n].parent)
                result.moves.push_back(nodes[n].move);
            std::reverse(result.moves.begin(), result.moves.end());
            result.solved = true;
            break;
        }
        if (++result.statesExplored > maxStates) break;

        int firstEmpty = -1;
        for (int b = 0; b < boxes && firstEmpty < 0; ++b)
            if (Size(state, b) == 0) firstEmpty = b;
        ForEachMove(state, boxes, [&](State&& next, const MarshmallowMove& move) {
            // Empty boxes are all alike; and a lone run moved to an empty box changes nothing.
            if (Size(state, move.toBox) == 0 &&
                (move.toBox != firstEmpty || move.count == Size(state, move.fromBox)))
                return;
            State key = Canonical(next, boxes);
            auto it = bestG.find(key);
            if (it != bestG.end() && it->second <= g + 1) return;
            bestG[key] = g + 1;
            nodes.push_back({std::move(next), index, move, g + 1});
            open.emplace(g + 1 + weight * Estimate(nodes.back().state, boxes), -(g + 1),
                         int(nodes.size() - 1));
        });
    }
    return result;
}

MarshmallowFigures Measure(const MarshmallowBoard& board, const MeasureOptions& options) {
    MarshmallowFigures figures;
    std::optional<State> packed = Pack(board);
    if (!packed) return figures;
    const int boxes = int(board.size());

    MarshmallowSolution shortest = Solve(board, 1, options.maxSearchStates);
    figures.shortestProven = shortest.solved;
    if (!shortest.solved) shortest = Solve(board, 3, options.maxSearchStates);
    if (shortest.solved) figures.shortest = int(shortest.moves.size());

    // Every position a player can reach, breadth first, up to the limit.
    std::unordered_set<State> seen{Canonical(*packed, boxes)};
    std::vector<State> frontier{*packed};
    figures.positionsComplete = true;
    while (!frontier.empty() && figures.positionsComplete) {
        std::vector<State> next;
        for (const State& state : frontier) {
            // A dead end as the board shows one (IsStuck): the only moves left carry a whole
            // box onto an empty one, which changes nothing.
            bool anyChange = false;
            ForEachMove(state, boxes, [&](State&& to, const MarshmallowMove& move) {
                anyChange |= Size(state, move.toBox) != 0 || move.count != Size(state, move.fromBox);
                if (seen.size() >= options.maxPositions) {
                    figures.positionsComplete = false;
                    return;
                }
                if (seen.insert(Canonical(to, boxes)).second) next.push_back(std::move(to));
            });
            if (!anyChange && !Solved(state, boxes)) ++figures.deadEnds;
        }
        frontier = std::move(next);
    }
    figures.positions = seen.size();

    // A random player keeps tapping at a dead end too; trading boxes there never wins.
    std::mt19937_64 random(options.seed);
    int won = 0;
    std::vector<State> choices;
    for (int game = 0; game < options.randomGames; ++game) {
        State state = *packed;
        for (int move = 0; move < options.randomMoveLimit && !Solved(state, boxes); ++move) {
            choices.clear();
            ForEachMove(state, boxes,
                        [&](State&& to, const MarshmallowMove&) { choices.push_back(std::move(to)); });
            if (choices.empty()) break;
            state = std::move(choices[std::uniform_int_distribution<size_t>(
                0, choices.size() - 1)(random)]);
        }
        won += Solved(state, boxes);
    }
    figures.randomWins = options.randomGames > 0 ? double(won) / options.randomGames : 0;
    return figures;
}

std::string PuzzleKey(const MarshmallowBoard& board) {
    std::optional<State> packed = Pack(board);
    if (!packed) return {};
    const int boxes = int(board.size());
    std::vector<char> kinds;
    for (char c : *packed)
        if (c != 0 && std::find(kinds.begin(), kinds.end(), c) == kinds.end()) kinds.push_back(c);
    // The least of the positions under every renaming of the kinds (boxes interchangeable).
    std::vector<char> names(kinds.size());
    for (size_t i = 0; i < names.size(); ++i) names[i] = char(i + 1);
    std::string best;
    do {
        State renamed = *packed;
        for (char& c : renamed)
            if (c != 0) c = names[size_t(std::find(kinds.begin(), kinds.end(), c) - kinds.begin())];
        State key = Canonical(renamed, boxes);
        if (best.empty() || key < best) best = std::move(key);
    } while (std::next_permutation(names.begin(), names.end()));
    return best;
}

}  // namespace MarshmallowSolver
