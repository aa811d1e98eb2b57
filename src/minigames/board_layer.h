// Draw order of a mini-game board. A board is built inside the room a chapter plays in, and its
// pictures are ordered among themselves from 0 like the room's, so the room's furniture would
// cover its tiles. Every board lifts itself above the room when it is built; speech bubbles and
// the HUD are canvases, drawn over every world picture whatever its order.
#pragma once

#include "platform/game_object.h"

namespace board_layer {

// The room's highest picture (the hint hand) is at 20.
inline constexpr int ROOM_TOP_ORDER = 20;
inline constexpr int ABOVE_ROOM = ROOM_TOP_ORDER + 1;

// Adds ABOVE_ROOM to the sorting order of every drawn thing under `board` (inactive ones
// included), keeping their order among themselves. Safe on nullptr.
void LiftAboveRoom(engine::GameObject* board);

}  // namespace board_layer
