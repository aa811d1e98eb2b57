/*
 * Checks a puzzle's list pair by pair without changing it, and returns the links or the first
 * reason for failure. Each point of the first half needs a partner in the second half that names
 * it back, and no other point there may catch a drop on the partner's middle first.
 * ConnectGameplay takes the first collider hit in list order, so the search here must keep that
 * order.
 */
#include "minigames/dot_connect/dot_connect_solver.h"

#include "minigames/dot_connect/connect_gameplay.h"
#include "platform/collider2d.h"

namespace DotConnectSolver {

namespace {
// Where a drop lands on a point: the middle of its collider (its position without one).
engine::Vector2 DropPoint(const ConnectPoint& p) {
    if (auto* c = p.GetComponent<engine::Collider2D>()) {
        engine::Shape2D s = c->WorldShape();
        if (s.kind == engine::Shape2D::Circle) return s.center;
        if (s.kind == engine::Shape2D::Polygon) return (s.min + s.max) * 0.5f;
    }
    return p.transform()->position();
}
}  // namespace

Answer Solve(const ConnectGameplay& puzzle) {
    Answer out;
    int n = int(puzzle.connects.size());
    int half = n / 2;
    // Drops the links gathered so far; solvable is still false, as it is set only after the last
    // pair.
    auto fail = [&](std::string why) {
        out.links.clear();
        out.problem = std::move(why);
        return out;
    };
    if (half == 0) return fail("no pairs");
    auto indexOf = [&](const ConnectPoint* p) {
        for (int i = 0; i < n; ++i)
            if (puzzle.connects[size_t(i)].Get() == p) return i;
        return -1;
    };
    for (int i = 0; i < half; ++i) {
        const ConnectPoint* p = puzzle.connects[size_t(i)].Get();
        if (!p) return fail("point " + std::to_string(i) + " is missing");
        const ConnectPoint* partner = p->trueConnect.Get();
        int j = indexOf(partner);
        if (j < 0) return fail("point " + std::to_string(i) + " has no partner in the list");
        // With 6 points, point 0 may name 3, 4 or 5; naming 2 fails here.
        if (j < half) return fail("point " + std::to_string(i) + "'s partner is in its own group");
        if (partner->trueConnect.Get() != p)
            return fail("point " + std::to_string(j) + " does not name point " + std::to_string(i) +
                        " back");
        // The partner names one point back, so this happens only when the same point stands twice
        // in the first half.
        for (auto& link : out.links)
            if (link.to == j)
                return fail("point " + std::to_string(j) + " is the partner of two points");
        // A drop searches the second group in list order: the partner must be the first hit.
        engine::Vector2 q = DropPoint(*partner);
        // If the partner is 4, a collider of point 3 over its middle fails the puzzle, while one
        // of point 5 does no harm once 4 itself is hit.
        for (int k = half; k < n; ++k) {
            const ConnectPoint* other = puzzle.connects[size_t(k)].Get();
            auto* c = other ? other->GetComponent<engine::Collider2D>() : nullptr;
            if (!c || !c->OverlapPoint(q)) continue;
            if (k != j)
                return fail("a drop on point " + std::to_string(j) + " lands on point " +
                            std::to_string(k));
            break;
        }
        out.links.push_back({i, j});
    }
    out.solvable = true;
    return out;
}

}  // namespace DotConnectSolver
