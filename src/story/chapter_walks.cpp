/*
 * Walks the MC and runs the cat over timed tweens, moves the camera's x, tests pointer releases
 * and starts a step's mini-game. The walks start the animation, launch a tween linked to the owner
 * and return; the script continues in `arrived`, which runs at once when there is nobody to move.
 * SetCameraX goes through the camera controller when there is one and otherwise falls back to
 * PutCameraX, which writes x directly.
 */
#include "story/chapter_walks.h"

#include <string>

#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/tween.h"
#include "story/init_gameplay.h"

using engine::Vector3;

namespace chapter {

// Counts the legs between neighbouring points, so the first point has to be the start of the walk.
// Points at x = 0, 3, 5 with a rate of 0.5 give (3 + 2) * 0.5 = 2.5 seconds. With no points or a
// single one the loop does not run and the result is 0.
float PathSeconds(const std::vector<Vector3>& points, float rate) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Vector3::Distance(points[i - 1], points[i]);
    return length * rate;
}

namespace {
// `mc` must not be null here; WalkStraight and WalkPath test it before calling.
void StartWalking(MCController* mc) {
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
}
}  // namespace

void WalkStraight(engine::Component* owner, MCController* mc, Vector3 to, float seconds,
                  std::function<void()> arrived) {
    if (!mc) {
        engine::Debug::LogWarning("chapter: no MC to walk; the step goes on");
        if (arrived) arrived();
        return;
    }
    StartWalking(mc);
    auto tween = engine::Tween::Move(mc->transform(), to, seconds).SetLink(owner);
    if (arrived) tween.OnComplete(std::move(arrived));
}

void WalkStraightFrom(engine::Component* owner, MCController* mc, Vector3 from, Vector3 to,
                      std::function<void()> arrived) {
    // The tween itself starts where the MC stands, so `from` should be that place or the pace will
    // be off.
    WalkStraight(owner, mc, to, Vector3::Distance(from, to) * MCController::walkSpeed,
                 std::move(arrived));
}

void WalkPath(engine::Component* owner, MCController* mc, std::vector<Vector3> points,
              std::function<void()> arrived) {
    if (!mc) {
        engine::Debug::LogWarning("chapter: no MC to walk; the step goes on");
        if (arrived) arrived();
        return;
    }
    StartWalking(mc);
    // The points are measured before they are moved into the tween, which may leave the vector
    // empty.
    float seconds = PathSeconds(points, MCController::walkSpeed);
    auto tween = engine::Tween::Path(mc->transform(), std::move(points), seconds,
                                     engine::PathType::Linear, engine::PathMode::Full3D, 10)
                     .SetEase(engine::Ease::Linear)
                     .SetLink(owner);
    if (arrived) tween.OnComplete(std::move(arrived));
}

// Moves the cat without touching its animation, so the caller starts the run and ends it in
// `arrived`. `seconds` is the whole duration, not a rate per unit.
void CatRun(engine::Component* owner, MCCatController* cat, Vector3 to, float seconds,
            std::function<void()> arrived) {
    if (!cat) {
        if (arrived) arrived();
        return;
    }
    auto tween = engine::Tween::Move(cat->transform(), to, seconds).SetLink(owner);
    if (arrived) tween.OnComplete(std::move(arrived));
}

namespace {
engine::Transform* CameraTransform() {
    if (CameraMoveController* cam = CameraMoveController::Existing()) return cam->transform();
    if (LevelManager* lm = LevelManager::Existing())
        if (engine::Camera* cam = lm->camera.Get()) return cam->transform();
    // With no camera found, PutCameraX does nothing and CameraAt gives the origin.
    return nullptr;
}
}  // namespace

void PutCameraX(float x) {
    if (engine::Transform* t = CameraTransform()) {
        Vector3 at = t->position();
        t->SetPosition({x, at.y, at.z});
    }
}

void SetCameraX(float x) {
    if (CameraMoveController* cam = CameraMoveController::Existing()) {
        // y and z are read back from the controller and passed on, so the call asks for a change
        // in x alone.
        Vector3 at = cam->transform()->position();
        cam->SetCameraPos(x, at.y, at.z);
        return;
    }
    PutCameraX(x);
}

Vector3 CameraAt() {
    engine::Transform* t = CameraTransform();
    return t ? t->position() : Vector3{};
}

bool ReleasedOn(const engine::GameObject* target) {
    if (!target || !target->activeInHierarchy() || !engine::Input::GetMouseButtonUp(0))
        return false;
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                           : engine::Camera::ScreenToWorldOnPlane(screen);
    // The zero-length ray picks what lies exactly at the pointer's world point.
    engine::GameObject* hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
    // A hit on a child leads up to `target`, so its parts count as the target itself.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

bool StartMiniGame(const char* chapter, engine::GameObject* step, std::function<void()> win,
                   std::function<void()> lose) {
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (!host) {
        engine::Debug::LogError(std::string(chapter) + ": the mini-game step has no host");
        return false;
    }
    // Callbacks go in before Init builds the game. On the failure path above neither is run, so
    // the caller decides from the false result how to go on.
    host->SetCallback(std::move(win), std::move(lose));
    host->Init();
    return true;
}

}  // namespace chapter
