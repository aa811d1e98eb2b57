/*
 * Turns distances into timed tweens, places the camera, tests taps on one object and starts a
 * step's mini-game. Moves return at once and continue through their `done` callback, so a chapter
 * chains its steps by nesting callbacks. The owner passed in is linked to the tween, which ties
 * the move's life to it. For a mini-game, HostAt finds the host and StartMiniGame centres it on
 * the camera, hands over the callbacks and builds it, in that order.
 */
#include "story/chapter_moves.h"

#include <string>

#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/tween.h"
#include "story/chapter_helpers.h"
#include "story/init_gameplay.h"
#include "story/level_base.h"

using engine::Vector3;

namespace chapter_moves {

// `from` is a copy that advances to the end of the leg just added. From (0,0,0) through (3,0,0)
// and (3,4,0) the result is 3 + 4 = 7; an empty list gives 0.
float PathLength(Vector3 from, const std::vector<Vector3>& points) {
    float length = 0;
    for (const Vector3& p : points) {
        length += Vector3::Distance(from, p);
        from = p;
    }
    return length;
}

void MoveFor(engine::Component* owner, engine::Transform* t, Vector3 to, float seconds,
             std::function<void()> done) {
    // Without a transform `done` runs inside this call instead of later, so the script is not left
    // waiting for an arrival.
    if (!t) {
        if (done) done();
        return;
    }
    auto tween = engine::Tween::Move(t, to, seconds).SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

void MoveAt(engine::Component* owner, engine::Transform* t, Vector3 to, float rate,
            std::function<void()> done) {
    // `rate` is seconds per unit, so a larger one is slower: 4 units at 0.5 take 2 seconds. The 0
    // for a null `t` is never used for a tween, as MoveFor returns early.
    float seconds = t ? Vector3::Distance(t->position(), to) * rate : 0;
    MoveFor(owner, t, to, seconds, std::move(done));
}

void MovePath(engine::Component* owner, engine::Transform* t, std::vector<Vector3> points,
              float seconds, std::function<void()> done) {
    if (!t) {
        if (done) done();
        return;
    }
    auto tween = engine::Tween::Path(t, std::move(points), seconds, engine::PathType::Linear,
                                     engine::PathMode::Full3D, 10)
                     .SetEase(engine::Ease::Linear)
                     .SetLink(owner);
    if (done) tween.OnComplete(std::move(done));
}

void StartWalking(MCController* mc) {
    if (!mc) return;
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
}

Vector3 CameraAt() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform()->position() : Vector3{};
}

void CameraDirectX(float x) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    Vector3 at = camera->transform()->position();
    camera->transform()->SetPosition({x, at.y, at.z});
}

void CameraClampedX(float x) {
    Vector3 at = CameraAt();
    if (CameraMoveController* cam = CameraMoveController::Existing())
        cam->SetCameraPos(x, at.y, at.z);
    else
        CameraDirectX(x);
}

bool Tapped(const engine::GameObject* target) {
    // The cheap tests come first, so the ray is cast just on a release frame over an active
    // target.
    if (!target || !target->activeInHierarchy() || !engine::Input::GetMouseButtonUp(0))
        return false;
    engine::Vector3 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                           : engine::Camera::ScreenToWorldOnPlane({screen.x, screen.y});
    engine::GameObject* hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
    // The climb from the hit object to the root lets a collider on a child count for `target`. The
    // ray yields a single hit, so an unrelated object returned in its place makes the tap miss.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

void StepAsideForBoard(MCController* mc, bool aside) {
    if (mc) mc->gameObject()->SetActive(!aside);
    if (MCCatController* cat = chapter::StoryCat()) cat->gameObject()->SetActive(!aside);
}

InitGameplay* HostAt(const LevelBase& level, int index) {
    // The range is checked before the cast to size_t, where -1 would become a huge index.
    engine::GameObject* step = index >= 0 && index < int(level.stepObjs.size())
                                   ? level.stepObjs[size_t(index)].Get()
                                   : nullptr;
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (!host)
        engine::Debug::LogError(level.TypeName() + ": step " + std::to_string(index) +
                                " has no mini-game host");
    return host;
}

void StartMiniGame(InitGameplay* host, std::function<void()> win, std::function<void()> lose) {
    if (!host) return;
    // The camera follows the MC, so where it stops depends on the room's edges: the board is
    // centred on the view rather than on a fixed place in the room.
    Vector3 at = CameraAt();
    Vector3 p = host->transform()->position();
    // The host keeps its own z, so centring the board does not change its depth.
    host->transform()->SetPosition({at.x, at.y, p.z});
    host->SetCallback(std::move(win), std::move(lose));
    host->Init();
}

}  // namespace chapter_moves
