// Script steps the three living-room chapters between the table and the TV share: the MC put in
// the room with the camera on it, the thinking pause, the offered item's add button, the tap test
// and the celebration that ends in the décor choice.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "house/rooms/item_type.h"
#include "platform/game_object.h"
#include "platform/math.h"

class LevelBase;

namespace living_room_script {

// Seconds the MC thinks before the chapter's first bubble.
inline constexpr float THINK_SECONDS = 2;
// The camera stands this far right of the MC.
inline constexpr float CAMERA_LEAD = 2;
inline constexpr float DANCE_SECONDS = 0.833f;
inline constexpr float CHOICE_DELAY = 0.5f;

// The living room shown, the MC shown and reset at `mcPos` facing right, and the camera put at
// once at the MC's x plus the lead (its y and z kept).
void Stage(LevelBase& level, engine::Vector3 mcPos);
// Walking shoes and "Thinking" looping; `then` after the thinking pause.
void ThinkThen(LevelBase& level, std::function<void()> then);
// The MC back to "Idle" looping.
void Idle(LevelBase& level);
// Shows or hides the MC (it steps aside while a board covers the room).
void ShowMC(LevelBase& level, bool shown);
// Draw-order lift of a board without a backdrop of its own: its pictures are ordered among
// themselves like the room's, so the sofa would cover its tiles. The room's highest picture
// (the hint hand) is at 20; the speech bubbles stay above at 40.
inline constexpr int BOARD_LIFT = 21;
// Lifts every sprite and line under `board` by BOARD_LIFT, keeping their order among
// themselves.
void LiftAboveRoom(engine::GameObject* board);
// Shows an offered item's add button; the room keeps them hidden until a chapter offers one.
void ShowAddButton(engine::GameObject* button);
// True on the frame the primary pointer is released over `target` or one of its children, by a
// zero-length ray at the pointer's world position. An inactive target never counts.
bool ReleasedOn(const engine::GameObject* target);
// Builds the mini-game of the host on `step` with the chapter's callbacks; false (logged) when
// the step has none.
bool StartMiniGame(const char* chapter, engine::GameObject* step, std::function<void()> win,
                   std::function<void()> lose);
// The celebration: smile and "Happy Dance", `roomSelecting` (the room's state call with
// selecting true), then "Idle" and the closing bubbles in turn, then after a pause the choice
// of `item`; `finish` runs on the pick.
void Celebrate(LevelBase& level, std::function<void()> roomSelecting,
               std::vector<std::string_view> closingLines, ItemType item,
               std::function<void()> finish);

}  // namespace living_room_script
