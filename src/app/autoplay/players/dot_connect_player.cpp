// The dot-connect puzzle: each point the solver names is dragged onto its partner, one line per
// look; a line already in place is left alone.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dot_connect/dot_connect_solver.h"

namespace app::autoplay {
namespace {

class DotConnectPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        ConnectGameplay* puzzle = FindActive<ConnectGameplay>(c.host);
        if (!puzzle) return Outcome::None;
        if (puzzle->finished()) return Outcome::Waiting;
        DotConnectSolver::Answer answer = DotConnectSolver::Solve(*puzzle);
        if (!answer.solvable) {
            c.failure = "the dot-connect puzzle cannot be won: " + answer.problem;
            return Outcome::Waiting;
        }
        for (const DotConnectLink& link : answer.links) {
            ConnectPoint* from = puzzle->connects[size_t(link.from)].Get();
            ConnectPoint* to = puzzle->connects[size_t(link.to)].Get();
            if (!from || !to) continue;
            if (from->Linked() == to) continue;
            auto a = HeadlessHost::ScreenPointOf(from->gameObject());
            auto b = HeadlessHost::ScreenPointOf(to->gameObject());
            if (!a || !b) {
                c.failure = "a dot-connect point is off the screen";
                return Outcome::Waiting;
            }
            // A drop that never links (a point that will not take the drag) is stuck.
            if (puzzle == puzzle_.Get() && link.from == lastFrom_ && ++tries_ > 3) {
                c.failure = "a dot-connect line does not link when dropped on its partner";
                return Outcome::Waiting;
            }
            if (puzzle != puzzle_.Get() || link.from != lastFrom_) tries_ = 1;
            puzzle_ = puzzle;
            lastFrom_ = link.from;
            c.host.Drag(from->gameObject(), *a, *b, 0.3);
            c.host.StepFrames(2);
            return Outcome::Acted;
        }
        // Every line is in; the puzzle is about to report.
        return Outcome::Waiting;
    }

private:
    engine::Ref<ConnectGameplay> puzzle_;
    int lastFrom_ = -1;
    int tries_ = 0;
};
WH_AUTOPLAY_PLAYER(DotConnectPlayer, order::MiniGames);

}  // namespace
}  // namespace app::autoplay
