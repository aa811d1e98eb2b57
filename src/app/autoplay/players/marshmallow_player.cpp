// The marshmallow board: a solver's plan, replayed one move (two box taps) at a time. The plan
// is made again whenever the board is not the one it expects.
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"

namespace app::autoplay {
namespace {

// Plays one move per call and keeps the rest of the plan for later looks. The plan is tied to the
// board's contents alone, not to the game object.
class MarshmallowPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        MarshmallowGameplay* board = FindActive<MarshmallowGameplay>(c.host);
        if (!board) return Outcome::None;
        if (!board->idle()) return Outcome::Waiting;
        MarshmallowBoard now = board->CurrentBoard();
        if (MarshmallowSolver::IsSolved(now)) return Outcome::Waiting;
        // The plan starts empty, so the first look always gets here.
        if (next_ >= plan_.size() || now != expected_) {
            MarshmallowSolution s = MarshmallowSolver::Solve(now, 3);
            if (!s.solved) {
                c.failure = "the marshmallow board has no solution the solver finds";
                return Outcome::Waiting;
            }
            plan_ = s.moves;
            next_ = 0;
        }
        MarshmallowMove move = plan_[next_];
        // The move's numbers index lstBox, so they are checked against its size before use.
        if (move.fromBox >= int(board->lstBox.size()) || move.toBox >= int(board->lstBox.size()))
            return Outcome::Waiting;
        engine::Ref<MarshmallowBox> from = board->lstBox[move.fromBox];
        engine::Ref<MarshmallowBox> to = board->lstBox[move.toBox];
        if (!from || !to) return Outcome::Waiting;
        if (!TapAt(c.host, from->gameObject())) return Outcome::Waiting;
        // Lets the game run two frames between the taps, so they arrive as separate ones.
        c.host.StepFrames(2);
        if (!TapAt(c.host, to->gameObject())) return Outcome::Waiting;
        // The prediction starts from the board just read, because expected_ is still the old one
        // after a new plan. It is updated only once both taps have gone out; an earlier return
        // leaves the move to be tried again.
        expected_ = now;
        MarshmallowSolver::Apply(expected_, move.fromBox, move.toBox);
        ++next_;
        return Outcome::Acted;
    }

private:
    std::vector<MarshmallowMove> plan_;
    size_t next_ = 0;
    MarshmallowBoard expected_;
};
WH_AUTOPLAY_PLAYER(MarshmallowPlayer, order::MiniGames);

}  // namespace
}  // namespace app::autoplay
