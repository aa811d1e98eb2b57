// Keeps the main camera inside the shown room's edges and pans it to either edge. Lives on the
// camera object.
#pragma once

#include <functional>

#include "core/singleton.h"
#include "platform/game_object.h"
#include "platform/math.h"

class CameraMoveController : public SingletonMono<CameraMoveController> {
public:
    // Only their x is used: the camera's view never crosses them.
    engine::Ref<engine::GameObject> leftEdge;
    engine::Ref<engine::GameObject> rightEdge;
    // Half the visible width in world units, from the camera at wake-up.
    float camHalfWidth = 0;
    // The camera's height in the scene, at which a room is framed from its wall top to its
    // floor; a chapter that looks lower (chapter 1 looks at the MC) leaves it for the next.
    float restY = 0;

    // The controller when one is awake in a scene; never makes one.
    static CameraMoveController* Existing() { return IsNull() ? nullptr : Instance(); }

    void Awake() override;
    // The view never shows bare background past the shown room's edges by a little: wherever the
    // portrait design frame lies inside the room or just grazes an edge, the view (wider than
    // the design frame on a wider screen) is kept inside it. A pan well past an edge, to the
    // next room, is left alone.
    void LateUpdate() override;
    // The camera x `x` with that rule applied.
    float FitWiderView(float x) const;

    // Moves the camera to `pos` with x kept in [left edge + camHalfWidth, right edge -
    // camHalfWidth]. Without both edges x is not clamped.
    void SetCameraPos(engine::Vector3 pos);
    void SetCameraPos(float x, float y, float z) { SetCameraPos({x, y, z}); }
    // Pans to the left or right limit in |distance| x MCController::walkSpeed seconds, then
    // calls `moveFinish`.
    void MoveToEdge(bool left, std::function<void()> moveFinish);

    // Back to the resting height, x and z kept.
    void ResetHeight();
    // The room on screen changed: clamp against its edges from now on.
    void SetEdges(engine::GameObject* left, engine::GameObject* right);
    // The x limits now; false when an edge is missing.
    bool Limits(float& lower, float& upper) const;
    // Recomputes camHalfWidth (the screen changed size).
    void MeasureCamera();
};
