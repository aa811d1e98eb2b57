/*
 * Gives chapters small asynchronous building blocks: tweened moves and pans, a tap test, mini-game
 * start-up and the closing celebration. Moves and pans are linked to an owner and report their end
 * through a callback, which runs at once when there is nothing to move, so a chapter's chain of
 * steps does not stall. The celebration helpers hold the level by a checked reference, because it
 * may be gone when a delay or bubble ends.
 */
#include "story/late_chapters.h"

#include <string>

#include "core/extensions.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/tween.h"
#include "story/chapter_helpers.h"
#include "story/init_gameplay.h"
#include "story/level_base.h"

using engine::Vector3;

namespace late {

// `from` steps along as each leg is added: (0, 0, 0) through (3, 4, 0) and (3, 10, 0) gives 5 + 6
// = 11. An empty list gives 0.
float PathLength(Vector3 from, const std::vector<Vector3>& points) {
    float length = 0;
    for (const Vector3& p : points) {
        length += Vector3::Distance(from, p);
        from = p;
    }
    return length;
}

void MoveStraightFor(engine::Component* owner, engine::Transform* t, Vector3 to, float seconds,
                     std::function<void()> done) {
    if (!t) {
        if (done) done();
        return;
    }
    auto tween = engine::Tween::Move(t, to, seconds).SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

// `rate` is seconds per world unit, so 4 units at 0.5 take 2 s. The distance is measured once, at
// the call.
void MoveStraight(engine::Component* owner, engine::Transform* t, Vector3 to, float rate,
                  std::function<void()> done) {
    float seconds = t ? Vector3::Distance(t->position(), to) * rate : 0;
    MoveStraightFor(owner, t, to, seconds, std::move(done));
}

// The time covers the whole path including the leg from the current position, so a caller that
// wants a set pace should measure PathLength from that position. With no transform or no points,
// `done` runs before this returns.
void MovePath(engine::Component* owner, engine::Transform* t, std::vector<Vector3> points,
              float seconds, std::function<void()> done) {
    if (!t || points.empty()) {
        if (done) done();
        return;
    }
    // The path starts where the walker stands, so the first leg is walked too.
    points.insert(points.begin(), t->position());
    auto tween = engine::Tween::Path(t, std::move(points), seconds, engine::PathType::Linear,
                                     engine::PathMode::Full3D, 10)
                     .SetEase(engine::Ease::Linear)
                     .SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

BedRoomController* BedRoom() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->bedRoomObj.Get() : nullptr;
}

Vector3 CameraAt() {
    CameraMoveController* cam = CameraMoveController::Existing();
    return cam ? cam->transform()->position() : Vector3{};
}

void CameraToX(float x) {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) return;
    Vector3 at = cam->transform()->position();
    cam->SetCameraPos(x, at.y, at.z);
}

// Tweens a plain number, not the transform, so each step can go through CameraToX. Naming the
// camera's transform as target still lets the pan be found by it. The pan lasts the full time even
// if the room's edge stops the camera early.
void PanCameraX(engine::Component* owner, float x, float seconds, std::function<void()> done) {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) {
        if (done) done();
        return;
    }
    float from = cam->transform()->position().x;
    auto tween = engine::Tween::Float(from, x, seconds, [](float v) { CameraToX(v); })
                     .SetTarget(cam->transform())
                     .SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

float LeftEdgeX() {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) return 0;
    if (engine::GameObject* edge = cam->leftEdge.Get()) return edge->transform()->position().x;
    return cam->transform()->position().x;
}

void StartWalking(MCController* mc) {
    if (!mc) return;
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
}

bool TappedThisFrame(const engine::GameObject* target) {
    if (!target || !target->activeInHierarchy() || !engine::Input::GetMouseButtonUp(0))
        return false;
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                           : engine::Camera::ScreenToWorldOnPlane(screen);
    // Only the object the ray reports counts: another collider hit instead of the target's hides
    // it from the tap. The walk up the parents lets a collider on a child stand for the target.
    engine::GameObject* hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

// The room is looked up by currentHousePosition, as in BringRoomBack, so that value must not
// change while the board is up or a different room comes back.
void PutRoomAway(LevelBase& level) {
    if (MCController* mc = level.mcController.Get()) mc->gameObject()->SetActive(false);
    if (MCCatController* cat = chapter::StoryCat()) cat->gameObject()->SetActive(false);
    if (LevelManager* lm = LevelManager::Existing())
        if (engine::GameObject* room = lm->RoomObject(LevelManager::currentHousePosition))
            room->SetActive(false);
}

void BringRoomBack(LevelBase& level) {
    if (LevelManager* lm = LevelManager::Existing())
        lm->ShowRoom(LevelManager::currentHousePosition);
    if (MCController* mc = level.mcController.Get()) mc->gameObject()->SetActive(true);
    if (MCCatController* cat = chapter::StoryCat()) cat->gameObject()->SetActive(true);
}

// An index out of range, an empty step reference and a step without the component all end in the
// same log and a null result, which StartMiniGame accepts.
InitGameplay* HostAt(const LevelBase& level, int index) {
    engine::GameObject* step = index >= 0 && index < int(level.stepObjs.size())
                                   ? level.stepObjs[size_t(index)].Get()
                                   : nullptr;
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (!host)
        engine::Debug::LogError(level.TypeName() + ": step " + std::to_string(index) +
                                " has no mini-game host");
    return host;
}

// Callbacks go in before Init, which copies them into the game. With a null host nothing is built
// and `win` never runs.
void StartMiniGame(InitGameplay* host, std::function<void()> win) {
    if (!host) return;
    host->SetCallback(std::move(win), nullptr);
    host->Init();
}

// `roomCall` runs at once, `then` only after the delay. "Idle" is set before `then`, so an
// animation started there is not overwritten.
void Dance(LevelBase* level, const std::function<void()>& roomCall, std::function<void()> then) {
    if (MCController* mc = level->mcController.Get()) {
        mc->setEmotionSkin("Emotions/Smile");
        mc->PlayAnimation("Happy Dance", false);
    }
    if (roomCall) roomCall();
    engine::Ref<LevelBase> self = level;
    Extensions::StartDelayMethod(level, 0.833f, [self, then = std::move(then)] {
        if (!self) return;
        if (MCController* mc = self->mcController.Get()) mc->PlayAnimation("Idle", true);
        if (then) then();
    });
}

// Each stage starts the next: dance, bubble, 0.5 s pause, décor choice. `closing` is captured as a
// view, not a copy, so its text must outlive the dance; a literal or static string does. The level
// is checked again after each wait, and if it is gone the chain ends without calling `finish`.
void Celebrate(LevelBase* level, std::function<void()> roomCall, std::string_view closing,
               ItemType item, std::function<void()> finish) {
    engine::Ref<LevelBase> self = level;
    Dance(level, roomCall, [self, closing, item, finish = std::move(finish)] {
        chapter::Bubble(BubbleType::MCBubble, closing, [self, item, finish] {
            if (!self) return;
            Extensions::StartDelayMethod(self.Get(), 0.5f, [self, item, finish] {
                if (self) self->OfferDecorChoice(item, finish);
            });
        });
    });
}

}  // namespace late
