/*
 * Lets a tap on one figure release a shirt that then follows a single finger. ClickMan sets
 * isShirtCanMove, and Update places the shirt under the finger it has claimed until that finger
 * lifts, which hides the shirt and dresses the man again. PlayAnimationScript is the winning end:
 * it swaps the figures and reports the correct answer.
 */
#include "puzzles/level25_controller_.h"

#include "house/level_manager.h"
#include "platform/input.h"
#include "puzzles/level_base_fields.h"

void Level25Controller_::PlaceAtScreen(engine::Transform* t, engine::Vector2 screen) {
    if (!t) return;
    engine::Vector2 now = PointOf(t);
    engine::Vector2 move = screen - now;
    // Both points are converted and only their difference is used, so the object's anchor and
    // pivot do not matter. The difference is added to the local position as it is, which presumes
    // parents that neither scale nor rotate.
    if (engine::Canvas* canvas = CanvasOf(t))
        move = canvas->ScreenToCanvas(screen) - canvas->ScreenToCanvas(now);
    engine::Vector3& local = t->localPosition;
    local = {local.x + move.x, local.y + move.y, 0};
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void Level25Controller_::ClickMan() {
    if (shirtRed) shirtRed->gameObject()->SetActive(true);
    isShirtCanMove = true;
    // The shirt cannot be on him and in the finger at once.
    if (manBare) {
        SetShown(manSkel, false);
        SetShown(manBare, true);
    }
}

void Level25Controller_::Update() {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began && finger_ < 0 && OnPuzzle(touch.position))
            finger_ = touch.fingerId;
        // With no finger claimed finger_ is -1, so touches that began off the puzzle are skipped
        // here, as are second fingers.
        if (touch.fingerId != finger_) continue;
        if (isShirtCanMove) PlaceAtScreen(shirtRed.Get(), touch.position);
        if (touch.phase != engine::TouchPhase::Ended) continue;
        // Freed before the gameplay check, so a finger lifted after the result does not stay
        // claimed and block the next one.
        finger_ = -1;
        LevelManager* lm = LevelManager::Existing();
        if (!lm || !lm->isGameplaying) continue;
        if (shirtRed) shirtRed->gameObject()->SetActive(false);
        // The flag tells a dropped shirt from a plain press: without it, lifting a finger that
        // carried nothing would also switch the figures.
        if (isShirtCanMove && manBare) {  // dropped short of the bull: he has it back on
            SetShown(manBare, false);
            SetShown(manSkel, true);
        }
        isShirtCanMove = false;
    }
    CheckDrag();
}

void Level25Controller_::PlayAnimationScript() {
    for (auto* go : {bullIdle.Get(), manIdle.Get()})
        if (go) go->SetActive(true);
    for (auto* go : {manSkel.Get(), bullSkel.Get(), manBare.Get()})
        if (go) go->SetActive(false);
    // While this is set, Update keeps moving the shirt with the finger.
    isShirtCanMove = false;
    ClickCorrect();
}

bool Level25Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickMan") return ClickMan(), true;
    return LevelDragOneStep::Call(action, target);
}

WH_REGISTER_COMPONENT(Level25Controller_, f) {
    DescribeLevelBase(f);
    using Drag = engine::Ref<engine::Transform> Level25Controller_::*;
    f.Field("from", static_cast<Drag>(&LevelDragOneStep::from));
    f.Field("to", static_cast<Drag>(&LevelDragOneStep::to));
    f.Field("shirtRed", &Level25Controller_::shirtRed);
    f.Field("bullIdle", &Level25Controller_::bullIdle);
    f.Field("manIdle", &Level25Controller_::manIdle);
    f.Field("manSkel", &Level25Controller_::manSkel);
    f.Field("bullSkel", &Level25Controller_::bullSkel);
    f.Field("currentShirt", &Level25Controller_::currentShirt);
    f.Field("manBare", &Level25Controller_::manBare);
    f.Field("isPressDown", &Level25Controller_::isPressDown);
    f.Field("isShirtCanMove", &Level25Controller_::isShirtCanMove);
}
