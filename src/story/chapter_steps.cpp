/*
 * Carries out the single steps of a chapter's script: staging the MC and the cat, speaking lines,
 * timed walks, camera moves, taps and the step's board. Steps that take time return at once and
 * hand control on through a callback, which is how a script strings them together. Where the
 * bubbles, the MC or the cat are missing, the speaking and moving steps call that callback
 * straight away so the story doesn't stall. The house is reached through Existing() lookups made
 * at each use, so a callback that runs later sees what is there by then. Tweens are linked to an
 * owner component, and the last awaited tap is the one piece of state kept here.
 */
#include "story/chapter_steps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/extensions.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "house/rooms/room_layout.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/tween.h"
#include "story/init_gameplay.h"
#include "story/level_base.h"

using engine::Vector3;

namespace chapter {

// ---- the house's pieces ----

MCCatController* StoryCat() {
    LevelManager* lm = LevelManager::Existing();
    if (!lm) return nullptr;
    // Looked up with find because operator[] would add an empty entry for cat 0 to the manager's
    // map.
    auto it = lm->mcCatsDic.find(0);
    return it == lm->mcCatsDic.end() ? nullptr : it->second.Get();
}

LivingRoomController* LivingRoom() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->livingRoomObj.Get() : nullptr;
}

BedRoomController* BedRoom() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->bedRoomObj.Get() : nullptr;
}

GardenController* Garden() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->gardenObj.Get() : nullptr;
}

Vector3 At(const engine::Ref<engine::Transform>& anchor) {
    return anchor ? anchor->position() : Vector3{};
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowAddButton(engine::GameObject* button) {
    if (!button) {
        engine::Debug::LogWarning("chapter: the offered item has no add button");
        return;
    }
    button->SetActive(true);
}

void Bubble(BubbleType type, SpokenLine text, std::function<void()> next) {
    // Going on with `next` matters more than the line: a chain waiting on a bubble that can't open
    // would never end.
    if (BubbleController::IsNull()) {
        engine::Debug::LogWarning("chapter: no speech bubbles; the line is skipped");
        if (next) next();
        return;
    }
    BubbleController::Instance()->ShowBubble(type, StoryLines::Spoken(text.line()), std::move(next));
}

namespace {
using Lines = std::shared_ptr<const std::vector<Line>>;

// Speaks line i and, once its bubble closes, calls itself for i + 1. With two lines it runs for 0
// and 1, and the call with 2 finds no line left and runs `done`; an empty list runs `done` at
// once. The chapter is tested after each bubble, the last one included, so `done` is dropped if
// the chapter went away while a line was showing.
void SayFrom(engine::Ref<LevelBase> level, Lines lines, size_t i, std::function<void()> done) {
    if (i >= lines->size()) {
        if (done) done();
        return;
    }
    const Line& line = (*lines)[i];
    Bubble(line.type, line.text, [level, lines, i, done] {
        if (level) SayFrom(level, lines, i + 1, done);
    });
}
}  // namespace

void SayInTurn(LevelBase& level, std::vector<Line> lines, std::function<void()> done) {
    // The lines are shared because each bubble's callback needs the list after this call has
    // returned; sharing avoids copying it per line.
    SayFrom(&level, std::make_shared<const std::vector<Line>>(std::move(lines)), 0,
            std::move(done));
}

// ---- staging ----

void Stage(LevelBase& level, HousePosition room, Vector3 mcPos, Vector3 facing) {
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(room);
    // Every chapter starts with the view at the house's own height, whatever height the chapter
    // before left it at: the rooms' walls, perches and buttons are placed for that height.
    if (engine::Transform* camera = CameraTransform()) {
        // Only the height is reset; x and z stay as the previous scene or the room left them.
        Vector3 at = camera->position();
        camera->SetPosition({at.x, 0, at.z});
    }
    // The MC is reset before he is placed, so the chapter's position and facing are applied last.
    if (MCController* mc = level.mcController.Get()) {
        mc->gameObject()->SetActive(true);
        mc->ResetDefault();
        mc->PlaceAt(mcPos, facing);
    }
}

void RoomSoon(HousePosition room) {
    if (LevelManager* lm = LevelManager::Existing()) lm->PrepareRoom(room);
}

void ThinkThen(LevelBase& level, std::function<void()> then) {
    if (MCController* mc = level.mcController.Get()) {
        mc->setShooesSkin(MCController::SHOES_WALK);
        mc->PlayAnimation("Thinking", true);
    }
    // The delay is started with or without an MC, so `then` keeps its timing either way.
    Extensions::StartDelayMethod(&level, THINK_SECONDS, std::move(then));
}

void Idle(LevelBase& level, bool idleShoes) {
    MCController* mc = level.mcController.Get();
    if (!mc) return;
    mc->PlayAnimation("Idle", true);
    // With `idleShoes` false the MC stands idle in whatever shoes he already wears.
    if (idleShoes) mc->setShooesSkin(MCController::SHOES_IDLE);
}

void StageCat(Vector3 at) {
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->PlaceAt(at);
    }
}

