// Pointer input: the host injects raw pointer events (a finger, or the desktop mouse acting as
// finger 0) and game code reads this frame's state, the way the usual engines expose it.
//
// Coordinates are screen pixels with the origin at the bottom-left, x right, y up (screen.h); a
// host whose window reports y downwards injects (x, Screen::height() - y).
//
// Timing: injected events wait in a queue and are applied in the next frame's Input phase. Within
// one frame each finger makes at most one press and one release, and never both: a release
// queued behind a press of the same frame waits for the next frame, so a press always shows as
// Began for a frame before it shows as Ended. Moves in between just update the position.
#pragma once

#include <deque>
#include <vector>

#include "platform/math.h"
#include "platform/world.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = -1;
    Vector2 position;       // screen pixels
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Ended;
};

// One raw event as it was applied in this frame's Input phase (what event routing consumes).
struct PointerEvent {
    PointerPhase phase;
    Vector2 position;
    int fingerId;
};

class Input {
public:
    // When false only the first finger down counts: other fingers pressed while it is held are
    // ignored (a finger already down when this is cleared still finishes its touch).
    static bool multiTouchEnabled;

    // Host side: queues a raw event for the next frame. Main thread only.
    static void InjectPointer(PointerPhase phase, Vector2 screenPos, int fingerId = 0);

    // Mouse reading: button 0 is the primary pointer (the first finger down while none was);
    // other buttons are never pressed on a touch screen.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame
    // The primary pointer's position, or the last hover position when nothing is pressed.
    static Vector3 mousePosition();

    // Touches of this frame, in the order the fingers went down; ended touches stay for the
    // frame in which they ended.
    static int touchCount();
    // An out-of-range index is logged and gives a touch with fingerId -1.
    static Touch GetTouch(int index);
};

// The per-world state behind Input, updated in the Input phase.
class PointerInput final : public Subsystem {
public:
    void Inject(PointerEvent event) { queue_.push_back(event); }
    // Applies this frame's share of the queue; runs once per frame however often it is called.
    void ApplyFrame();
    void OnPhase(FramePhase phase) override;

    const std::vector<PointerEvent>& frameEvents() const { return frameEvents_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool primaryHeld() const { return primaryFinger_ >= 0; }
    bool primaryDown() const { return primaryDown_; }
    bool primaryUp() const { return primaryUp_; }
    Vector2 primaryPosition() const { return primaryPosition_; }

private:
    Touch* FindTouch(int fingerId);
    // False when the event must wait for the next frame.
    bool Apply(const PointerEvent& e);

    std::deque<PointerEvent> queue_;
    std::vector<PointerEvent> frameEvents_;
    std::vector<Touch> touches_;
    long long appliedFrame_ = -1;
    int primaryFinger_ = -1;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    Vector2 primaryPosition_;
};

}  // namespace engine
