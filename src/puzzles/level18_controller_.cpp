/*
 * Watches the distance between the word and the bone on every frame; the first time they are close
 * enough it starts a short wait that ends in the win.
 */
#include "puzzles/level18_controller_.h"

#include "house/level_manager.h"
#include "puzzles/level_base_fields.h"

void Level18Controller_::Update() {
    if (isComplete || Distance(textDog.Get(), bone.Get()) > deltaDistance) return;
    // Latched before the wait, so the frames during it start no second win.
    isComplete = true;
    if (LevelManager* lm = LevelManager::Existing()) lm->isActionCorrect = true;
    StartCoroutine(WinSoon());
}

engine::Routine Level18Controller_::WinSoon() {
    co_await engine::WaitForSeconds{WIN_DELAY};
    ClickCorrect();
}

WH_REGISTER_COMPONENT(Level18Controller_, f) {
    DescribeLevelBase(f);
    f.Field("isComplete", &Level18Controller_::isComplete);
    f.Field("textDog", &Level18Controller_::textDog);
    f.Field("bone", &Level18Controller_::bone);
}
