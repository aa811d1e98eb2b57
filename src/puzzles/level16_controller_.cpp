/*
 * Two parts run side by side. The suit moves between held, resting near the tube and drifting,
 * steered by held_ and isSuitMove; the buttons change a count that is judged only on ClickAccept.
 * Moving the suit sets isActionCorrect but never ends the level.
 */
#include "puzzles/level16_controller_.h"

#include "house/level_manager.h"
#include "puzzles/level_base_fields.h"

void Level16Controller_::Start() {
    // The count is a registered field and may not start at zero, so the text is matched to it
    // first.
    ShowCount();
    if (!suit) return;
    if (auto* hold = suit->gameObject()->GetComponent<HoldObject>()) {
        engine::Ref<Level16Controller_> self(this);
        hold->SetCallback([self](bool held) {
            if (!self) return;
            held ? self->ClickSuit() : self->ReleaseSuit();
        });
    }
}

void Level16Controller_::Update() {
    // isSuitMove means a drift is already running; without this test a new endless tween would
    // start on every frame.
    if (isSuitMove || held_ || !suit || !tube) return;
    if (Distance(suit.Get(), tube.Get()) < deltaDistance) return;
    if (LevelManager* lm = LevelManager::Existing()) lm->isActionCorrect = true;
    isSuitMove = true;
    // The swing starts where the suit was dropped: left at x 100 with an offset of 30, it moves
    // between 100 and 130.
    engine::Vector3 to = suit->localPosition + offset;
    drift_ = engine::Tween::LocalMove(suit.Get(), to, time)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void Level16Controller_::ClickSuit() {
    held_ = true;
    // The endless tween must stop here, or it would go on writing the position under the finger.
    drift_.Kill();
}

void Level16Controller_::ReleaseSuit() {
    held_ = false;
    // Lets the next Update start a fresh drift from the new place, if the suit is still far enough
    // from the tube.
    isSuitMove = false;
}

void Level16Controller_::ClickIncrease() {
    ++count;
    ShowCount();
}

void Level16Controller_::ClickDecrease() {
    // The count stops at zero, so it cannot go negative.
    if (count > 0) --count;
    ShowCount();
}

void Level16Controller_::ClickDelete() {
    count = 0;
    ShowCount();
}

void Level16Controller_::ClickAccept() {
    count == ANSWER ? ClickCorrect() : ClickInCorrect();
}

void Level16Controller_::ShowCount() {
    if (textNumber) textNumber->SetText(std::to_string(count));
}

bool Level16Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickSuit") return ClickSuit(), true;
    if (action == "ReleaseSuit") return ReleaseSuit(), true;
    if (action == "ClickIncrease") return ClickIncrease(), true;
    if (action == "ClickDecrease") return ClickDecrease(), true;
    if (action == "ClickDelete") return ClickDelete(), true;
    if (action == "ClickAccept") return ClickAccept(), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level16Controller_, f) {
    DescribeLevelBase(f);
    f.Field("textNumber", &Level16Controller_::textNumber);
    f.Field("suit", &Level16Controller_::suit);
    f.Field("tube", &Level16Controller_::tube);
    f.Field("offset", &Level16Controller_::offset);
    f.Field("time", &Level16Controller_::time);
    f.Field("count", &Level16Controller_::count);
    f.Field("isSuitMove", &Level16Controller_::isSuitMove);
}
