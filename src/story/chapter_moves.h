// Timed moves and taps of the chapters from the cat seat to the curtain: walks timed by their
// length, the camera kept on the MC, the tap test on one object and the step's mini-game.
#pragma once

#include <functional>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

class LevelBase;
class InitGameplay;
class MCController;
class MCCatController;

namespace chapter_moves {

inline constexpr engine::Vector3 kRight{0, 0, 0};
inline constexpr engine::Vector3 kLeft{0, 180, 0};

// Sum of the legs from `from` through `points`.
float PathLength(engine::Vector3 from, const std::vector<engine::Vector3>& points);

// Straight move of `t` to `to` over `seconds` with the default easing; `done` on arrival. Tied
// to `owner`: its destruction ends the move without `done`.
void MoveFor(engine::Component* owner, engine::Transform* t, engine::Vector3 to, float seconds,
             std::function<void()> done = nullptr);
// The same over |t - to| x `rate`.
void MoveAt(engine::Component* owner, engine::Transform* t, engine::Vector3 to, float rate,
            std::function<void()> done = nullptr);
// Linear path from where `t` stands through `points` over `seconds`, evenly paced.
void MovePath(engine::Component* owner, engine::Transform* t, std::vector<engine::Vector3> points,
              float seconds, std::function<void()> done = nullptr);

// "Walk" looping with the walking shoes.
void StartWalking(MCController* mc);

// The camera's position (the origin without a camera).
engine::Vector3 CameraAt();
// The main camera's transform moved to x, y and z unchanged, not clamped to the room.
void CameraDirectX(float x);
// The camera controller's clamped move to x, y and z unchanged.
void CameraClampedX(float x);

// True on the frame the pointer is released over `target` or one of its children, by a
// zero-length ray at the pointer's world position. An inactive target never counts.
bool Tapped(const engine::GameObject* target);

// The board covers the room: the MC and the story cat leave the picture while it is up
// (`aside`) and come back when it is won.
void StepAsideForBoard(MCController* mc, bool aside);

// The mini-game host of stepObjs[index], or nullptr (logged).
InitGameplay* HostAt(const LevelBase& level, int index);
// Builds the host's game where the camera looks, with `win` and `lose` (may be empty).
void StartMiniGame(InitGameplay* host, std::function<void()> win, std::function<void()> lose);

}  // namespace chapter_moves
