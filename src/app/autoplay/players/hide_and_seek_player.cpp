// Hide and seek: the play button, then the cat runs; once the seeker is on its way (a scan
// trigger has fired), the finger goes down as the cat reaches the next cover and stays down
// until the scan is over. A shown tutorial is answered the same way.
#include <cmath>
#include <optional>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/hide_and_seek/shiba_time_scan.h"
#include "platform/collider2d.h"
#include "platform/light2d.h"

namespace app::autoplay {
namespace {

// How near a cover's middle the cat must be to hide behind it, in world units.
constexpr float kCoverReach = 0.3f;
// Long enough for the seeker to walk up, scan and turn away.
constexpr double kHoldSeconds = 5;

class HideAndSeekPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        HnSGameplay* game = FindActive<HnSGameplay>(c.host);
        if (!game) return Outcome::None;
        if (game != board_.Get()) {
            board_ = game;
            handled_ = 0;
            press_.reset();
        }
        if (!game->start) {
            engine::GameObject* play = game->playBtn.Get();
            if (!Shown(play)) return Outcome::Waiting;  // won or caught: the chapter goes on
            press_ = HeadlessHost::ScreenPointOf(play);
            return TapCollider(c.host, play) ? Outcome::Acted : Outcome::Waiting;
        }
        // Where the finger holds: the play button's place, an empty spot of the board.
        engine::Vector2 at = press_.value_or(engine::Vector2{360, 640});
        bool tutorial = game->tutorial && game->tutorial->activeSelf();
        int fired = ScansFired(*game);
        if (tutorial || (fired > handled_ && game->canScan && CoverOverCat(*game))) {
            c.host.Hold(nullptr, at, kHoldSeconds);
            // A board won during the hold may be gone with its chapter's step.
            if (HnSGameplay* still = board_.Get()) handled_ = ScansFired(*still);
            return Outcome::Acted;
        }
        // The cat is running: watch it frame by frame so no cover slips past.
        c.host.StepFrame();
        return Outcome::Acted;
    }

private:
    static int ScansFired(const HnSGameplay& game) {
        int fired = 0;
        for (ShibaTimeScan* t : game.gameObject()->GetComponentsInChildren<ShibaTimeScan>(true))
            if (auto* collider = t->GetComponent<engine::Collider2D>();
                collider && !collider->enabled())
                ++fired;
        return fired;
    }
    static bool CoverOverCat(const HnSGameplay& game) {
        if (!game.catAnim) return false;
        float cat = game.catAnim->transform()->position().x;
        for (auto* o : game.gameObject()->GetComponentsInChildren<engine::LightOccluder2D>(true))
            if (std::fabs(o->transform()->position().x - cat) < kCoverReach) return true;
        return false;
    }

    engine::Ref<HnSGameplay> board_;
    int handled_ = 0;
    std::optional<engine::Vector2> press_;
};
WH_AUTOPLAY_PLAYER(HideAndSeekPlayer, order::MiniGames);

}  // namespace
}  // namespace app::autoplay
