/*
 * Finds screen points where a tap lands on a room's floor or on a given object. Both searches lay
 * a grid over a collider's bounding box and drop the points that lie outside the shape, off
 * screen, behind another collider or under an interface widget. Of the rest they return the one
 * with the lowest score, or nullopt when none is left. Nothing is kept between calls, so a point
 * holds only for the camera and scene at that moment.
 */
#include "app/autoplay/players/house_floor.h"

#include <cmath>

#include "app/autoplay/screen.h"
#include "house/level_manager.h"
#include "platform/collider2d.h"
#include "platform/event_system.h"
#include "platform/physics2d.h"
#include "platform/screen.h"

namespace app::autoplay {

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

// The far edges are exclusive: on a screen 720 wide, x = 719.5 is inside and x = 720 is not.
bool OnScreen(engine::Vector2 s) {
    return s.x >= 0 && s.y >= 0 && s.x < float(engine::Screen::width()) &&
           s.y < float(engine::Screen::height());
}

namespace {
// Climbs the parents, so a hit on a child of the object counts as a hit on the object itself.
bool Within(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parentObject())
        if (o == root) return true;
    return false;
}
}  // namespace

std::optional<engine::Vector2> OnScreenPointOf(engine::GameObject* o) {
    if (!Shown(o)) return std::nullopt;
    constexpr int kSteps = 5;
    // Colliders are tried in turn and the first with a reachable point wins, even if a later one
    // has a point nearer its own middle.
    for (auto* c : o->GetComponentsInChildren<engine::Collider2D>(false)) {
        if (!c->isActiveAndEnabled()) continue;
        engine::Shape2D shape = c->WorldShape();
        if (shape.kind == engine::Shape2D::None) continue;
        engine::Vector2 mid = (shape.min + shape.max) * 0.5f;
        engine::Vector2 half = (shape.max - shape.min) * 0.5f;
        std::optional<engine::Vector2> best;
        float bestScore = 0;
        for (int iy = -kSteps; iy <= kSteps; ++iy)
            for (int ix = -kSteps; ix <= kSteps; ++ix) {
                // Steps run from -5 to 5 and reach 90% of the half size, which keeps points off
                // the very edge. With half.x = 2, ix = 5 lies 1.8 from the middle.
                engine::Vector2 p{mid.x + half.x * 0.9f * ix / kSteps,
                                  mid.y + half.y * 0.9f * iy / kSteps};
                float score = std::fabs(float(ix)) + std::fabs(float(iy));
                // The cheap tests come first: a point that cannot beat the best so far skips both
                // raycasts.
                if ((best && score >= bestScore) || !shape.Contains(p)) continue;
                auto screen = ScreenOfWorld({p.x, p.y, 0});
                if (!screen || !OnScreen(*screen)) continue;
                // A ray of no length asks which collider lies at this very point.
                if (!Within(engine::Physics2D::Raycast(p, {0, 0}, 0).gameObject(), o)) continue;
                if (engine::PointerHit hit = engine::EventSystem::Current().Raycast(*screen);
                    hit && hit.ui)
                    continue;
                best = *screen;
                bestScore = score;
            }
        if (best) return best;
    }
    return std::nullopt;
}

std::optional<engine::Vector2> BareFloor(engine::Collider2D& floor, std::optional<float> towardX) {
    if (!floor.isActiveAndEnabled()) return std::nullopt;
    engine::Shape2D shape = floor.WorldShape();
    if (shape.kind == engine::Shape2D::None) return std::nullopt;
    engine::Vector2 mid = (shape.min + shape.max) * 0.5f, half = (shape.max - shape.min) * 0.5f;
    constexpr int kSteps = 12;
    std::optional<engine::Vector2> best;
    float bestScore = 0;
    for (int iy = -kSteps; iy <= kSteps; ++iy)
        for (int ix = -kSteps; ix <= kSteps; ++ix) {
            engine::Vector2 p{mid.x + half.x * 0.95f * ix / kSteps,
                              mid.y + half.y * 0.9f * iy / kSteps};
            if (!shape.Contains(p)) continue;
            auto screen = ScreenOfWorld({p.x, p.y, 0});
            if (!screen || !OnScreen(*screen)) continue;
            // The hit must be the floor's own object; unlike in OnScreenPointOf, a child of it
            // counts as cover.
            if (engine::Physics2D::Raycast(p, {0, 0}, 0).gameObject() != floor.gameObject())
                continue;
            if (engine::PointerHit hit = engine::EventSystem::Current().Raycast(*screen);
                hit && hit.ui)
                continue;
            // With towardX the sideways distance decides and the row adds at most 0.12, so among
            // points of one column the row nearest the middle wins. Without it the score counts
            // grid steps from the middle of the floor's box.
            float score = towardX ? std::fabs(p.x - *towardX) + std::fabs(float(iy)) * 0.01f
                                  : std::fabs(float(ix)) + std::fabs(float(iy));
            if (!best || score < bestScore) {
                best = *screen;
                bestScore = score;
            }
        }
    return best;
}

}  // namespace app::autoplay
