// Moves and taps the garden and bedroom chapters share: the MC's walks at its walking pace,
// the story cat's runs, putting the camera, and a tap on one of the chapter's targets.
#pragma once

#include <functional>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

class MCController;
class MCCatController;
class LevelBase;
class InitGameplay;

namespace chapter {

// Seconds of a path through `points` at `rate` seconds per world unit.
float PathSeconds(const std::vector<engine::Vector3>& points, float rate);

// The MC walks ("Walk" looping, walking shoes) straight to `to` over `seconds`; `arrived` runs
// on arrival. Tied to `owner`: a chapter destroyed mid-walk drops the callback.
void WalkStraight(engine::Component* owner, MCController* mc, engine::Vector3 to, float seconds,
                  std::function<void()> arrived);
// The same at the MC's walking pace, the duration measured from `from`.
void WalkStraightFrom(engine::Component* owner, MCController* mc, engine::Vector3 from,
                      engine::Vector3 to, std::function<void()> arrived);
// The MC walks a linear path through `points` (the first is where it starts) at walking pace.
void WalkPath(engine::Component* owner, MCController* mc, std::vector<engine::Vector3> points,
              std::function<void()> arrived);

// The story cat runs straight from where it is to `to` over `seconds`.
void CatRun(engine::Component* owner, MCCatController* cat, engine::Vector3 to, float seconds,
            std::function<void()> arrived);

// The main camera's x; its y and z stay. Set directly, not kept inside the room.
void PutCameraX(float x);
// The camera's x kept inside the shown room's edges (through the camera controller).
void SetCameraX(float x);
// The camera's current position; the origin without a camera.
engine::Vector3 CameraAt();

// True on the frame the primary pointer is released over `target` (or one of its children),
// by a zero-length ray at the pointer's world position. Inactive targets never count.
bool ReleasedOn(const engine::GameObject* target);

// Hands the chapter's callbacks to the mini-game host on `step` and builds the game; false
// (logged) when the step has no host.
bool StartMiniGame(const char* chapter, engine::GameObject* step, std::function<void()> win,
                   std::function<void()> lose);

}  // namespace chapter
