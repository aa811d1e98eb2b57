// The dress-up match board: the solver's gestures, one per look, each a finger dragged from the
// piece through the cells its way turns at to the cell it must end on. The plan is made again
// whenever the board is not the one it expects (a drag that went astray).
#include <optional>
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"

namespace app::autoplay {
namespace {

using DressUpSolver::Board;
using DressUpSolver::kSize;

// Flattens the grid row by row, so cell (r, c) lands at index r * kSize + c. A cell without an
// item reads as Empty, which lets a whole board be compared by value with the one the plan
// expects.
Board Read(const Match2Gameplay& game) {
    Board b{};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            MatchDragItem* item = game.ItemAt(r, c);
            b[size_t(r * kSize + c)] = item ? item->type : MatchItemType::Empty;
        }
    return b;
}

// While a piece is merging or held, the grid is between two states. A board read at that moment
// could differ from the expected one and cost a plan that is still good, so Play checks this
// before it calls Read.
bool Busy(const Match2Gameplay& game) {
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (MatchDragItem* item = game.ItemAt(r, c); item && (item->merging || item->draging))
                return true;
    return false;
}

class DressUpPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        Match2Gameplay* game = FindActive<Match2Gameplay>(c.host);
        if (!game) return Outcome::None;
        if (game->solved() || Busy(*game)) return Outcome::Waiting;
        Board now = Read(*game);
        if (game != board_.Get() || next_ >= plan_.size() || now != expected_) {
            // A board the search gave up on is not searched again every look.
            if (game == unsolved_.Get() && now == unsolvedBoard_) {
                c.failure = "the dress-up board has no solution the solver finds";
                return Outcome::Waiting;
            }
            int collections = DressUpSolver::CollectionsOn(now);
            auto plan = DressUpSolver::Solve(now, collections);
            if (!plan || plan->empty()) {
                unsolved_ = game;
                unsolvedBoard_ = now;
                c.failure = "the dress-up board has no solution the solver finds";
                return Outcome::Waiting;
            }
            board_ = game;
            plan_ = *plan;
            next_ = 0;
            collections_ = collections;
            expected_ = now;
        }
        const DressUpSolver::Drag& d = plan_[next_];
        MatchDragItem* piece = game->ItemAt(d.row, d.col);
        if (!piece) return Outcome::Waiting;
        // The finger passes through the centre of every cell the way turns at.
        std::vector<engine::Vector2> points;
        for (const DressUpSolver::Cell& cell : d.Waypoints()) {
            MatchDragItem* at = game->ItemAt(cell.row, cell.col);
            auto screen = at ? ScreenOfWorld(at->transform()->position()) : std::nullopt;
            if (!screen) return Outcome::Waiting;
            points.push_back(*screen);
        }
        auto out = DressUpSolver::Apply(expected_, collections_, d);
        c.host.DragThrough(piece->gameObject(), points, 0.4);
        // Merges and corner fills run on after the finger lifts.
        c.host.StepSeconds(Match2Gameplay::MERGE_SECONDS + Match2Gameplay::MERGE_CHECK_DELAY);
        if (out) {
            expected_ = out->board;
            collections_ = out->collections;
        }
        ++next_;
        return Outcome::Acted;
    }

private:
    engine::Ref<Match2Gameplay> board_;
    std::vector<DressUpSolver::Drag> plan_;
    size_t next_ = 0;
    Board expected_{};
    int collections_ = 0;
    // The last board without a plan. The game object and the layout must both match for the search
    // to be skipped, so any change on the board allows a new one.
    engine::Ref<Match2Gameplay> unsolved_;
    Board unsolvedBoard_{};
};
WH_AUTOPLAY_PLAYER(DressUpPlayer, order::MiniGames);

}  // namespace
}  // namespace app::autoplay
