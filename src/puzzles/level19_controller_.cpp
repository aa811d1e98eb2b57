/*
 * The number entry does the input and calls back with the number; this class only compares it with
 * ANSWER.
 */
#include "puzzles/level19_controller_.h"

#include "platform/log.h"
#include "puzzles/level_base_fields.h"

void Level19Controller_::Start() {
    if (!uiHandleNumber) {
        engine::Debug::LogWarning("Trick puzzle " + gameObject()->name + " has no number entry");
        return;
    }
    // The callback is stored in another component, so it tests that this one still exists.
    engine::Ref<Level19Controller_> self(this);
    uiHandleNumber->success = [self](int number) {
        if (!self) return;
        number == ANSWER ? self->ClickCorrect() : self->ClickInCorrect();
    };
}

WH_REGISTER_COMPONENT(Level19Controller_, f) {
    DescribeLevelBase(f);
    f.Field("uiHandleNumber", &Level19Controller_::uiHandleNumber);
}
