// The pair-link board: the solver's pairs, one per look, each two taps on its tiles. The plan is
// made again whenever the board is not the one it expects.
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"

namespace app::autoplay {
namespace {

class PairLinkPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        PikachuGameplay* board = FindActive<PikachuGameplay>(c.host);
        if (!board) return Outcome::None;
        // A shown path blocks taps; a finished board only plays its finale.
        if (!board->canClick || board->finaleStarted()) return Outcome::Waiting;
        PairLinkMatrix now = PairLinkSolver::FromGameplay(*board);
        if (PairLinkSolver::IsWon(now)) return Outcome::Waiting;
        if (board != board_.Get() || next_ >= plan_.size() || now != expected_) {
            // A board the search gave up on is not searched again every look.
            if (board == unsolved_.Get() && now == unsolvedBoard_) {
                c.failure = "the pair-link board has no solution the solver finds";
                return Outcome::Waiting;
            }
            PairLinkSolver::Solution s = PairLinkSolver::Solve(now);
            if (!s.solved || s.moves.empty()) {
                unsolved_ = board;
                unsolvedBoard_ = now;
                c.failure = "the pair-link board has no solution the solver finds";
                return Outcome::Waiting;
            }
            board_ = board;
            plan_ = s.moves;
            next_ = 0;
            expected_ = now;
        }
        PairLinkMove move = plan_[next_];
        for (Point p : {move.p1, move.p2}) {
            ConnectSelectItem* tile = board->GetItem(p);
            if (!tile || !TapAt(c.host, tile->gameObject())) {
                c.failure = "a pair-link tile the solver names cannot be tapped";
                return Outcome::Waiting;
            }
        }
        PairLinkSolver::Apply(expected_, move);
        ++next_;
        c.host.StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
        return Outcome::Acted;
    }

private:
    engine::Ref<PikachuGameplay> board_;
    std::vector<PairLinkMove> plan_;
    size_t next_ = 0;
    PairLinkMatrix expected_{};
    engine::Ref<PikachuGameplay> unsolved_;
    PairLinkMatrix unsolvedBoard_{};
};
WH_AUTOPLAY_PLAYER(PairLinkPlayer, order::MiniGames);

}  // namespace
}  // namespace app::autoplay
