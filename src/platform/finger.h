// An honest finger: the one way tests and the autoplay bot press the screen. A press is named for
// the object it means to touch and is made only where a person could make it: inside the screen,
// with that object (or a part of it) the topmost widget or collider taking presses there, and
// input not blocked. Anything else is refused, injected nowhere, and kept as a refusal that says
// what was meant, where, and what covers it.
//
// Screens that read the finger anywhere (a hold on the hide-and-seek board, a sweep over a stain)
// are pressed with no object meant: such a press is refused off the screen and under any
// interface widget, and it reaches whatever lies there, as a person's would.
#pragma once

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/world.h"

namespace engine {

class Finger final : public Subsystem {
public:
    static Finger& Current() { return World::Current().GetSubsystem<Finger>(); }

    // True when the point lies inside the screen (pixels, origin bottom-left).
    static bool OnScreen(Vector2 screen);
    // Empty when a press at `screen` would reach `meant`; otherwise why not, in words.
    static std::string WhyNotPressable(const GameObject* meant, Vector2 screen);
    // "Parent/Child" from the scene's root, for messages.
    static std::string PathOf(const GameObject* object);

    // Each queues the raw pointer event for the next frame when allowed; false (kept as a
    // refusal, nothing queued) when not. A press checks the target; moves and the release only
    // that the finger stays on the screen.
    bool Press(const GameObject* meant, Vector2 screen, int fingerId = 0);
    bool Move(Vector2 screen, int fingerId = 0);
    bool Release(Vector2 screen, int fingerId = 0);
    // Refused unless every point is on the screen, so a drag is never left half made.
    static bool AllOnScreen(const std::vector<Vector2>& points, std::string& why);

    // Refusals so far, oldest first; the first one is what a run reports.
    const std::vector<std::string>& refusals() const { return refusals_; }
    void Refuse(std::string why);

private:
    std::vector<std::string> refusals_;
};

}  // namespace engine
