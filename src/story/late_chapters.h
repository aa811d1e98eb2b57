// Moves and taps the house chapters (dressing table to cat food) share: straight walks and path
// walks timed by distance, camera pans that stay inside the room, the chapter's mini-game host
// and the tap test on one target.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "house/house_types.h"
#include "house/rooms/item_type.h"
#include "platform/game_object.h"
#include "platform/math.h"

class LevelBase;
class InitGameplay;
class MCController;
class BedRoomController;

namespace late {

inline constexpr engine::Vector3 kFacingRight{0, 0, 0};
inline constexpr engine::Vector3 kFacingLeft{0, 180, 0};

// Sum of the legs from `from` through `points`.
float PathLength(engine::Vector3 from, const std::vector<engine::Vector3>& points);

// Straight move of `t` to `to` over |t - to| x `rate` (default easing); `done` on arrival.
// `owner` ends the move quietly when destroyed.
void MoveStraight(engine::Component* owner, engine::Transform* t, engine::Vector3 to, float rate,
                  std::function<void()> done = nullptr);
// The same with a duration given by the caller.
void MoveStraightFor(engine::Component* owner, engine::Transform* t, engine::Vector3 to,
                     float seconds, std::function<void()> done = nullptr);
// Linear path from where `t` stands through `points`, over `seconds`.
void MovePath(engine::Component* owner, engine::Transform* t, std::vector<engine::Vector3> points,
              float seconds, std::function<void()> done = nullptr);

// The level manager's bedroom, or nullptr.
BedRoomController* BedRoom();

// The camera's position, or the origin without a camera controller.
engine::Vector3 CameraAt();
// SetCameraPos with only x changed (kept inside the room's edges).
void CameraToX(float x);
// Pans the camera's x to `x` over `seconds`, every frame through SetCameraPos so it never
// leaves the room; `done` at the end (at once without a camera).
void PanCameraX(engine::Component* owner, float x, float seconds, std::function<void()> done);
// The x of the camera controller's left edge, or the camera's x without one.
float LeftEdgeX();

// The MC walking: "Walk" looping with the walking shoes.
void StartWalking(MCController* mc);

// True on the frame the pointer is released over `target` (or one of its children), found by a
// zero-length ray at the pointer's world position. An inactive target never counts.
bool TappedThisFrame(const engine::GameObject* target);

// A board lies over the room, and the room's furniture (the TV's collider, say) would take its
// taps: the room, the MC and the cat are put away while it is up and come back after the win.
void PutRoomAway(LevelBase& level);
void BringRoomBack(LevelBase& level);

// The mini-game host of stepObjs[index]; logged when missing.
InitGameplay* HostAt(const LevelBase& level, int index);
// Hands the host its win callback (no lose callback) and builds the game.
void StartMiniGame(InitGameplay* host, std::function<void()> win);

// The dance of a chapter's ending: smile, "Happy Dance" once and `roomCall` (the item shown
// for choosing); 0.833 s later "Idle".
void Dance(LevelBase* level, const std::function<void()>& roomCall, std::function<void()> then);
// The usual ending after the dance: the closing MC bubble, 0.5 s after its close the décor
// choice of `item`, then `finish`.
void Celebrate(LevelBase* level, std::function<void()> roomCall, std::string_view closing,
               ItemType item, std::function<void()> finish);

}  // namespace late
