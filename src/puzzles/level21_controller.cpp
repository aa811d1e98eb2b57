/*
 * Waits for the milk to come within deltaDistance of the target, then swaps the cows' moods, sets
 * the calves moving and wins after a short pause. The pause leaves the new scene in view before
 * the result.
 */
#include "puzzles/level21_controller.h"

#include "house/level_manager.h"
#include "puzzles/level_base_fields.h"

void Level21Controller::Start() {
    // The calves' animators are held at speed 0 here and let go in PlayEnding.
    for (auto& calf : cowChild)
        if (calf) calf->speed = 0;
}

void Level21Controller::Update() {
    if (isComplete || Distance(milk.Get(), target.Get()) > deltaDistance) return;
    // Keeps the ending from being started again on every frame of the pause.
    isComplete = true;
    if (LevelManager* lm = LevelManager::Existing()) lm->isActionCorrect = true;
    PlayEnding();
}

void Level21Controller::PlayEnding() {
    for (auto* go : {cowMaleCry.Get(), cowFemaleHappy.Get()})
        if (go) go->SetActive(true);
    // A cow's two moods are separate objects, so showing one must go with hiding the other.
    for (auto* go : {cowMaleHappy.Get(), cowFemaleCry.Get()})
        if (go) go->SetActive(false);
    for (auto& calf : cowChild)
        if (calf) calf->speed = 1;
    StartCoroutine(WinSoon());
}

engine::Routine Level21Controller::WinSoon() {
    co_await engine::WaitForSeconds{WIN_DELAY};
    ClickCorrect();
}

WH_REGISTER_COMPONENT(Level21Controller, f) {
    DescribeLevelBase(f);
    f.Field("isComplete", &Level21Controller::isComplete);
    f.Field("milk", &Level21Controller::milk);
    f.Field("target", &Level21Controller::target);
    f.Field("cowMaleCry", &Level21Controller::cowMaleCry);
    f.Field("cowMaleHappy", &Level21Controller::cowMaleHappy);
    f.Field("cowFemaleCry", &Level21Controller::cowFemaleCry);
    f.Field("cowFemaleHappy", &Level21Controller::cowFemaleHappy);
    f.Field("cowChild", &Level21Controller::cowChild);
}
