/*
 * Searches board states breadth-first, with Apply deciding what a drag does. Solve takes states
 * from a queue, tries the drags of each piece, and stores every new state with its drag and its
 * parent, so that walking the parents back gives the path. States reached by fewer drags are
 * expanded first, which makes the first one with two picture pairs a shortest answer. Apply works
 * on a copy, so the caller's board stays as it was.
 */
#include "minigames/dress_up/dress_up_solver.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace DressUpSolver {

namespace {
// Rows count downwards, so Up is -1. None gives 0, 0, which Apply refuses.
void Step(DragDirection d, int& dr, int& dc) {
    dr = d == DragDirection::Up ? -1 : d == DragDirection::Down ? 1 : 0;
    dc = d == DragDirection::Left ? -1 : d == DragDirection::Right ? 1 : 0;
}

// Cells outside read as Empty, which lets MergeAt skip them at the edges. Apply has to test the
// bounds itself, or a piece could slide off the board.
MatchItemType At(const Board& b, int r, int c) {
    if (r < 0 || c < 0 || r >= kSize || c >= kSize) return MatchItemType::Empty;
    return b[size_t(r * kSize + c)];
}

// The merge rule at (r, c) for the piece there: 0 none, 1 an equal pair, 2 a picture pair.
int MergeAt(Board& b, int r, int c) {
    MatchItemType t = At(b, r, c);
    const int order[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (auto& o : order) {
        int nr = r + o[0], nc = c + o[1];
        MatchItemType p = At(b, nr, nc);
        if (p == MatchItemType::Empty) continue;
        // Equality is tested first: two equal corner pieces merge as a plain pair and collect
        // nothing, and only two different corners give 2.
        bool same = p == t;
        if (!same && !(IsSpecialType(p) && IsSpecialType(t))) continue;
        b[size_t(r * kSize + c)] = MatchItemType::Empty;
        b[size_t(nr * kSize + nc)] = MatchItemType::Empty;
        return same ? 1 : 2;
    }
    return 0;
}

// One letter per cell, then the pairs collected: the same board with 0 and with 1 collected is two
// states. One digit is enough, as the search stops at 2.
std::string Key(const Board& b, int collections) {
    std::string k(b.size() + 1, '\0');
    for (size_t i = 0; i < b.size(); ++i) k[i] = char('A' + int(b[i]));
    k.back() = char('0' + collections);
    return k;
}
}  // namespace

// From row 3, Up by 2 cells ends at row 1. The board is not consulted.
int Drag::endRow() const {
    int dr, dc;
    Step(direction, dr, dc);
    return row + dr * cells;
}

int Drag::endCol() const {
    int dr, dc;
    Step(direction, dr, dc);
    return col + dc * cells;
}

std::optional<Outcome> Apply(const Board& board, int collections, const Drag& drag) {
    int dr, dc;
    Step(drag.direction, dr, dc);
    if ((dr == 0 && dc == 0) || drag.cells < 1) return std::nullopt;
    Outcome out{board, collections, false};
    int r = drag.row, c = drag.col;
    if (At(board, r, c) == MatchItemType::Empty || r < 0 || c < 0 || r >= kSize || c >= kSize)
        return std::nullopt;
    for (int i = 1; i <= drag.cells; ++i) {
        int nr = r + dr, nc = c + dc;
        if (nr < 0 || nc < 0 || nr >= kSize || nc >= kSize) return std::nullopt;
        if (At(out.board, nr, nc) != MatchItemType::Empty) return std::nullopt;
        std::swap(out.board[size_t(r * kSize + c)], out.board[size_t(nr * kSize + nc)]);
        r = nr;
        c = nc;
        // Tested after every single step, as the game does after each swap, so a neighbour passed
        // on the way also ends the slide.
        int merge = MergeAt(out.board, r, c);
        if (merge) {
            // A merge at the second cell makes a 3-cell drag invalid; the same drag with cells 2
            // is the valid one.
            if (i != drag.cells) return std::nullopt;
            out.merged = true;
            if (merge == 2) ++out.collections;
        }
    }
    return out;
}

std::optional<std::vector<Drag>> Solve(const Board& board, int maxStates) {
    struct Node {
        Board board;
        int collections;
        int parent;
        Drag drag;
    };
    std::vector<Node> nodes{{board, 0, -1, {}}};
    std::unordered_map<std::string, int> seen{{Key(board, 0), 0}};
    std::deque<int> open{0};
    const DragDirection dirs[4] = {DragDirection::Up, DragDirection::Down, DragDirection::Left,
                                   DragDirection::Right};
    // The limit is tested once per expanded state, so the list can pass it by the successors of
    // one state.
    while (!open.empty() && int(nodes.size()) < maxStates) {
        int at = open.front();
        open.pop_front();
        for (int r = 0; r < kSize; ++r) {
            for (int c = 0; c < kSize; ++c) {
                if (At(nodes[size_t(at)].board, r, c) == MatchItemType::Empty) continue;
                for (DragDirection d : dirs) {
                    for (int k = 1; k < kSize; ++k) {
                        Drag drag{r, c, d, k};
                        // Nodes are reached by index each time, because the push_back below may
                        // move them and would leave a reference dangling.
                        auto next =
                            Apply(nodes[size_t(at)].board, nodes[size_t(at)].collections, drag);
                        // A longer drag crosses the same cells, so once k cells are refused, k + 1
                        // would be too.
                        if (!next) break;
                        std::string key = Key(next->board, next->collections);
                        if (!seen.count(key)) {
                            seen.emplace(key, int(nodes.size()));
                            nodes.push_back({next->board, next->collections, at, drag});
                            if (next->collections >= 2) {
                                std::vector<Drag> path;
                                // The root has parent -1 and no drag of its own, so the walk stops
                                // before it. Inserting at the front puts the first drag first.
                                for (int n = int(nodes.size()) - 1; nodes[size_t(n)].parent >= 0;
                                     n = nodes[size_t(n)].parent)
                                    path.insert(path.begin(), nodes[size_t(n)].drag);
                                return path;
                            }
                            open.push_back(int(nodes.size()) - 1);
                        }
                        if (next->merged) break;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace DressUpSolver
