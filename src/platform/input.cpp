/*
 * Turns queued pointer events into one frame's touch list, primary-pointer flags and record of
 * applied events. InjectPointer fills the queue; ApplyFrame, run from the Input phase, ages last
 * frame's touches and then feeds the queue to Apply until an event is refused. The static readers
 * look up the current world's PointerInput at each call, so what they return changes when
 * ApplyFrame runs.
 */
#include "platform/input.h"

#include <algorithm>
#include <string>

#include "platform/event_system.h"
#include "platform/log.h"

namespace engine {

bool Input::multiTouchEnabled = true;

namespace {
// The flag is static and outlives a world, so this puts it back to true when the hook fires.
void ResetForNewRun() { Input::multiTouchEnabled = true; }
const bool kResetsWithEachRun = (World::AddNewRunHook(&ResetForNewRun), true);

PointerInput& State() { return World::Current().GetSubsystem<PointerInput>(); }
}  // namespace

// ---- reading ----

void Input::InjectPointer(PointerPhase phase, Vector2 screenPos, int fingerId) {
    World& world = World::Current();
    world.GetSubsystem<PointerInput>().Inject({phase, screenPos, fingerId});
    // Routing to handlers starts with the first pointer event of the world.
    world.GetSubsystem<EventSystem>();
}

bool Input::GetMouseButton(int button) { return button == 0 && State().primaryHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().primaryDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().primaryUp(); }
Vector3 Input::mousePosition() { return State().primaryPosition(); }
int Input::touchCount() { return int(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches();
    if (index < 0 || index >= int(touches.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of bounds (" +
                        std::to_string(touches.size()) + " touches)");
        return {};
    }
    return touches[size_t(index)];
}

// ---- the frame ----

void PointerInput::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) ApplyFrame();
}

Touch* PointerInput::FindTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void PointerInput::ApplyFrame() {
    long long frame = World::Current().time().frameCount;
    // A second pass in the same frame would clear the press and release flags and turn Began
    // touches Stationary before game code reads them.
    if (appliedFrame_ == frame) return;
    appliedFrame_ = frame;

    frameEvents_.clear();
    primaryDown_ = primaryUp_ = false;
    // Must come before the queue is read: Apply refuses a Down for a finger whose touch is still
    // Ended, which would hold the queue up.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // In order; the first event that belongs to a later frame holds back everything behind it.
    while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
}

// Returns true for dropped events too, since they must leave the queue; false keeps the event in
// front for the next frame.
bool PointerInput::Apply(const PointerEvent& e) {
    Touch* touch = FindTouch(e.fingerId);
    bool secondary = primaryFinger_ >= 0 && e.fingerId != primaryFinger_;
    if (secondary && !touch && !Input::multiTouchEnabled) return true;  // dropped
    switch (e.phase) {
        // Down, Up, Down queued together take three frames: Began, then Ended as the Up was held
        // back, then Began again.
        case PointerPhase::Down:
            if (touch) {
                // Pressed this frame already (released or not): the new press is next frame's.
                if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended)
                    return false;
                // A second press without a release: the host lost an event; treat it as a move.
                Apply({PointerPhase::Move, e.position, e.fingerId});
                return true;
            }
            touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            // A finger already held is not promoted when the primary lifts; the next new press
            // takes the role.
            if (primaryFinger_ < 0) {
                primaryFinger_ = e.fingerId;
                primaryDown_ = true;
                primaryPosition_ = e.position;
            }
            break;
        case PointerPhase::Move:
            if (!touch) {
                // Hovering with nothing pressed (the desktop mouse).
                if (primaryFinger_ < 0) primaryPosition_ = e.position;
                return true;
            }
            // A hover move right behind a release waits until the ended touch is gone, then counts
            // as hovering.
            if (touch->phase == TouchPhase::Ended) return false;
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            if (e.fingerId == primaryFinger_) primaryPosition_ = e.position;
            break;
        case PointerPhase::Up:
            if (!touch) return true;  // a release of nothing we saw pressed
            if (touch->phase == TouchPhase::Began) return false;
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            touch->phase = TouchPhase::Ended;
            if (e.fingerId == primaryFinger_) {
                primaryFinger_ = -1;
                primaryUp_ = true;
                primaryPosition_ = e.position;
            }
            break;
    }
    // Reached only by events that acted on a touch, so hover moves and dropped events are not
    // recorded.
    frameEvents_.push_back(e);
    return true;
}

}  // namespace engine
