/*
 * Holds the camera's x between two edge objects, offset by half the visible width. Limits turns
 * the edges and camHalfWidth into the allowed range that the other movers share. SetCameraPos
 * clamps a position as it is set, while LateUpdate corrects, through FitWiderView, whatever x the
 * frame's other movers left behind. MeasureCamera has to run before the range means anything, so
 * Awake does it first.
 */
#include "house/camera_move_controller.h"

#include <algorithm>
#include <cmath>

#include "house/mc_controller.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"

WH_REGISTER_COMPONENT(CameraMoveController, f) {
    f.Field("leftEdge", &CameraMoveController::leftEdge);
    f.Field("rightEdge", &CameraMoveController::rightEdge);
}

void CameraMoveController::Awake() {
    SingletonMono<CameraMoveController>::Awake();
    restY = transform()->position().y;
    MeasureCamera();
}

void CameraMoveController::ResetHeight() {
    engine::Vector3 at = transform()->position();
    transform()->SetPosition({at.x, restY, at.z});
}

// With no camera the previous camHalfWidth stays. A visible size of 20 by 10 and a half height of
// 5 give an aspect of 2 and a half width of 10.
void CameraMoveController::MeasureCamera() {
    const engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    if (!cam) {
        engine::Debug::LogWarning("CameraMoveController: no camera to measure");
        return;
    }
    engine::Vector2 size = cam->VisibleSize();
    float aspect = size.y > 0 ? size.x / size.y : engine::Camera::kDesignAspect;
    camHalfWidth = aspect * cam->VisibleHalfHeight();
}

// With edges at -10 and 10, a design half width of 3 and camHalfWidth 5, x 7.5 reaches 10.5, a
// graze, and becomes 5; x 8 reaches 11 and is left alone.
float CameraMoveController::FitWiderView(float x) const {
    const engine::Camera* cam = GetComponent<engine::Camera>();
    float lower = 0, upper = 0;
    if (!cam || !Limits(lower, upper) || lower > upper) return x;
    float design = engine::Camera::kDesignAspect * cam->orthographicSize;
    float left = leftEdge->transform()->position().x, right = rightEdge->transform()->position().x;
    // A step that looks well past the room's edge on purpose (a pan to the next room) is left
    // alone; a design frame that grazes the edge is brought in with the rest.
    constexpr float kGraze = 0.7f;
    if (x - design < left - kGraze || x + design > right + kGraze) return x;
    return std::clamp(x, lower, upper);
}

void CameraMoveController::LateUpdate() {
    engine::Vector3 at = transform()->position();
    float x = FitWiderView(at.x);
    if (x != at.x) transform()->SetPosition({x, at.y, at.z});
}

// The range can come back inverted when the room is narrower than the view, so callers using
// std::clamp must check the order first.
bool CameraMoveController::Limits(float& lower, float& upper) const {
    if (!leftEdge || !rightEdge) return false;
    lower = leftEdge->transform()->position().x + camHalfWidth;
    upper = rightEdge->transform()->position().x - camHalfWidth;
    return true;
}

void CameraMoveController::SetCameraPos(engine::Vector3 pos) {
    float lower = 0, upper = 0;
    if (Limits(lower, upper)) {
        if (pos.x <= lower)
            pos.x = lower;
        else if (pos.x >= upper)
            pos.x = upper;
    }
    transform()->SetPosition(pos);
}

void CameraMoveController::MoveToEdge(bool left, std::function<void()> moveFinish) {
    float lower = 0, upper = 0;
    if (!Limits(lower, upper)) {
        engine::Debug::LogWarning("CameraMoveController: no room edges to move to");
        // Still called without edges, so a caller waiting for the pan can go on.
        if (moveFinish) moveFinish();
        return;
    }
    float target = left ? lower : upper;
    float duration = std::fabs(target - transform()->position().x) * MCController::walkSpeed;
    engine::Tween::MoveX(transform(), target, duration)
        .SetLink(this)
        .OnComplete([finish = std::move(moveFinish)] {
            if (finish) finish();
        });
}

void CameraMoveController::SetEdges(engine::GameObject* left, engine::GameObject* right) {
    leftEdge = left;
    rightEdge = right;
}
