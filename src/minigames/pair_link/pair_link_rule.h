// The pair-link rule on a plain 7 x 7 grid of kinds: two tiles of one kind join when a path of
// at most three straight pieces (two turns) runs between them through empty cells only, inside
// the grid. The board component, the solver and the tests all ask these functions.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "minigames/pair_link/match_item_type.h"

// A cell: x is the row (0 at the top), y the column (0 at the left).
struct Point {
    int x = 0;
    int y = 0;
    bool Equal(const Point& other) const { return x == other.x && y == other.y; }
    bool operator==(const Point&) const = default;
};

// A connection found between two cells.
struct PointLine {
    Point p1;
    Point p2;
};

inline constexpr int PAIR_LINK_ROWS = 7;
inline constexpr int PAIR_LINK_COLS = 7;

// Kinds by [row][column]; Empty where no tile is.
using PairLinkMatrix = std::array<std::array<MatchItemType, PAIR_LINK_COLS>, PAIR_LINK_ROWS>;

// The cells a path turns at, from one end to the other: 2 points for a straight path, 4 for the
// others (a one-turn path repeats its corner, so it still draws as three pieces).
using PairLinkPath = std::array<Point, 4>;

namespace PairLinkRule {

bool InGrid(int x, int y);
// Empty and inside the grid.
bool IsEmpty(const PairLinkMatrix& m, int x, int y);

// Row x is empty strictly between columns y1 and y2 (the end cells are not looked at).
bool CheckLineX(const PairLinkMatrix& m, int y1, int y2, int x);
// Column y is empty strictly between rows x1 and x2.
bool CheckLineY(const PairLinkMatrix& m, int x1, int x2, int y);

// The searches, each filling `path` when it finds one (see pair_link_rule.cpp for the shapes).
bool CheckRectX(const PairLinkMatrix& m, Point p1, Point p2, PairLinkPath& path);
bool CheckRectY(const PairLinkMatrix& m, Point p1, Point p2, PairLinkPath& path);
bool CheckMoreLineX(const PairLinkMatrix& m, Point p1, Point p2, int type, PairLinkPath& path);
bool CheckMoreLineY(const PairLinkMatrix& m, Point p1, Point p2, int type, PairLinkPath& path);
bool CheckCorner(const PairLinkMatrix& m, Point p1, Point p2, PairLinkPath& path);

struct Found {
    PairLinkPath path;
    int pointCount = 0;  // 2 for a straight path, else 4
    int Turns() const;   // 0, 1 or 2
};

// The first path in the order straight, CheckRectX, CheckRectY, CheckMoreLineX (+1, -1),
// CheckMoreLineY (+1, -1), CheckCorner; nullopt when the cells are one, differ in kind, or no
// path of at most two turns exists.
std::optional<Found> FindPath(const PairLinkMatrix& m, Point p1, Point p2);

}  // namespace PairLinkRule
