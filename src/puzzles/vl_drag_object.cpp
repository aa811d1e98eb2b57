/*
 * Moves a screen element with the finger and brings it back after release. Start remembers the
 * home position and routes the drag and end-drag events here through an event trigger, which it
 * adds if there is none. A release during play shows the lose result unless the action was marked
 * correct, and starts the slide home in either case.
 */
#include "puzzles/vl_drag_object.h"

#include "house/level_manager.h"
#include "platform/prefab_fields.h"
#include "puzzles/level_base_controller.h"

void VLDragObject::Start() {
    previousPosition = LevelBaseController::PointOf(transform());
    homeLocal_ = transform()->localPosition;
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<VLDragObject> self(this);
    trigger->AddListener(engine::EventTriggerType::Drag, [self](const engine::PointerEventData& e) {
        if (self) self->OnDragDelegate(e);
    });
    trigger->AddListener(engine::EventTriggerType::EndDrag,
                         [self](const engine::PointerEventData&) {
                             if (self) self->OnDragReleaseFail();
                         });
}

void VLDragObject::OnDragDelegate(const engine::PointerEventData& data) {
    // Its middle goes under the finger; on a canvas the offset is in canvas units.
    engine::Vector2 now = LevelBaseController::PointOf(transform());
    engine::Vector2 move = data.position - now;
    // Both points are converted before subtracting, so the canvas origin cancels out and only the
    // scaled distance is left.
    if (engine::Canvas* canvas = LevelBaseController::CanvasOf(transform()))
        move = canvas->ScreenToCanvas(data.position) - canvas->ScreenToCanvas(now);
    engine::Vector3& local = transform()->localPosition;
    local = {local.x + move.x, local.y + move.y, 0};
}

void VLDragObject::OnDragReleaseFail() {
    LevelManager* lm = LevelManager::Existing();
    // Outside play a released element stays where it was dropped.
    if (!lm || !lm->isGameplaying) return;
    if (!lm->isActionCorrect) lm->ShowResult(lm->Center(), Result::False, true);
    StartCoroutine(ReturnHome());
}

engine::Routine VLDragObject::ReturnHome() {
    engine::Vector3 from = transform()->localPosition;
    engine::Vector3 home{homeLocal_.x, homeLocal_.y, 0};
    float t = 0;
    while (t < RETURN_SECONDS) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        // Capped at 1 so the last step lands exactly on home: at t = 0.51 the plain ratio would be
        // 1.02 and overshoot.
        float k = t >= RETURN_SECONDS ? 1.0f : t / RETURN_SECONDS;
        transform()->localPosition = from + (home - from) * k;
    }
    engine::Vector3 local = transform()->localPosition;
    local.z = 0;
    transform()->localPosition = local;
    // Cleared only when the slide is over, so the mark of a correct action lasts through it.
    if (LevelManager* lm = LevelManager::Existing()) lm->isActionCorrect = false;
}

WH_REGISTER_COMPONENT(VLDragObject, f) {}