// ---- moves ----

float PathLength(Vector3 from, const std::vector<Vector3>& points) {
    // `from` is a copy that steps along the route. From (0, 0) through (3, 0) and (3, 4) the legs
    // are 3 and 4, so the result is 7; no points give 0.
    float length = 0;
    for (const Vector3& p : points) {
        length += Vector3::Distance(from, p);
        from = p;
    }
    return length;
}

void MoveFor(engine::Component* owner, engine::Component* mover, Vector3 to, float seconds,
             std::function<void()> done) {
    if (!mover) {
        if (done) done();
        return;
    }
    // The link ties the move to `owner`, not to the mover: when the owner is destroyed the move
    // stops and `done` isn't called.
    auto tween = engine::Tween::Move(mover->transform(), to, seconds).SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

void MoveAt(engine::Component* owner, engine::Component* mover, Vector3 to, float rate,
            std::function<void()> done) {
    // `rate` is seconds per world unit, so a larger rate is a slower move: 4 units at 0.25 take 1
    // second. A missing mover gets 0 here and MoveFor then calls `done` directly.
    float seconds = mover ? Vector3::Distance(mover->transform()->position(), to) * rate : 0;
    MoveFor(owner, mover, to, seconds, std::move(done));
}

void MovePath(engine::Component* owner, engine::Component* mover, std::vector<Vector3> points,
              float seconds, std::function<void()> done) {
    if (!mover || points.empty()) {
        if (done) done();
        return;
    }
    engine::Transform* t = mover->transform();
    // Shared because the update callback outlives this function and must remember x from one
    // update to the next.
    auto lastX = std::make_shared<float>(t->position().x);
    auto tween = engine::Tween::Path(t, std::move(points), seconds, engine::PathType::Linear,
                                     engine::PathMode::Full3D, 10)
                     .SetEase(engine::Ease::Linear)
                     .SetLink(owner);
    // A walker faces the way it goes on every leg of its route, never stepping backwards.
    engine::Ref<engine::Transform> walker = t;
    tween.OnUpdate([walker, lastX] {
        engine::Transform* w = walker.Get();
        if (!w) return;
        float x = w->position().x;
        // The threshold keeps the facing on a vertical leg, where x hardly changes. Going from x
        // 2.0 to 1.9 turns the walker towards the smaller x; going from 2.0 to 2.0 leaves him as
        // he was.
        if (std::fabs(x - *lastX) > 1e-4f) w->localEulerAngles = FacingTo(*lastX, x);
        *lastX = x;
    });
    if (done) tween.OnComplete(std::move(done));
}

void CatRunsTo(engine::Component* owner, Vector3 from, Vector3 to, float rate,
               std::function<void()> then) {
    MCCatController* cat = StoryCat();
    if (!cat) {
        if (then) then();
        return;
    }
    cat->gameObject()->SetActive(true);
    cat->ChangeAnimation(MCCatAnimType::Run, true, from, kFacingRight);
    // The duration is measured from where the cat's transform stands after the call above, not
    // from the `from` argument.
    MoveAt(owner, cat, to, rate, [then = std::move(then)] {
        // The cat is looked up again because it may have gone during the run; `then` is called in
        // either case.
        if (MCCatController* c = StoryCat())
            c->ChangeAnimation(MCCatAnimType::Idle, true, c->transform()->position(), kFacingRight);
        if (then) then();
    });
}

void StartWalking(MCController* mc) {
    if (!mc) return;
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
}

namespace {
// The MC set walking; without one the step goes on at once (logged) and false comes back.
bool WalkOrGoOn(MCController* mc, const std::function<void()>& arrived) {
    // When this returns false it has already called `arrived`, so the caller must neither move
    // anything nor call it again.
    if (!mc) {
        engine::Debug::LogWarning("chapter: no MC to walk; the step goes on");
        if (arrived) arrived();
        return false;
    }
    StartWalking(mc);
    return true;
}
}  // namespace

void WalkStraight(engine::Component* owner, MCController* mc, Vector3 to, float seconds,
                  std::function<void()> arrived) {
    if (WalkOrGoOn(mc, arrived)) MoveFor(owner, mc, to, seconds, std::move(arrived));
}

void WalkStraightFrom(engine::Component* owner, MCController* mc, Vector3 from, Vector3 to,
                      std::function<void()> arrived) {
    // The time comes from `from`, while the move itself starts where the MC stands. The pace is
    // walkSpeed seconds per unit only if he is standing at `from`.
    WalkStraight(owner, mc, to, Vector3::Distance(from, to) * MCController::walkSpeed,
                 std::move(arrived));
}

void WalkIntoGarden(engine::Component* owner, MCController* mc, Vector3 from, Vector3 to,
                    std::function<void()> inGarden, std::function<void()> arrived) {
    // Half a body past the wall: he is through the door as the garden comes on.
    constexpr float kPastDoor = 0.25f;
    // The garden is prepared at the start of the walk, ahead of the moment at the door when it is
    // shown.
    RoomSoon(HousePosition::Garden);
    Vector3 door = to;
    // The door is the living room's left wall, a quarter unit further out. Were the room 10 wide
    // and centred on x 0, the door would be at 0 - 5 - 0.25 = -5.25.
    if (LevelManager* lm = LevelManager::Existing())
        if (engine::GameObject* living = lm->RoomObject(HousePosition::LivingRoom))
            door.x = living->transform()->position().x - room_layout::ROOM_WIDTH * 0.5f - kPastDoor;
    // The first leg keeps the starting height and depth; any change towards `to` happens in the
    // garden.
    door.y = from.y;
    door.z = from.z;
    // The door must lie strictly between the two ends of a leftward walk. With a door at -5.25, a
    // walk from 2 to -9 splits there, while one from 2 to -4 does not. Then, or when no living
    // room was found, the first leg covers the whole way and the garden is shown on arrival, with
    // a second leg of no length.
    if (door.x <= to.x || door.x >= from.x) door = to;  // not a walk through that door
    // Held as a Ref because the second leg starts later; if the MC is gone by then, that leg logs
    // it and calls `arrived` at once.
    engine::Ref<MCController> walker = mc;
    WalkStraightFrom(owner, mc, from, door,
                     [owner, walker, door, to, inGarden = std::move(inGarden),
                      arrived = std::move(arrived)]() mutable {
                         if (LevelManager* lm = LevelManager::Existing())
                             lm->ShowRoom(HousePosition::Garden);
                         // Called after ShowRoom, so the caller's own arrangement of the garden is
                         // made on the shown room.
                         if (inGarden) inGarden();
                         WalkStraightFrom(owner, walker.Get(), door, to, std::move(arrived));
                     });
}

void WalkPath(engine::Component* owner, MCController* mc, std::vector<Vector3> points,
              std::function<void()> arrived) {
    if (!WalkOrGoOn(mc, arrived)) return;
    // The length is counted from the first point, so the route should begin where the MC stands: a
    // stretch leading up to that point adds no time. It is worked out before the points are moved
    // into MovePath. An empty route takes 0 and MovePath calls `arrived` directly.
    float seconds =
        points.empty() ? 0 : PathLength(points.front(), points) * MCController::walkSpeed;
    MovePath(owner, mc, std::move(points), seconds, std::move(arrived));
}

// ---- the camera ----

engine::Transform* CameraTransform() {
    // The controller's transform comes first, then the level manager's camera, then the main
    // camera, so reads and writes of the view agree on one object.
    if (CameraMoveController* cam = CameraMoveController::Existing()) return cam->transform();
    if (LevelManager* lm = LevelManager::Existing())
        if (engine::Camera* cam = lm->camera.Get()) return cam->transform();
    engine::Camera* main = engine::Camera::main();
    return main ? main->transform() : nullptr;
}

Vector3 CameraAt() {
    engine::Transform* t = CameraTransform();
    return t ? t->position() : Vector3{};
}

void PutCameraX(float x) {
    // Kept in the room where the design frame is in it or grazes its edge.
    if (CameraMoveController* cam = CameraMoveController::Existing()) x = cam->FitWiderView(x);
    if (engine::Transform* t = CameraTransform()) {
        Vector3 at = t->position();
        t->SetPosition({x, at.y, at.z});
    }
}

void SetCameraX(float x) {
    // Goes through the controller's own SetCameraPos, unlike PutCameraX, which sets the transform
    // itself and is used here only when there is no controller.
    if (CameraMoveController* cam = CameraMoveController::Existing()) {
        Vector3 at = cam->transform()->position();
        cam->SetCameraPos(x, at.y, at.z);
        return;
    }
    PutCameraX(x);
}

void FollowMC(const LevelBase& level, float lead, bool keepInRoom) {
    MCController* mc = level.mcController.Get();
    if (!mc) return;
    // A lead wider than the view allows would leave the MC at the screen's edge or past it.
    float x = LookBeside(mc->transform()->position().x, lead);
    if (keepInRoom)
        SetCameraX(x);
    else
        PutCameraX(x);
}

void PanCameraX(engine::Component* owner, float x, float seconds, std::function<void()> done) {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) {
        if (done) done();
        return;
    }
    float from = cam->transform()->position().x;
    // Each value goes through SetCameraX, so the controller's placing applies along the whole pan
    // and not just at its end. The start is read once, so the pan doesn't follow other camera
    // moves made meanwhile.
    auto tween = engine::Tween::Float(from, x, seconds, [](float v) { SetCameraX(v); })
                     .SetTarget(cam->transform())
                     .SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

float LeftEdgeX() {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) return 0;
    // Without an edge object the camera's own x stands in for it, and without a controller the
    // result is 0.
    if (engine::GameObject* edge = cam->leftEdge.Get()) return edge->transform()->position().x;
    return cam->transform()->position().x;
}

