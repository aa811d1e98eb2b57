/*
 * Maps between screen pixels and world points for orthographic cameras, and keeps a list per world
 * of the enabled ones. OnEnable and OnDisable maintain that list; main() and allCameras() walk it
 * in order and skip entries that are empty or inactive. The conversions start from a half height
 * fitted to the current screen, so the same camera gives other results after a resize.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/prefab_fields.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace engine {

namespace {
// Enabled cameras of one world, in the order they were enabled.
struct CameraList final : Subsystem {
    // A Ref here can become empty while it is still listed, so readers test each entry before use
    // and Prune drops the empty ones.
    std::vector<Ref<Camera>> cameras;
    void Prune() {
        cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                     [](const Ref<Camera>& c) { return !c; }),
                      cameras.end());
    }
};

float ScreenAspect() { return float(Screen::width()) / float(Screen::height()); }

// Pixels become -1..1 around the screen centre, then are scaled by the half extents and turned
// into world space. On a 720 x 1280 screen with half height 6.4, pixel (720, 640) gives nx = 1 and
// ny = 0, a point 3.6 units to the side of the camera.
Vector3 ToWorld(Vector3 position, const Quaternion& rotation, float halfHeight, Vector3 screen) {
    float halfWidth = halfHeight * ScreenAspect();
    float nx = screen.x / float(Screen::width()) * 2 - 1;
    float ny = screen.y / float(Screen::height()) * 2 - 1;
    return position + rotation * Vector3{nx * halfWidth, ny * halfHeight, screen.z};
}
}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    auto* list = World::Current().FindSubsystem<CameraList>();
    if (!list) return nullptr;
    for (auto& c : list->cameras)
        if (c && c->isMain && c->isActiveAndEnabled()) return c.Get();
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!World::HasCurrent()) return out;
    if (auto* list = World::Current().FindSubsystem<CameraList>())
        for (auto& c : list->cameras)
            if (c && c->isActiveAndEnabled()) out.push_back(c.Get());
    return out;
}

void Camera::OnEnable() {
    auto& list = World::Current().GetSubsystem<CameraList>();
    list.Prune();
    list.cameras.push_back(this);
}

void Camera::OnDisable() {
    if (auto* list = World::Current().FindSubsystem<CameraList>()) {
        list->cameras.erase(std::remove(list->cameras.begin(), list->cameras.end(), this),
                            list->cameras.end());
        list->Prune();
    }
}

// For 6.4 on a 9:18 screen the aspect is 0.5, the factor 1.125 and the result 7.2; half the width
// is then still 3.6.
float Camera::FittedHalfHeight(float designHalfHeight) {
    // A screen narrower than the design frame keeps the design width: the height grows.
    return designHalfHeight * std::max(1.0f, kDesignAspect / ScreenAspect());
}

Vector2 Camera::VisibleSize() const {
    float h = VisibleHalfHeight() * 2;
    return {h * ScreenAspect(), h};
}

float Camera::PixelsPerUnit() const {
    float h = VisibleHalfHeight() * 2;
    return h > 0 ? float(Screen::height()) / h : 0;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ToWorld(transform()->position(), transform()->rotation(), VisibleHalfHeight(), screen);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float halfHeight = VisibleHalfHeight();
    float halfWidth = halfHeight * ScreenAspect();
    // A size of zero would divide by zero below, so such a camera yields a default point.
    if (halfHeight <= 0) return {};
    Vector3 local = transform()->rotation().Inverse() * (world - transform()->position());
    return {(local.x / halfWidth + 1) * 0.5f * float(Screen::width()),
            (local.y / halfHeight + 1) * 0.5f * float(Screen::height()), local.z};
}

Vector3 Camera::ScreenToWorldOnPlane(Vector2 screen) {
    // The fallback is computed first and overwritten when a main camera exists.
    Vector3 w = ToWorld({}, Quaternion{}, FittedHalfHeight(kDefaultOrthographicSize), screen);
    if (Camera* cam = main()) w = cam->ScreenToWorldPoint(screen);
    // Orthographic and looking along z: x and y do not depend on depth, so dropping z lands on
    // the plane.
    return {w.x, w.y, 0};
}

WH_REGISTER_COMPONENT(Camera, f) {
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("isMain", &Camera::isMain);
}

}  // namespace engine
