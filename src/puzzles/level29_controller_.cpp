/*
 * Wins once girl and boy are at least deltaDistance apart, then swaps story1 for story2.
 */
#include "puzzles/level29_controller_.h"

#include "house/level_manager.h"
#include "puzzles/level_base_fields.h"

void Level29Controller_::Update() {
    LevelManager* lm = LevelManager::Existing();
    // Both must be set: Distance answers infinity for a missing one, which would pass the test
    // below at once.
    if (!lm || !lm->isGameplaying || !girl || !boy) return;
    if (Distance(girl.Get(), boy.Get()) < deltaDistance) return;
    ClickCorrect();
    if (story1) story1->SetActive(false);
    if (story2) story2->SetActive(true);
    lm->isGameplaying = false;
}

WH_REGISTER_COMPONENT(Level29Controller_, f) {
    DescribeLevelBase(f);
    f.Field("story1", &Level29Controller_::story1);
    f.Field("story2", &Level29Controller_::story2);
    f.Field("girl", &Level29Controller_::girl);
    f.Field("boy", &Level29Controller_::boy);
}
