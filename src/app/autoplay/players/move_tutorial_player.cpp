// The free house's first moment: until the MC has walked once, a hint asks for a tap on the
// floor and the MC stands still. The bot taps a bare spot of the current room's floor (one no
// cat, door or piece of décor covers), which passes the hint and lets the MC walk.
#include <optional>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "data/player_data_prefabs.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "platform/collider2d.h"
#include "platform/event_system.h"
#include "platform/physics2d.h"

namespace app::autoplay {
namespace {

engine::Collider2D* FloorOf(LevelManager& lm) {
    switch (LevelManager::currentHousePosition) {
        case HousePosition::Garden:
            return lm.gardenCollider.Get();
        case HousePosition::LivingRoom:
            return lm.livingroomCollider.Get();
        case HousePosition::BedRoom:
            return lm.bedRoomCollider.Get();
    }
    return nullptr;
}

// A world point of the floor that a tap reaches: the floor is the top collider there and no
// interface widget lies over it. Looks from the middle outwards.
std::optional<engine::Vector2> BareFloor(engine::Collider2D& floor) {
    engine::Shape2D shape = floor.WorldShape();
    if (shape.kind == engine::Shape2D::None) return std::nullopt;
    engine::Vector2 mid = (shape.min + shape.max) * 0.5f, half = (shape.max - shape.min) * 0.5f;
    constexpr int kSteps = 6;
    for (int ring = 0; ring <= kSteps; ++ring)
        for (int iy = -ring; iy <= ring; ++iy)
            for (int ix = -ring; ix <= ring; ++ix) {
                if (ix != -ring && ix != ring && iy != -ring && iy != ring) continue;
                engine::Vector2 p{mid.x + half.x * 0.9f * ix / kSteps,
                                  mid.y + half.y * 0.9f * iy / kSteps};
                if (!shape.Contains(p)) continue;
                if (engine::Physics2D::Raycast(p, {0, 0}, 0).gameObject() != floor.gameObject())
                    continue;
                auto screen = ScreenOfWorld({p.x, p.y, 0});
                if (!screen) continue;
                if (engine::PointerHit hit = engine::EventSystem::Current().Raycast(*screen);
                    hit && hit.ui)
                    continue;
                return *screen;
            }
    return std::nullopt;
}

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
        c.host.Tap(*at);
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(MoveTutorialPlayer, order::House - 10);

}  // namespace
}  // namespace app::autoplay
