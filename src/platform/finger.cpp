/*
 * Plays a finger by injecting pointer events into Input, after checking that they would land where
 * the caller means. Press asks EventSystem::Raycast, the same lookup that routing uses, whether
 * the intended object would be hit. A refusal is logged, kept in refusals_ and returned as false;
 * a refused press or move injects nothing, but a refused release still lifts the finger.
 */
#include "platform/finger.h"

#include <algorithm>
#include <cstdio>

#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace engine {

namespace {
// An object counts as within itself.
bool Within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parentObject())
        if (o == root) return true;
    return false;
}

std::string Point(Vector2 p) {
    char text[48];
    // Rounds to whole pixels, so x = -0.3 is refused as off screen yet prints as -0.
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}
}  // namespace

bool Finger::OnScreen(Vector2 s) {
    // The far edges are exclusive: on a 1920 wide screen 1919.5 is on and 1920 is off.
    return s.x >= 0 && s.y >= 0 && s.x < float(Screen::width()) && s.y < float(Screen::height());
}

std::string Finger::PathOf(const GameObject* object) {
    if (!object) return "nothing";
    std::string path = object->name;
    for (const GameObject* o = object->parentObject(); o; o = o->parentObject())
        path = o->name + "/" + path;
    return path;
}

// Returns an empty string when the press would land, else the first reason found. A null `meant`
// asks for open screen, where only a widget is in the way and a collider is not.
std::string Finger::WhyNotPressable(const GameObject* meant, Vector2 screen) {
    std::string what = (meant ? "'" + PathOf(meant) + "'" : std::string("the open screen")) +
                       " at " + Point(screen);
    if (!OnScreen(screen))
        return what + " is off the " + std::to_string(Screen::width()) + "x" +
               std::to_string(Screen::height()) + " screen";
    EventSystem& events = World::Current().GetSubsystem<EventSystem>();
    PointerHit hit = events.Raycast(screen);
    if (!meant) {
        if (hit && hit.ui) return what + " is covered by '" + PathOf(hit.gameObject) + "' (interface)";
        return {};
    }
    if (!meant->activeInHierarchy()) return what + " is not shown";
    if (events.inputBlocked()) return what + ": input is blocked";
    if (!hit) return what + " takes no press there (nothing under the finger)";
    // A hit on a child is fine, since handlers are looked up through the parents.
    if (!Within(hit.gameObject, meant))
        return what + " is covered by '" + PathOf(hit.gameObject) + "'" +
               (hit.ui ? " (interface)" : "");
    return {};
}

bool Finger::AllOnScreen(const std::vector<Vector2>& points, std::string& why) {
    for (Vector2 p : points)
        if (!OnScreen(p)) {
            why = "the finger would leave the screen at " + Point(p);
            return false;
        }
    // `why` is left untouched here, and an empty list passes.
    return true;
}

void Finger::Refuse(std::string why) {
    Debug::LogWarning("finger: refused: " + why);
    refusals_.push_back(std::move(why));
}

bool Finger::Press(const GameObject* meant, Vector2 screen, int fingerId) {
    if (std::string why = WhyNotPressable(meant, screen); !why.empty()) {
        Refuse(std::move(why));
        return false;
    }
    Input::InjectPointer(PointerPhase::Down, screen, fingerId);
    return true;
}

bool Finger::Move(Vector2 screen, int fingerId) {
    if (!OnScreen(screen)) {
        Refuse("the finger would leave the screen at " + Point(screen));
        return false;
    }
    Input::InjectPointer(PointerPhase::Move, screen, fingerId);
    return true;
}

bool Finger::Release(Vector2 screen, int fingerId) {
    // A finger lifted off the screen's edge still lifts; it is the release point that must hold.
    if (!OnScreen(screen)) {
        Refuse("the finger would be lifted off the screen at " + Point(screen));
        // Clamps to the last whole pixel, so x = 2000 on a 1920 wide screen becomes 1919. Without
        // this Up the gesture would stay open in the event system.
        Vector2 edge{std::clamp(screen.x, 0.0f, float(Screen::width() - 1)),
                     std::clamp(screen.y, 0.0f, float(Screen::height() - 1))};
        Input::InjectPointer(PointerPhase::Up, edge, fingerId);
        return false;
    }
    Input::InjectPointer(PointerPhase::Up, screen, fingerId);
    return true;
}

}  // namespace engine
