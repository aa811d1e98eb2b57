// The free house's first moment: until the MC has walked once, a hint asks for a tap on the
// floor and the MC stands still. The bot taps a bare spot of the current room's floor (one no
// cat, door or piece of décor covers), which passes the hint and lets the MC walk.
#include "app/autoplay/player.h"
#include "app/autoplay/players/house_floor.h"
#include "app/autoplay/screen.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"

namespace app::autoplay {
namespace {

class MoveTutorialPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        LevelManager* lm = LevelManager::Existing();
        if (!lm || lm->isGameplaying || !lm->StoryFinished()) return Outcome::None;
        if (PlayerDataPrefabs::PASS_MOVE_TUTORIAL()) return Outcome::None;
        if (!Shown(lm->moveTutorial.Get())) return Outcome::None;
        engine::Collider2D* floor = FloorOf(*lm);
        // The floor takes taps a moment after the hint comes up.
        if (!floor || !floor->isActiveAndEnabled()) return Outcome::Waiting;
        auto at = BareFloor(*floor);
        if (!at) {
            c.failure = "no bare spot of the floor to tap for the walking hint";
            return Outcome::Waiting;
        }
        c.host.Tap(floor->gameObject(), *at);
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(MoveTutorialPlayer, order::House - 10);

}  // namespace
}  // namespace app::autoplay
