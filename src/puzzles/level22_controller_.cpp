/*
 * Judges the number handed over by the number entry: two cats and a bird make 4 + 4 + 2 = 10.
 */
#include "puzzles/level22_controller_.h"

#include "platform/log.h"
#include "puzzles/level_base_fields.h"

void Level22Controller_::Start() {
    if (!uiHandleNumber) {
        engine::Debug::LogWarning("Trick puzzle " + gameObject()->name + " has no number entry");
        return;
    }
    // Held as a Ref, since the entry may call after this level has gone.
    engine::Ref<Level22Controller_> self(this);
    uiHandleNumber->success = [self](int number) {
        if (!self) return;
        number == ANSWER ? self->ClickCorrect() : self->ClickInCorrect();
    };
}

WH_REGISTER_COMPONENT(Level22Controller_, f) {
    DescribeLevelBase(f);
    f.Field("uiHandleNumber", &Level22Controller_::uiHandleNumber);
}
