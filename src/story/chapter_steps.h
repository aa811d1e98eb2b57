// The small steps the chapters' scripts are made of: finding the house's pieces, putting the MC
// in its room, walks and runs timed by distance, the camera, the tap test on one object and the
// step's mini-game with the room cleared while its board is up.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "house/house_types.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "story/story_lines.h"

class LevelBase;
class InitGameplay;
class MCController;
class MCCatController;
class LivingRoomController;
class BedRoomController;
class GardenController;

namespace chapter {

inline constexpr engine::Vector3 kFacingRight{0, 0, 0};
inline constexpr engine::Vector3 kFacingLeft{0, 180, 0};
// The facing of a walk from x `fromX` to x `toX` (right when it goes nowhere).
inline engine::Vector3 FacingTo(float fromX, float toX) {
    return toX < fromX ? kFacingLeft : kFacingRight;
}
// The camera stands this far right of the MC when a living-room chapter begins.
inline constexpr float LIVING_ROOM_CAMERA_LEAD = 2;
// Seconds the MC thinks before a chapter's first bubble.
inline constexpr float THINK_SECONDS = 2;

// ---- the house's pieces ----

// The chapter's cat (cat 0 of the level manager), or nullptr.
MCCatController* StoryCat();
LivingRoomController* LivingRoom();
BedRoomController* BedRoom();
GardenController* Garden();
// World position of an anchor of the chapter's content; the origin when it is missing.
engine::Vector3 At(const engine::Ref<engine::Transform>& anchor);
void SetShown(engine::GameObject* object, bool shown);
// Shows an offered item's add button (the rooms keep them hidden until a chapter offers one);
// a missing button is logged.
void ShowAddButton(engine::GameObject* button);
// Shows a speech bubble with the line in the player's language, then `next` once it is closed;
// without bubbles the line is skipped.
void Bubble(BubbleType type, SpokenLine text, std::function<void()> next);
// One speech bubble of a script; the MC's unless said otherwise.
struct Line {
    BubbleType type = BubbleType::MCBubble;
    SpokenLine text;
    consteval Line(std::string_view said) : text(said) {}
    consteval Line(BubbleType by, std::string_view said) : type(by), text(said) {}
};
// Shows `lines` one after the other, each once the one before is closed; `done` after the last.
// A chapter gone while a bubble is open does not go on.
void SayInTurn(LevelBase& level, std::vector<Line> lines, std::function<void()> done);

// ---- staging ----

// `room` shown, the MC shown and reset at `mcPos` with `facing`.
void Stage(LevelBase& level, HousePosition room, engine::Vector3 mcPos, engine::Vector3 facing);
// The art of `room` made ahead: called a step or a walk before the script shows it, so its
// first frame does not wait for the room's big rasters.
void RoomSoon(HousePosition room);
// Walking shoes and "Thinking" looping; `then` after the thinking pause.
void ThinkThen(LevelBase& level, std::function<void()> then);
// The MC back to "Idle" looping; with `idleShoes` the walking shoes come off too.
void Idle(LevelBase& level, bool idleShoes = false);
// The story cat shown, standing at `at`.
void StageCat(engine::Vector3 at);

// ---- moves ----

// Sum of the legs from `from` through `points`.
float PathLength(engine::Vector3 from, const std::vector<engine::Vector3>& points);
// Straight move of `mover` to `to` over `seconds` with the default easing; `done` on arrival
// (at once without a mover). Tied to `owner`: its destruction ends the move without `done`.
void MoveFor(engine::Component* owner, engine::Component* mover, engine::Vector3 to, float seconds,
             std::function<void()> done = nullptr);
// The same over |mover - to| x `rate` seconds.
void MoveAt(engine::Component* owner, engine::Component* mover, engine::Vector3 to, float rate,
            std::function<void()> done = nullptr);
// Linear, evenly paced path from where `mover` stands through `points` over `seconds`; the
// mover turns to face each leg.
void MovePath(engine::Component* owner, engine::Component* mover,
              std::vector<engine::Vector3> points, float seconds,
              std::function<void()> done = nullptr);

// The story cat shown and running from `from` to `to` at `rate` seconds per unit, then idle
// facing right; `then` on arrival (at once without a cat).
void CatRunsTo(engine::Component* owner, engine::Vector3 from, engine::Vector3 to, float rate,
               std::function<void()> then);

// "Walk" looping with the walking shoes.
void StartWalking(MCController* mc);
// The MC walks straight to `to` over `seconds`; `arrived` runs on arrival (at once, logged,
// without an MC).
void WalkStraight(engine::Component* owner, MCController* mc, engine::Vector3 to, float seconds,
                  std::function<void()> arrived);
// The same at the MC's walking pace, the duration measured from `from`.
void WalkStraightFrom(engine::Component* owner, MCController* mc, engine::Vector3 from,
                      engine::Vector3 to, std::function<void()> arrived);
// From the living room into the garden on foot: out through the garden door (just past the
// living room's wall), where the garden is shown and `inGarden` runs, then on to `to` in the
// garden; `arrived` at the end.
void WalkIntoGarden(engine::Component* owner, MCController* mc, engine::Vector3 from,
                    engine::Vector3 to, std::function<void()> inGarden,
                    std::function<void()> arrived);
// The MC walks a linear path through `points` (the first is where it starts) at walking pace.
void WalkPath(engine::Component* owner, MCController* mc, std::vector<engine::Vector3> points,
              std::function<void()> arrived);

// ---- the camera (the main camera, which carries the camera controller) ----

// The camera's transform, or nullptr without a camera.
engine::Transform* CameraTransform();
// The camera's position; the origin without a camera.
engine::Vector3 CameraAt();
// The camera's x set directly, its y and z kept; not kept inside the room.
void PutCameraX(float x);
// The camera's x kept inside the shown room's edges (through the camera controller).
void SetCameraX(float x);
// The camera's x put `lead` from the MC's, shortened as LookBeside does (kept inside the room
// unless `keepInRoom` is false); nothing without an MC.
void FollowMC(const LevelBase& level, float lead, bool keepInRoom = true);
// Pans the camera's x to `x` over `seconds`, every frame kept inside the room; `done` at the end
// (at once without a camera controller).
void PanCameraX(engine::Component* owner, float x, float seconds, std::function<void()> done);
// The x of the camera controller's left edge, or the camera's x without one.
float LeftEdgeX();
// A camera x `lead` from the MC's `mcX`, shortened so the MC keeps MC_ROOM (world units) from
// the screen's edge: a portrait view is too narrow for some of the story's looks aside.
inline constexpr float MC_ROOM = 0.8f;
float LookBeside(float mcX, float lead);

// ---- taps ----

// True on the frame the primary pointer is released over `target` (or one of its children), by
// a zero-length ray at the pointer's world position. An inactive target never counts.
bool Tapped(const engine::GameObject* target);

// What a chapter's script last waited for a tap on (the target `Tapped` was asked about) and the
// frame it asked in; what the story waits for must be where a finger can reach it.
struct AwaitedTap {
    engine::Ref<engine::GameObject> target;
    long long frame = -1;
};
const AwaitedTap& LastAwaitedTap();

// True on the frame `target` is tapped while the chapter is playable; the target is hidden then.
bool TakeTap(const LevelBase& level, engine::GameObject* target);

// ---- the step's mini-game ----

// The mini-game host of the level's stepObjs[index], or nullptr (logged).
InitGameplay* HostAt(const LevelBase& level, int index);
// Where a board is built: where its step put it, or centred on the camera's view (for a camera
// that follows the MC and stops wherever the room's edges let it).
enum class BoardAt { Step, View };
// Hands the host the chapter's callbacks (either may be empty) and builds its game; false
// without a host.
bool StartMiniGame(InitGameplay* host, std::function<void()> win, std::function<void()> lose,
                   BoardAt at = BoardAt::Step);

// What leaves the picture while a board covers the room: the MC alone, the MC and the story
// cat, or those and the room itself (whose furniture would take the board's taps).
enum class Aside { MC, MCAndCat, Room };
// `aside` true puts them away, false brings them back (the room first).
void StepAside(LevelBase& level, Aside who, bool aside);
// The board of stepObjs[index]: `who` step aside, then its game is built with `win` and `lose`.
void StartBoard(LevelBase& level, int index, Aside who, std::function<void()> win,
                std::function<void()> lose, BoardAt at = BoardAt::Step);
// After the board's win: `who` come back, the next step shows and nothing takes taps.
void EndBoard(LevelBase& level, Aside who);

}  // namespace chapter
