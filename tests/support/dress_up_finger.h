// A finger on the dress-up board: one gesture of the solver's, dragged from the piece through the
// centre of every cell its way turns at, as a player's finger would go.
#pragma once

#include <vector>

#include "app/headless_host.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "platform/camera.h"

namespace testing_support {

inline bool DragGesture(app::HeadlessHost& host, const Match2Gameplay& game,
                        const DressUpSolver::Drag& drag, double secondsPerLeg = 0.4) {
    MatchDragItem* piece = game.ItemAt(drag.row, drag.col);
    if (!piece) return false;
    std::vector<engine::Vector2> points;
    for (const DressUpSolver::Cell& cell : drag.Waypoints()) {
        MatchDragItem* at = game.ItemAt(cell.row, cell.col);
        if (!at) return false;
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(at->transform()->position());
        points.push_back({s.x, s.y});
    }
    return host.DragThrough(piece->gameObject(), points, secondsPerLeg);
}

}  // namespace testing_support
