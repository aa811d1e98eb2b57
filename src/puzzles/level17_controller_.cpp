/*
 * Each frame measures both clouds against the sunlight until they are clear of it, then latches
 * isComplete and starts the thaw. The end of the ice tween wakes the capybara and wins, so the
 * result waits for the melt.
 */
#include "puzzles/level17_controller_.h"

#include "house/level_manager.h"
#include "platform/tween.h"
#include "puzzles/level_base_fields.h"

// With a deltaDistance of 100, clouds at 150 and 80 keep the shade, while 150 and 101 start the
// thaw.
void Level17Controller_::Update() {
    if (isComplete || !sunlight) return;
    // Both at once: one cloud left over the sun keeps it shaded.
    if (Distance(cloud1.Get(), sunlight.Get()) <= deltaDistance ||
        Distance(cloud2.Get(), sunlight.Get()) <= deltaDistance)
        return;
    // Set before the thaw, so later frames return at the top and the tweens start once.
    isComplete = true;
    if (LevelManager* lm = LevelManager::Existing()) lm->isActionCorrect = true;
    Thaw();
}

void Level17Controller_::Thaw() {
    // Update has already checked sunlight, so it is used here without a test.
    sunlight->gameObject()->SetActive(true);
    if (waterIce) engine::Tween::Scale(waterIce.Get(), 1.0f, MELT_SECONDS);
    if (!ice) return;
    engine::Ref<Level17Controller_> self(this);
    engine::Tween::Scale(ice.Get(), 0.0f, MELT_SECONDS).SetLink(this).OnComplete([self] {
        if (!self) return;
        if (self->capwakeup) self->capwakeup->SetActive(true);
        if (self->capsleep) self->capsleep->SetActive(false);
        // Switched off only after it has shrunk to nothing, so it does not vanish in mid-melt.
        if (self->ice) self->ice->gameObject()->SetActive(false);
        self->ClickCorrect();
    });
}

WH_REGISTER_COMPONENT(Level17Controller_, f) {
    DescribeLevelBase(f);
    f.Field("sun", &Level17Controller_::sun);
    f.Field("waterIce", &Level17Controller_::waterIce);
    f.Field("ice", &Level17Controller_::ice);
    f.Field("capwakeup", &Level17Controller_::capwakeup);
    f.Field("capsleep", &Level17Controller_::capsleep);
    f.Field("cloud1", &Level17Controller_::cloud1);
    f.Field("cloud2", &Level17Controller_::cloud2);
    f.Field("sunlight", &Level17Controller_::sunlight);
    f.Field("isComplete", &Level17Controller_::isComplete);
}
