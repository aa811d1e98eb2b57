#include "minigames/pair_link/pair_link_rule.h"

#include <algorithm>

namespace PairLinkRule {

namespace {
MatchItemType At(const PairLinkMatrix& m, int x, int y) {
    return m[size_t(x)][size_t(y)];
}

// A has the smaller column (p1 on a tie); B the other.
void ByColumn(Point p1, Point p2, Point& a, Point& b) {
    a = p1.y <= p2.y ? p1 : p2;
    b = p1.y <= p2.y ? p2 : p1;
}

// A has the smaller row (p1 on a tie); B the other.
void ByRow(Point p1, Point p2, Point& a, Point& b) {
    a = p1.x <= p2.x ? p1 : p2;
    b = p1.x <= p2.x ? p2 : p1;
}
}  // namespace

bool InGrid(int x, int y) {
    return x >= 0 && x < PAIR_LINK_ROWS && y >= 0 && y < PAIR_LINK_COLS;
}

bool IsEmpty(const PairLinkMatrix& m, int x, int y) {
    return InGrid(x, y) && At(m, x, y) == MatchItemType::Empty;
}

bool CheckLineX(const PairLinkMatrix& m, int y1, int y2, int x) {
    for (int y = std::min(y1, y2) + 1; y < std::max(y1, y2); ++y)
        if (!IsEmpty(m, x, y)) return false;
    return true;
}

bool CheckLineY(const PairLinkMatrix& m, int x1, int x2, int y) {
    for (int x = std::min(x1, x2) + 1; x < std::max(x1, x2); ++x)
        if (!IsEmpty(m, x, y)) return false;
    return true;
}

// Two turns inside the bounding box, the middle piece down a column c between the two tiles:
// A -> (A.x, c) -> (B.x, c) -> B.
bool CheckRectX(const PairLinkMatrix& m, Point p1, Point p2, PairLinkPath& path) {
    Point a, b;
    ByColumn(p1, p2, a, b);
    for (int c = a.y; c <= b.y; ++c) {
        if (c > a.y && !IsEmpty(m, a.x, c)) return false;  // A's row is blocked from here on
        if (IsEmpty(m, b.x, c) && CheckLineY(m, a.x, b.x, c) && CheckLineX(m, c, b.y, b.x)) {
            path = {a, Point{a.x, c}, Point{b.x, c}, b};
            return true;
        }
    }
    return false;
}

// The mirror: the middle piece along a row r between the two tiles.
bool CheckRectY(const PairLinkMatrix& m, Point p1, Point p2, PairLinkPath& path) {
    Point a, b;
    ByRow(p1, p2, a, b);
    for (int r = a.x; r <= b.x; ++r) {
        if (r > a.x && !IsEmpty(m, r, a.y)) return false;
        if (IsEmpty(m, r, b.y) && CheckLineX(m, a.y, b.y, r) && CheckLineY(m, r, b.x, b.y)) {
            path = {a, Point{r, a.y}, Point{r, b.y}, b};
            return true;
        }
    }
    return false;
}

// A U-shaped path whose middle column lies beyond both tiles: to the right for type +1, to the
// left for -1. It stays inside the grid: a column past the edge ends the search.
bool CheckMoreLineX(const PairLinkMatrix& m, Point p1, Point p2, int type, PairLinkPath& path) {
    Point a, b;
    ByColumn(p1, p2, a, b);
    int c = type > 0 ? b.y : a.y;
    int row = type > 0 ? a.x : b.x;
    if (!IsEmpty(m, row, c) && a.y != b.y) return false;
    if (!CheckLineX(m, a.y, b.y, row)) return false;
    for (;;) {
        c += type;
        if (c < 0 || c >= PAIR_LINK_COLS) return false;
        if (!IsEmpty(m, a.x, c) || !IsEmpty(m, b.x, c)) return false;
        if (CheckLineY(m, a.x, b.x, c)) {
            path = {a, Point{a.x, c}, Point{b.x, c}, b};
            return true;
        }
    }
}

// The mirror: the middle row lies below both tiles for type +1, above them for -1.
bool CheckMoreLineY(const PairLinkMatrix& m, Point p1, Point p2, int type, PairLinkPath& path) {
    Point a, b;
    ByRow(p1, p2, a, b);
    int r = type > 0 ? b.x : a.x;
    int col = type > 0 ? a.y : b.y;
    if (!IsEmpty(m, r, col) && a.x != b.x) return false;
    if (!CheckLineY(m, a.x, b.x, col)) return false;
    for (;;) {
        r += type;
        if (r < 0 || r >= PAIR_LINK_ROWS) return false;
        if (!IsEmpty(m, r, a.y) || !IsEmpty(m, r, b.y)) return false;
        if (CheckLineX(m, a.y, b.y, r)) {
            path = {a, Point{r, a.y}, Point{r, b.y}, b};
            return true;
        }
    }
}

// One turn at either corner of the bounding box. The rectangle scans never try the corner that
// lies on the far tile's own column (and own row), so for tiles on a rising diagonal one of the
// two single-turn paths would go unfound; this catches it after every other shape was tried.
bool CheckCorner(const PairLinkMatrix& m, Point p1, Point p2, PairLinkPath& path) {
    if (p1.x == p2.x || p1.y == p2.y) return false;
    const Point corners[2] = {{p1.x, p2.y}, {p2.x, p1.y}};
    for (Point k : corners) {
        bool free = IsEmpty(m, k.x, k.y);
        bool fromP1 = k.x == p1.x ? CheckLineX(m, p1.y, k.y, p1.x) : CheckLineY(m, p1.x, k.x, p1.y);
        bool toP2 = k.x == p2.x ? CheckLineX(m, k.y, p2.y, p2.x) : CheckLineY(m, k.x, p2.x, p2.y);
        if (free && fromP1 && toP2) {
            path = {p1, k, k, p2};
            return true;
        }
    }
    return false;
}

int Found::Turns() const {
    // Pieces of no length (a corner repeated, a bend at a tile's own cell) turn nothing.
    std::vector<Point> corners;
    for (int i = 0; i < pointCount; ++i)
        if (corners.empty() || !(corners.back() == path[size_t(i)]))
            corners.push_back(path[size_t(i)]);
    int turns = 0;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        Point prev = corners[i - 1], here = corners[i], next = corners[i + 1];
        bool straight =
            (prev.x == here.x && here.x == next.x) || (prev.y == here.y && here.y == next.y);
        if (!straight) ++turns;
    }
    return turns;
}

std::optional<Found> FindPath(const PairLinkMatrix& m, Point p1, Point p2) {
    if (p1.Equal(p2) || !InGrid(p1.x, p1.y) || !InGrid(p2.x, p2.y)) return std::nullopt;
    if (At(m, p1.x, p1.y) != At(m, p2.x, p2.y)) return std::nullopt;
    Found f;
    if ((p1.x == p2.x && CheckLineX(m, p1.y, p2.y, p1.x)) ||
        (p1.y == p2.y && CheckLineY(m, p1.x, p2.x, p1.y))) {
        f.path = {p1, p2, p2, p2};
        f.pointCount = 2;
        return f;
    }
    f.pointCount = 4;
    if (CheckRectX(m, p1, p2, f.path) || CheckRectY(m, p1, p2, f.path) ||
        CheckMoreLineX(m, p1, p2, 1, f.path) || CheckMoreLineX(m, p1, p2, -1, f.path) ||
        CheckMoreLineY(m, p1, p2, 1, f.path) || CheckMoreLineY(m, p1, p2, -1, f.path) ||
        CheckCorner(m, p1, p2, f.path))
        return f;
    return std::nullopt;
}

}  // namespace PairLinkRule
