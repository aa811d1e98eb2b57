// The headless host's finger: gestures injected as pointer events and stepped frame by frame.
#include <cmath>

#include "app/headless_host.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/finger.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace app {

using engine::Input;
using engine::PointerPhase;
using engine::Vector2;

namespace {
// At least one frame, even for 0 s, because DragThrough divides by this count. 0.1 s gives 6.
int FramesFor(double seconds) { return std::max(1, int(std::ceil(seconds / HeadlessHost::kStep - 1e-6))); }
}  // namespace

const std::vector<std::string>& HeadlessHost::refusals() {
    return engine::Finger::Current().refusals();
}

std::string HeadlessHost::WhyNotPressable(const engine::GameObject* meant, Vector2 screen) {
    return engine::Finger::WhyNotPressable(meant, screen);
}

// The press is handed to the finger first, so the frame stepped after it is the one that sees it.
bool HeadlessHost::Press(const engine::GameObject* meant, Vector2 screen) {
    if (!engine::Finger::Current().Press(meant, screen)) return false;
    StepFrame();
    return true;
}

bool HeadlessHost::MoveTo(Vector2 screen) {
    if (!engine::Finger::Current().Move(screen)) return false;
    StepFrame();
    return true;
}

// Unlike Press and MoveTo, this steps its frame even when the finger returns false.
bool HeadlessHost::Release(Vector2 screen) {
    bool lifted = engine::Finger::Current().Release(screen);
    StepFrame();
    return lifted;
}

bool HeadlessHost::Tap(const engine::GameObject* meant, Vector2 screen) {
    if (!Press(meant, screen)) return false;
    return Release(screen);
}

// The hold is counted on top of the press frame: 0.5 s takes 1 press frame, 30 held frames and 1
// release frame, 32 in all.
bool HeadlessHost::Hold(const engine::GameObject* meant, Vector2 screen, double seconds) {
    if (!Press(meant, screen)) return false;
    StepSeconds(seconds);
    return Release(screen);
}

bool HeadlessHost::Drag(const engine::GameObject* meant, Vector2 from, Vector2 to, double seconds) {
    return DragThrough(meant, {from, to}, seconds);
}

// Three points at 0.1 s a leg take 14 frames: one press, two legs of 6 moves and one release. A
// single point has no legs and is pressed and released in place.
bool HeadlessHost::DragThrough(const engine::GameObject* meant, const std::vector<Vector2>& points,
                               double secondsPerLeg) {
    if (points.empty()) return false;
    std::string why;
    // Every point is checked before the press, so a path that leaves the screen is refused as a
    // whole and never leaves a drag half done.
    if (!engine::Finger::AllOnScreen(points, why)) {
        engine::Finger::Current().Refuse("a drag of '" + engine::Finger::PathOf(meant) + "': " + why);
        return false;
    }
    if (!Press(meant, points.front())) return false;
    int frames = FramesFor(secondsPerLeg);
    // Steps count from 1 because the finger already rests on the leg's start; at the last step the
    // fraction is 1, so each leg ends on its point.
    for (size_t leg = 1; leg < points.size(); ++leg)
        for (int i = 1; i <= frames; ++i)
            MoveTo(Vector2::Lerp(points[leg - 1], points[leg], float(i) / float(frames)));
    return Release(points.back());
}

// An object is tested before its children, and one that is skipped hides its whole subtree: an
// active child of an inactive parent is not found unless inactive ones are asked for.
static engine::GameObject* FindIn(engine::GameObject* o, const std::string& name, bool includeInactive) {
    if (o->IsPendingDestroy() || (!includeInactive && !o->activeSelf())) return nullptr;
    if (o->name == name) return o;
    for (auto& child : o->children())
        if (auto* found = FindIn(child.get(), name, includeInactive)) return found;
    return nullptr;
}

engine::GameObject* HeadlessHost::Find(const std::string& name, bool includeInactive) {
    engine::GameObject* found = nullptr;
    // The walk has no early exit here, so the test on `found` keeps a later root from replacing
    // the first match.
    world().ForEachRoot([&](engine::GameObject* root) {
        if (!found) found = FindIn(root, name, includeInactive);
    });
    return found;
}

// The widget is tried first. An object whose graphic has no canvas or no frame on it still gets a
// point if it has a usable collider.
std::optional<Vector2> HeadlessHost::ScreenPointOf(const engine::GameObject* object) {
    if (!object) return std::nullopt;
    if (auto* g = object->GetComponent<engine::Graphic>()) {
        engine::UiFrame frame;
        engine::Canvas* canvas = g->canvas();
        // The middle is taken in the widget's own rectangle, carried into canvas space and from
        // there to screen pixels.
        if (canvas && canvas->FrameOf(object->transform(), frame))
            return canvas->CanvasToScreen(frame.toCanvas.Apply(frame.rect.center()));
    }
    if (auto* c = object->GetComponent<engine::Collider2D>()) {
        engine::Camera* camera = engine::Camera::main();
        engine::Shape2D shape = c->WorldShape();
        if (camera && shape.kind != engine::Shape2D::None) {
            // A circle gives its own centre, any other shape the middle of its bounding box.
            Vector2 mid = shape.kind == engine::Shape2D::Circle ? shape.center : (shape.min + shape.max) * 0.5f;
            // A concave outline may not hold its box centre: fall back to a corner-ward point inside.
            if (!shape.Contains(mid) && !shape.points.empty())
                mid = Vector2::Lerp(shape.points[0], mid, 0.9f);
            engine::Vector3 s = camera->WorldToScreenPoint({mid.x, mid.y, 0});
            return Vector2{s.x, s.y};
        }
    }
    return std::nullopt;
}

// A missing object needs no check of its own: Find gives null, ScreenPointOf turns that into no
// point, and the test below catches both cases. No frame is stepped between the two Find calls, so
// both see the same scene.
bool HeadlessHost::TapObject(const std::string& name) {
    auto point = ScreenPointOf(Find(name));
    if (!point) {
        engine::Debug::LogWarning("headless: nothing to tap named '" + name + "'");
        return false;
    }
    return Tap(Find(name), *point);
}

bool HeadlessHost::DragObject(const std::string& name, Vector2 toScreen, double seconds) {
    auto point = ScreenPointOf(Find(name));
    if (!point) {
        engine::Debug::LogWarning("headless: nothing to drag named '" + name + "'");
        return false;
    }
    return Drag(Find(name), *point, toScreen, seconds);
}

}  // namespace app
