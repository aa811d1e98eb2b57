/*
 * Runs a puzzle in two steps: Update trades fakeSheep for sheepMlem once the meat is within
 * deltaDistance, then a tap that Call routes to ClickSheepMlem shows the wolf and wins after
 * WIN_DELAY.
 */
#include "puzzles/level35_controller_.h"

#include "house/level_manager.h"
#include "puzzles/level_base_fields.h"

void Level35Controller_::Update() {
    LevelManager* lm = LevelManager::Existing();
    if (!lm || !lm->isGameplaying || !meat || !fakeSheep) return;
    if (Distance(meat->transform(), fakeSheep->transform()) > deltaDistance) return;
    fakeSheep->SetActive(false);
    if (sheepMlem) sheepMlem->SetActive(true);
    // This step leaves isGameplaying on, because ClickCorrect ignores a win once it is off and the
    // tap is still to come.
    lm->isActionCorrect = true;
}

void Level35Controller_::ClickSheepMlem() {
    if (wolf) wolf->SetActive(true);
    StartCoroutine(WinSoon());
}

engine::Routine Level35Controller_::WinSoon() {
    co_await engine::WaitForSeconds{WIN_DELAY};
    ClickCorrect();
}

bool Level35Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickSheepMlem") return ClickSheepMlem(), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level35Controller_, f) {
    DescribeLevelBase(f);
    f.Field("sheepMlem", &Level35Controller_::sheepMlem);
    f.Field("wolf", &Level35Controller_::wolf);
    f.Field("meat", &Level35Controller_::meat);
    f.Field("fakeSheep", &Level35Controller_::fakeSheep);
}