float LookBeside(float mcX, float lead) {
    // An orthographic size is half the view's height, so times 9/16 it gives half the width of a
    // portrait screen: a size of 5 would give 2.8125.
    float half = engine::Camera::main() ? engine::Camera::main()->VisibleSize().x / 2
                                        : engine::Camera::kDefaultOrthographicSize * 9 / 16;
    // Never below 0, since std::clamp needs its lower bound not to exceed the upper; a very narrow
    // view simply centres on the MC. With a half width of 3 and an MC_ROOM of 1, a lead of 5 would
    // be cut to 2 and one of -5 to -2.
    float most = std::max(0.0f, half - MC_ROOM);
    return mcX + std::clamp(lead, -most, most);
}

// ---- taps ----

namespace {
// The object last polled for a tap and the frame of that poll. The frame tells a reader whether
// the target is still being waited for.
AwaitedTap awaited;
}  // namespace

const AwaitedTap& LastAwaitedTap() { return awaited; }

bool Tapped(const engine::GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    // Noted before the pointer is tested, so a target counts as awaited on frames without a tap
    // too. A hidden target returns earlier and leaves the previous entry in place.
    awaited = {const_cast<engine::GameObject*>(target), engine::Time::frameCount()};
    if (!engine::Input::GetMouseButtonUp(0)) return false;
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                           : engine::Camera::ScreenToWorldOnPlane(screen);
    engine::GameObject* hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
    // Climbing from the hit object lets a collider on a child count for its parent. Only the one
    // object the ray returns is followed, so a different object returned at that point means no
    // tap on the target.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

bool TakeTap(const LevelBase& level, engine::GameObject* target) {
    // isPlayable is tested first, so a locked chapter doesn't record the target as awaited. Hiding
    // the target then makes the tap single-use, because Tapped refuses inactive objects.
    if (!level.isPlayable || !Tapped(target)) return false;
    target->SetActive(false);
    return true;
}

// ---- the step's mini-game ----

InitGameplay* HostAt(const LevelBase& level, int index) {
    // A bad index, an empty step and a step without a host all end as nullptr with the same logged
    // error, so callers need just one null test.
    engine::GameObject* step = index >= 0 && index < int(level.stepObjs.size())
                                   ? level.stepObjs[size_t(index)].Get()
                                   : nullptr;
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (!host)
        engine::Debug::LogError(level.TypeName() + ": step " + std::to_string(index) +
                                " has no mini-game host");
    return host;
}

bool StartMiniGame(InitGameplay* host, std::function<void()> win, std::function<void()> lose,
                   BoardAt at) {
    if (!host) return false;
    if (at == BoardAt::View) {
        Vector3 view = CameraAt();
        Vector3 p = host->transform()->position();
        // The board is centred on the camera in x and y but keeps its own z, which holds its depth
        // relative to the room.
        host->transform()->SetPosition({view.x, view.y, p.z});
    }
    // The callbacks are set before Init, so they are in place whatever the game does while it
    // starts.
    host->SetCallback(std::move(win), std::move(lose));
    host->Init();
    return true;
}

void StepAside(LevelBase& level, Aside who, bool aside) {
    LevelManager* lm = LevelManager::Existing();
    // On the way back the room is shown first, so the MC's and the cat's own switches below have
    // the last word over it.
    if (!aside && who == Aside::Room && lm) lm->ShowRoom(LevelManager::currentHousePosition);
    if (MCController* mc = level.mcController.Get()) mc->gameObject()->SetActive(!aside);
    // Aside::MC leaves the cat in the picture; the other choices take it along with the MC.
    if (who != Aside::MC)
        if (MCCatController* cat = StoryCat()) cat->gameObject()->SetActive(!aside);
    // Hiding the room comes last, and cat 0 is passed over in the loop because it was switched
    // above. The room is looked up by the current house position here and on return, so that
    // position must not change while the board is up.
    if (aside && who == Aside::Room && lm) {
        if (engine::GameObject* room = lm->RoomObject(LevelManager::currentHousePosition))
            room->SetActive(false);
        // The bought cats of the room go with it; showing the room again brings them back.
        for (auto& [id, cat] : lm->mcCatsDic)
            if (cat && id != 0) cat->gameObject()->SetActive(false);
    }
}

void StartBoard(LevelBase& level, int index, Aside who, std::function<void()> win,
                std::function<void()> lose, BoardAt at) {
    // The cast leaves before the board is built, so the two are not in the picture together.
    StepAside(level, who, true);
    StartMiniGame(HostAt(level, index), std::move(win), std::move(lose), at);
}

void EndBoard(LevelBase& level, Aside who) {
    StepAside(level, who, false);
    level.OnStep();
    // Set after OnStep so that it holds whatever OnStep did to the flag: taps stay off until the
    // script allows them again.
    level.isPlayable = false;
}

}  // namespace chapter
