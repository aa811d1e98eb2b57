/*
 * Hooks the number entry's success callback at Start, so an accepted number equal to result wins
 * and a different one counts as wrong.
 */
#include "puzzles/level_count_number.h"

#include "platform/log.h"
#include "puzzles/level_base_fields.h"

void LevelCountNumber::SetUpAnswer() {
    if (!uiHandleNumber) {
        engine::Debug::LogWarning("Number puzzle " + gameObject()->name + " has no number entry");
        return;
    }
    // The callback is kept by another object, hence the test of self before use.
    engine::Ref<LevelCountNumber> self(this);
    uiHandleNumber->success = [self](int number) {
        if (!self) return;
        number == self->result ? self->ClickCorrect() : self->ClickInCorrect();
    };
}

WH_REGISTER_COMPONENT(LevelCountNumber, f) {
    DescribeLevelBase(f);
    f.Field("uiHandleNumber", &LevelCountNumber::uiHandleNumber);
    f.Field("result", &LevelCountNumber::result);
}
