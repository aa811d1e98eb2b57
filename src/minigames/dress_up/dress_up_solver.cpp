/*
 * Treats dress-up boards as a graph of positions joined by gestures. ForEachOutcome lists what
 * each gesture from one board leads to; Solve and FindDeadEnd feed those outcomes into
 * breadth-first searches that pack positions into a Key, so a repeat is caught by one map lookup.
 * Solve keeps only start and end cells while searching and has Gestures rebuild the ways once an
 * answer is found. Apply replays a single drag step by step. All three walks take their merge rule
 * from PartnerAt and must stay in agreement, or answers would not play as searched.
 */
#include "minigames/dress_up/dress_up_solver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <unordered_map>

namespace DressUpSolver {

namespace {

constexpr int kCells = kSize * kSize;
constexpr int kPicturePieces = 4;  // two picture pairs finish a board

bool OnBoard(int r, int c) {
    return r >= 0 && c >= 0 && r < kSize && c < kSize;
}

MatchItemType At(const Board& b, int r, int c) {
    // Off-board cells read as empty, so PartnerAt can look past an edge without a bounds check of
    // its own.
    return OnBoard(r, c) ? b[size_t(r * kSize + c)] : MatchItemType::Empty;
}

// The neighbour a piece of kind `t` resting at (r, c) merges with, in the order left, right,
// up, down; -1 when none. `picture` tells whether the merge is a collection.
int PartnerAt(const Board& b, MatchItemType t, int r, int c, bool& picture) {
    // The order decides which piece vanishes when several neighbours fit: with partners both left
    // and above, the left one is taken.
    const int order[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (auto& o : order) {
        int nr = r + o[0], nc = c + o[1];
        MatchItemType p = At(b, nr, nc);
        if (p == MatchItemType::Empty) continue;
        // Same kind is tested before the picture rule, so two picture pieces of one kind vanish as
        // a plain pair and add no collection.
        if (p == t) {
            picture = false;
            return nr * kSize + nc;
        }
        if (IsSpecialType(p) && IsSpecialType(t)) {
            picture = true;
            return nr * kSize + nc;
        }
    }
    return -1;
}

// Every gesture's outcome, without its way: calls `f(from, to, outcome)` once for each cell a
// piece can end on. The searches walk positions by this; `Gestures` gives the ways.
template <class F>
void ForEachOutcome(const Board& board, int collections, F&& f) {
    for (int s = 0; s < kCells; ++s) {
        MatchItemType t = board[size_t(s)];
        if (t == MatchItemType::Empty) continue;
        Board b = board;
        b[size_t(s)] = MatchItemType::Empty;  // the piece is in the finger now
        // One bit per cell; the 25 cells fit in 32 bits. A cell is marked when first reached, so
        // it enters the queue at most once and `open` cannot overflow.
        uint32_t visited = uint32_t(1) << s;
        int open[kCells];
        int head = 0, tail = 0;
        open[tail++] = s;
        while (head < tail) {
            int u = open[head++];
            const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (auto& st : steps) {
                int nr = u / kSize + st[0], nc = u % kSize + st[1];
                if (!OnBoard(nr, nc)) continue;
                int n = nr * kSize + nc;
                if ((visited >> n) & 1 || b[size_t(n)] != MatchItemType::Empty) continue;
                visited |= uint32_t(1) << n;
                bool picture = false;
                int partner = PartnerAt(b, t, nr, nc, picture);
                // `b` already lacks the carried piece, so a merge only has to clear the partner,
                // while a plain stop has to put the piece down at `n`.
                Outcome out{b, collections, partner >= 0};
                if (partner >= 0) {
                    out.board[size_t(partner)] = MatchItemType::Empty;
                    if (picture) ++out.collections;
                } else {
                    out.board[size_t(n)] = t;
                    open[tail++] = n;  // a merge ends the gesture; otherwise it can go on
                }
                // Reported for each cell reached, not just the far ends, because the finger may
                // let go anywhere on the way.
                f(s, n, out);
            }
        }
    }
}

// A position as two words: four bits a cell, and the collections above the last cell.
struct Key {
    // Cells 0 to 15 fill `lo`; cells 16 to 24 take the low 36 bits of `hi`, which leaves bit 40
    // and up free for the collections.
    uint64_t lo = 0, hi = 0;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        // Only spreads keys over the buckets; equality compares both words, so a collision costs
        // time but never mixes up positions.
        return size_t(k.lo * 0x9E3779B97F4A7C15ull ^ (k.hi + 0x632BE59BD9B4E019ull + (k.lo >> 29)));
    }
};

Key KeyOf(const Board& b, int collections) {
    Key k;
    for (int i = 0; i < kCells; ++i) {
        // Four bits hold kinds 0 to 15. A kind numbered 16 or more would be stored as another one
        // and make different boards look equal.
        uint64_t v = uint64_t(int(b[size_t(i)]) & 15);
        if (i < 16)
            k.lo |= v << (4 * i);
        else
            k.hi |= v << (4 * (i - 16));
    }
    k.hi |= uint64_t(collections) << 40;
    return k;
}

Board BoardOf(const Key& k) {
    Board b{};
    for (int i = 0; i < kCells; ++i) {
        uint64_t v = i < 16 ? (k.lo >> (4 * i)) : (k.hi >> (4 * (i - 16)));
        b[size_t(i)] = MatchItemType(int(v & 15));
    }
    return b;
}

int CollectionsOf(const Key& k) {
    // Two bits are enough because the searches never expand a position with two collections, so
    // the count stops at 2.
    return int((k.hi >> 40) & 3);
}

// The position a search reached and how: the gesture from its parent, by start and end cell.
struct Node {
    Key key;
    // Index into the search's node list, -1 for the starting position.
    int parent;
    uint8_t from, to;
};

// The gesture from `parent` that starts at `from` and ends at `to`.
Drag GestureBetween(const Board& parent, int from, int to) {
    // Gestures walks cells just as ForEachOutcome does, so an edge recorded by the search is found
    // again here by its two ends.
    for (Drag& d : Gestures(parent))
        if (d.row * kSize + d.col == from && d.endRow() * kSize + d.endCol() == to) return d;
    return {};
}

std::vector<Drag> LineTo(const std::vector<Node>& nodes, int at) {
    std::vector<Drag> line;
    // Walks from the won node back to the root, putting each gesture in front so that the line
    // comes out in playing order.
    for (int n = at; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent) {
        const Node& node = nodes[size_t(n)];
        line.insert(line.begin(), GestureBetween(BoardOf(nodes[size_t(node.parent)].key),
                                                 node.from, node.to));
    }
    return line;
}

}  // namespace

int Drag::endRow() const {
    return path.empty() ? row : path.back().row;
}

int Drag::endCol() const {
    return path.empty() ? col : path.back().col;
}

std::vector<Cell> Drag::Waypoints() const {
    std::vector<Cell> points{{row, col}};
    // Compares the step into each cell with the step out of it. From (2,2) through (2,3), (2,4),
    // (3,4) the result is (2,2), (2,4), (3,4): the way runs straight through (2,3) and turns at
    // (2,4).
    for (size_t i = 0; i < path.size(); ++i) {
        const Cell& before = i == 0 ? points.front() : path[i - 1];
        bool last = i + 1 == path.size();
        // A cell is a waypoint when the way turns there, or the gesture ends there.
        if (last || (path[i + 1].row - path[i].row) != (path[i].row - before.row) ||
            (path[i + 1].col - path[i].col) != (path[i].col - before.col))
            points.push_back(path[i]);
    }
    return points;
}

// Does not look at the board's edges; Apply refuses a path that leaves it. Direction None or a
// count below 1 gives an empty path, which Apply refuses too.
Drag Straight(int row, int col, DragDirection direction, int cells) {
    int dr = direction == DragDirection::Up ? -1 : direction == DragDirection::Down ? 1 : 0;
    int dc = direction == DragDirection::Left ? -1 : direction == DragDirection::Right ? 1 : 0;
    Drag d{row, col, {}};
    if (dr == 0 && dc == 0) return d;
    for (int i = 1; i <= cells; ++i) d.path.push_back({row + dr * i, col + dc * i});
    return d;
}

std::optional<Outcome> Apply(const Board& board, int collections, const Drag& drag) {
    if (drag.path.empty() || !OnBoard(drag.row, drag.col)) return std::nullopt;
    MatchItemType t = At(board, drag.row, drag.col);
    if (t == MatchItemType::Empty) return std::nullopt;
    Outcome out{board, collections, false};
    int r = drag.row, c = drag.col;
    for (size_t i = 0; i < drag.path.size(); ++i) {
        int nr = drag.path[i].row, nc = drag.path[i].col;
        if (!OnBoard(nr, nc) || std::abs(nr - r) + std::abs(nc - c) != 1) return std::nullopt;
        // Tested on the board as changed so far, so the way may cross the piece's own starting
        // cell again once it has left it.
        if (At(out.board, nr, nc) != MatchItemType::Empty) return std::nullopt;
        // The target is known to be empty, so the swap moves the piece and leaves an empty cell
        // behind.
        std::swap(out.board[size_t(r * kSize + c)], out.board[size_t(nr * kSize + nc)]);
        r = nr;
        c = nc;
        bool picture = false;
        int partner = PartnerAt(out.board, t, r, c, picture);
        if (partner >= 0) {
            // A merge takes the piece off the board, so a path with cells left after it cannot be
            // carried out.
            if (i + 1 != drag.path.size()) return std::nullopt;
            out.board[size_t(r * kSize + c)] = MatchItemType::Empty;
            out.board[size_t(partner)] = MatchItemType::Empty;
            out.merged = true;
            if (picture) ++out.collections;
        }
    }
    return out;
}

std::vector<Drag> Gestures(const Board& board) {
    std::vector<Drag> out;
    for (int s = 0; s < kCells; ++s) {
        MatchItemType t = board[size_t(s)];
        if (t == MatchItemType::Empty) continue;
        Board b = board;
        b[size_t(s)] = MatchItemType::Empty;  // the piece is in the finger now
        std::array<int, kCells> from;
        // -2 marks a cell not reached yet and -1 the start; any other value is the cell the piece
        // came from.
        from.fill(-2);
        from[size_t(s)] = -1;
        std::deque<int> open{s};
        while (!open.empty()) {
            int u = open.front();
            open.pop_front();
            const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (auto& st : steps) {
                int nr = u / kSize + st[0], nc = u % kSize + st[1];
                if (!OnBoard(nr, nc)) continue;
                int n = nr * kSize + nc;
                if (from[size_t(n)] != -2 || b[size_t(n)] != MatchItemType::Empty) continue;
                from[size_t(n)] = u;
                Drag d{s / kSize, s % kSize, {}};
                // Follows the cells back from `n` to the start. The queue works outwards by
                // distance, so this way is a shortest one.
                for (int k = n; k != s; k = from[size_t(k)])
                    d.path.insert(d.path.begin(), Cell{k / kSize, k % kSize});
                out.push_back(std::move(d));
                bool picture = false;
                if (PartnerAt(b, t, nr, nc, picture) < 0) open.push_back(n);  // a merge ends it
            }
        }
    }
    return out;
}

std::vector<Outcome> NextPositions(const Board& board, int collections) {
    std::vector<Outcome> out;
    ForEachOutcome(board, collections, [&](int, int, const Outcome& o) { out.push_back(o); });
    return out;
}

int CollectionsOn(const Board& board) {
    int pictures = 0;
    for (MatchItemType t : board) pictures += IsSpecialType(t);
    // Two pieces left give (4 - 2) / 2 = 1. An odd count rounds down, so three left give 0, and
    // more than four also count as 0.
    return pictures >= kPicturePieces ? 0 : (kPicturePieces - pictures) / 2;
}

std::optional<std::vector<Drag>> Solve(const Board& board, int collections, size_t maxStates) {
    if (collections >= 2) return std::vector<Drag>{};
    std::vector<Node> nodes{{KeyOf(board, collections), -1, 0, 0}};
    std::unordered_map<Key, int, KeyHash> seen{{nodes[0].key, 0}};
    int won = -1;
    // Positions are expanded in order of gestures played, so the first win found uses the fewest.
    // The limit is checked between expansions, so the list can end somewhat above `maxStates`; a
    // nullopt may mean the limit was hit rather than that no answer exists.
    for (size_t at = 0; at < nodes.size() && nodes.size() < maxStates && won < 0; ++at) {
        ForEachOutcome(BoardOf(nodes[at].key), CollectionsOf(nodes[at].key),
                       [&](int from, int to, const Outcome& next) {
                           // ForEachOutcome cannot be stopped midway, so outcomes after the win
                           // are ignored.
                           if (won >= 0) return;
                           Key k = KeyOf(next.board, next.collections);
                           // The map stores the index the node is about to get, so this has to
                           // come before the push.
                           if (!seen.emplace(k, int(nodes.size())).second) return;
                           nodes.push_back({k, int(at), uint8_t(from), uint8_t(to)});
                           if (next.collections >= 2) won = int(nodes.size()) - 1;
                       });
    }
    if (won < 0) return std::nullopt;
    return LineTo(nodes, won);
}

bool NeverStuckByCorners(const Board& board, std::string* why) {
    int empty = 0;
    std::array<int, 16> count{};
    for (MatchItemType t : board) {
        empty += t == MatchItemType::Empty;
        ++count[size_t(int(t) & 15)];
    }
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    // The premises are tested in turn and only the first that fails is named; `why` is left
    // untouched on success.
    if (empty == 0) return fail("no empty cell");
    if (count[size_t(MatchItemType::Special)] > 0) return fail("a picture piece of no corner");
    for (MatchItemType corner : {MatchItemType::SpecialTopLeft, MatchItemType::SpecialTopRight,
                                 MatchItemType::SpecialBottomLeft,
                                 MatchItemType::SpecialBottomRight})
        if (count[size_t(corner)] != 1) return fail("not one picture piece of every corner");
    return true;
}

// Searches forwards to collect the positions, then backwards from the won ones to mark those that
// can still win. Counting starts at 0 collections, so a board that has already lost a picture pair
// can never reach two and is reported as stuck.
DeadEndReport FindDeadEnd(const Board& board, size_t maxStates) {
    DeadEndReport out;
    std::vector<Key> keys{KeyOf(board, 0)};
    std::unordered_map<Key, int, KeyHash> seen{{keys[0], 0}};
    // The moves as (to, from) index pairs, to walk them backwards from the won positions.
    std::vector<std::pair<int, int>> moves;
    bool full = false;
    for (size_t at = 0; at < keys.size() && !full; ++at) {
        if (CollectionsOf(keys[at]) >= 2) continue;  // won: the board is over
        ForEachOutcome(BoardOf(keys[at]), CollectionsOf(keys[at]),
                       [&](int, int, const Outcome& next) {
                           Key k = KeyOf(next.board, next.collections);
                           auto [it, added] = seen.emplace(k, int(keys.size()));
                           if (added) {
                               if (keys.size() >= maxStates) full = true;
                               keys.push_back(k);
                           }
                           // Recorded for known positions as well: the backward walk needs each
                           // way into a position, not just the first one found.
                           moves.push_back({it->second, int(at)});
                       });
    }
    out.positions = keys.size();
    // With the search cut short, `stuck` stays false but says nothing; callers have to read
    // `complete` first.
    if (full) return out;
    out.complete = true;
    // Sorting groups the moves by the position they lead to, which the binary search below relies
    // on.
    std::sort(moves.begin(), moves.end());
    std::vector<bool> wins(keys.size(), false);
    std::vector<int> open;
    for (size_t i = 0; i < keys.size(); ++i)
        if (CollectionsOf(keys[i]) >= 2) {
            wins[i] = true;
            open.push_back(int(i));
        }
    while (!open.empty()) {
        int at = open.back();
        open.pop_back();
        // Source indices start at 0, so {at, -1} sorts just before the first move into `at`. With
        // moves (3,0), (3,2), (5,1) and `at` 3, the walk begins at (3,0) and stops at (5,1).
        auto it = std::lower_bound(moves.begin(), moves.end(), std::pair<int, int>{at, -1});
        for (; it != moves.end() && it->first == at; ++it)
            if (!wins[size_t(it->second)]) {
                wins[size_t(it->second)] = true;
                open.push_back(it->second);
            }
    }
    // A position left unmarked has no line of gestures to a win; one such position, the start
    // included, makes the board stuck.
    for (bool w : wins) out.stuck |= !w;
    return out;
}

}  // namespace DressUpSolver
