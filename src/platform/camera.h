// Orthographic cameras. A camera looks along +z from its transform's position; what it shows is
// a portrait design frame fitted to the screen:
//   - the design frame is `orthographicSize` world units from centre to top and kDesignAspect
//     (9:16) times that to the side;
//   - on a screen taller than 9:16 the design width stays visible and more height shows;
//   - on a screen wider than 9:16 the design height stays visible and more width shows.
// So nothing of the design frame is ever cut off. Screen points are pixels with the origin at
// the bottom-left (see screen.h); their z is the distance in front of the camera.
#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr float kDesignAspect = 9.0f / 16.0f;
    // Half the design frame's height: 7.2 x 12.8 units fill 720 x 1280 pixels at 100 per unit.
    static constexpr float kDefaultOrthographicSize = 6.4f;

    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor{1.0f, 0.957f, 0.878f, 1};
    // Cameras with this cleared are never Camera::main() (overlay or tool cameras).
    bool isMain = true;

    // The first enabled camera marked `isMain`, in the order they were enabled; nullptr if none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Half the visible height in world units on the current screen, after fitting.
    float VisibleHalfHeight() const { return FittedHalfHeight(orthographicSize); }
    // Visible width and height in world units on the current screen.
    Vector2 VisibleSize() const;
    // Screen pixels per world unit on the current screen.
    float PixelsPerUnit() const;

    // Screen pixels (z = distance in front of the camera) to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World point to screen pixels; z is its distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The fitted half height for a design half height on the current screen.
    static float FittedHalfHeight(float designHalfHeight);
    // A screen point on the world plane z = 0 through the main camera, or, with no camera, through
    // the default design frame centred on the origin (what is drawn when a scene has no camera).
    static Vector3 ScreenToWorldOnPlane(Vector2 screen);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
