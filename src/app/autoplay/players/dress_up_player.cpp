// The dress-up match board: the solver's drags, one per look, each a finger dragged from the
// piece to the cell it must end on. The plan is made again whenever the board is not the one it
// expects (a drag that went astray).
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"

namespace app::autoplay {
namespace {

using DressUpSolver::Board;
using DressUpSolver::kSize;

constexpr int kPicturePieces = 4;  // two picture pairs finish a board

Board Read(const Match2Gameplay& game) {
    Board b{};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            MatchDragItem* item = game.ItemAt(r, c);
            b[size_t(r * kSize + c)] = item ? item->type : MatchItemType::Empty;
        }
    return b;
}

bool Busy(const Match2Gameplay& game) {
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (MatchDragItem* item = game.ItemAt(r, c); item && (item->merging || item->draging))
                return true;
    return false;
}

int PairsCollected(const Board& b) {
    int pictures = 0;
    for (MatchItemType t : b)
        if (IsSpecialType(t)) ++pictures;
    return (kPicturePieces - pictures) / 2;
}

// The fewest drags to the second picture pair from a board part-way through; the solver's own
// search covers the fresh board.
std::optional<std::vector<DressUpSolver::Drag>> Plan(const Board& board, int collections) {
    if (collections == 0) return DressUpSolver::Solve(board);
    struct Node {
        Board board;
        int collections;
        int parent;
        DressUpSolver::Drag drag;
    };
    auto key = [](const Board& b, int n) {
        std::string k(b.size() + 1, '\0');
        for (size_t i = 0; i < b.size(); ++i) k[i] = char('A' + int(b[i]));
        k.back() = char('0' + n);
        return k;
    };
    std::vector<Node> nodes{{board, collections, -1, {}}};
    std::unordered_map<std::string, int> seen{{key(board, collections), 0}};
    std::deque<int> open{0};
    const DragDirection dirs[] = {DragDirection::Up, DragDirection::Down, DragDirection::Left,
                                  DragDirection::Right};
    while (!open.empty() && nodes.size() < 500000) {
        int at = open.front();
        open.pop_front();
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c)
                for (DragDirection d : dirs)
                    for (int cells = 1; cells < kSize; ++cells) {
                        DressUpSolver::Drag drag{r, c, d, cells};
                        auto out = DressUpSolver::Apply(nodes[size_t(at)].board,
                                                        nodes[size_t(at)].collections, drag);
                        if (!out) continue;
                        std::string k = key(out->board, out->collections);
                        if (seen.count(k)) continue;
                        seen.emplace(k, int(nodes.size()));
                        nodes.push_back({out->board, out->collections, at, drag});
                        if (out->collections >= 2) {
                            std::vector<DressUpSolver::Drag> moves;
                            for (int n = int(nodes.size()) - 1; n > 0; n = nodes[size_t(n)].parent)
                                moves.insert(moves.begin(), nodes[size_t(n)].drag);
                            return moves;
                        }
                        open.push_back(int(nodes.size()) - 1);
                    }
    }
    return std::nullopt;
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
            int collections = PairsCollected(now);
            auto plan = Plan(now, collections);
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
        MatchDragItem* target = game->ItemAt(d.endRow(), d.endCol());
        if (!piece || !target) return Outcome::Waiting;
        auto from = ScreenOfWorld(piece->transform()->position());
        auto to = ScreenOfWorld(target->transform()->position());
        if (!from || !to) return Outcome::Waiting;
        auto out = DressUpSolver::Apply(expected_, collections_, d);
        c.host.Drag(piece->gameObject(), *from, *to, 0.4);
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
    engine::Ref<Match2Gameplay> unsolved_;
    Board unsolvedBoard_{};
};
WH_AUTOPLAY_PLAYER(DressUpPlayer, order::MiniGames);

}  // namespace
}  // namespace app::autoplay
