/*
 * Adds one constant to the sorting order of the drawn components under a board, one component type
 * after another. The additions pile up, so a second call would lift the same board twice; call it
 * once per board.
 */
#include "minigames/board_layer.h"

#include "platform/destructible.h"
#include "platform/light2d.h"
#include "platform/line_renderer.h"
#include "platform/particles.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite.h"

namespace board_layer {

namespace {

template <class T>
void Lift(engine::GameObject* board) {
    for (T* drawn : board->GetComponentsInChildren<T>(true)) drawn->sortingOrder += ABOVE_ROOM;
}

}  // namespace

void LiftAboveRoom(engine::GameObject* board) {
    if (!board) return;
    Lift<engine::SpriteRenderer>(board);
    Lift<engine::LineRenderer>(board);
    Lift<engine::SkeletonAnimation>(board);
    Lift<engine::ParticleSystem>(board);
    Lift<engine::LightOverlay2D>(board);
    Lift<engine::DestructibleSprite>(board);
}

}  // namespace board_layer
