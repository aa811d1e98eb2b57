// Where a finger can touch the free house: a bare spot of the current room's floor, or the part
// of a door or entrance that nothing covers, on screen.
#pragma once

#include <optional>

#include "platform/math.h"

class LevelManager;

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace app::autoplay {

// The floor collider of the room the MC is in, or nullptr.
engine::Collider2D* FloorOf(LevelManager& lm);
// A screen point of bare floor: from the middle of the screen outwards, or with `towardX` the
// one nearest to that world x.
std::optional<engine::Vector2> BareFloor(engine::Collider2D& floor,
                                         std::optional<float> towardX = std::nullopt);
bool OnScreen(engine::Vector2 screen);
// A screen point where a tap reaches the object: on one of its enabled colliders, on screen,
// with no interface widget (a button of the HUD, say) and no other collider over it. Nearest
// the collider's middle first; nullopt when no such point is in sight.
std::optional<engine::Vector2> OnScreenPointOf(engine::GameObject* o);

}  // namespace app::autoplay
