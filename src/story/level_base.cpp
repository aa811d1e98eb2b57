/*
 * Gives the chapters their common start, step switching, stain stamp, retry and endings.
 * StartLevel clears the house and resets stepIndex; each OnStep then shows one step object and
 * raises stepIndex, on which CurrentStepObject and ResplayGame depend. The endings share one
 * pattern: the celebration is handed a function to run when it is over, and that function opens
 * the result window or completes the level.
 */
#include "story/level_base.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/utils.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/choose_item_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/sprite_fields.h"
#include "platform/ui.h"
#include "story/init_gameplay.h"

namespace {

void Hide(engine::Component* c) {
    if (c) c->gameObject()->SetActive(false);
}

void HideCoinBox() {
    if (HUDPanelController* hud = HUDPanelController::Instance())
        if (hud->coinBox) hud->coinBox->SetActive(false);
}

void HideCatShopButton() {
    if (HUDPanelController* hud = HUDPanelController::Instance())
        if (engine::Button* b = hud->catShopButton.Get()) b->gameObject()->SetActive(false);
}

}  // namespace

void LevelBase::StartLevel() {
    stepIndex = 0;
    LevelManager* lm = LevelManager::Existing();
    if (!lm) {
        engine::Debug::LogWarning("LevelBase: no level manager; the house is left as it is");
        HideCoinBox();
        // Returning here does not stop a derived StartLevel, which goes on with its own steps, so
        // chapters have to cope with mcController not being set.
        return;
    }
    mcController = lm->mcController;
    // Path-finding walks are the free house's; the story moves the MC itself.
    if (MCController* mc = mcController.Get())
        mc->ActiveAI(GameManager::Instance()->dataCreatePlayer.currentLevel >
                     LevelManager::TOTAL_STORY_LEVEL);
    else
        engine::Debug::LogWarning("LevelBase: the level manager has no MC");
    HideCoinBox();
    // Chapter 1 looks down at the garden's MC; every later chapter frames its room whole.
    if (CameraMoveController* cam = CameraMoveController::Existing()) cam->ResetHeight();
    Hide(lm->gardenObj.Get());
    Hide(lm->livingRoomObj.Get());
    Hide(lm->bedRoomObj.Get());
    if (!ChooseItemController::IsNull()) ChooseItemController::Instance()->Hide();
    if (!BubbleController::IsNull()) BubbleController::Instance()->HideBubble();
    auto cat = lm->mcCatsDic.find(0);
    if (cat != lm->mcCatsDic.end()) Hide(cat->second.Get());
}

void LevelBase::LevelComplete() {
    if (LevelManager* lm = LevelManager::Existing())
        lm->ShowResult(lm->Center(), Result::True, true);
}

void LevelBase::LevelLose() {
    if (LevelManager* lm = LevelManager::Existing())
        lm->ShowResult(lm->Center(), Result::False, true);
}

void LevelBase::OnStep() {
    // Compares with stepIndex before it is raised: the first call shows stepObjs[0] and leaves
    // stepIndex at 1. A call past the end hides them all; with 3 objects, the fourth call leaves
    // stepIndex at 4 and CurrentStepObject returns nullptr.
    for (size_t i = 0; i < stepObjs.size(); ++i)
        if (engine::GameObject* step = stepObjs[i].Get()) step->SetActive(int(i) == stepIndex);
    ++stepIndex;
    // stepIndex is already raised here, so gameplayStepIndex counts from zero: with 1, the button
    // goes on the second call, the one that shows stepObjs[1].
    if (gameplayStepIndex < stepIndex) HideCatShopButton();
    // A board of this step or the next has its big art made while the story leads up to it.
    for (int i : {stepIndex - 1, stepIndex})
        if (i >= 0 && i < int(stepObjs.size()))
            if (engine::GameObject* step = stepObjs[size_t(i)].Get())
                for (InitGameplay* host : step->GetComponentsInChildren<InitGameplay>(true))
                    host->PrepareSoon();
}

LevelBase::StampShape LevelBase::StampFor(const engine::Camera& camera, engine::Vector2 from,
                                          engine::Vector2 to) {
    StampShape shape;
    engine::Vector2 d = to - from;
    // Zero degrees is a drag straight up, and a drag to the right gives -90; 57.29578 turns
    // radians into degrees. A drag too short to have a direction keeps 0.
    if (d.x * d.x + d.y * d.y >= 1e-10f) shape.degrees = -std::atan2(d.x, d.y) * 57.29578f;
    engine::Vector3 a = camera.ScreenToWorldPoint({from.x, from.y, 0});
    engine::Vector3 b = camera.ScreenToWorldPoint({to.x, to.y, 0});
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    shape.center = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    // A tap gives a stamp of 5 by 5 and a drag of 3 world units one of 5 by 15. Without the floor
    // of one unit a tap would have no length.
    shape.size = {STAMP_SIZE, STAMP_SIZE * std::max(distance, 1.0f)};
    return shape;
}

void LevelBase::Stamp(engine::Vector2 from, engine::Vector2 to) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    StampShape s = StampFor(*camera, from, to);
    engine::Destructible::StampAll(stampText, s.center, s.size, s.degrees, STAMP_HARDNESS);
}

engine::GameObject* LevelBase::CurrentStepObject() const {
    if (stepIndex < 1 || stepIndex > int(stepObjs.size())) return nullptr;
    return stepObjs[size_t(stepIndex - 1)].Get();
}

engine::Transform* LevelBase::LastStepTransform() const {
    if (stepObjs.empty() || !stepObjs.back()) return nullptr;
    return stepObjs.back()->transform();
}

void LevelBase::ResplayGame() {
    engine::GameObject* step = CurrentStepObject();
    // Looks on the step object itself, not in its children as OnStep does, so a retry needs the
    // InitGameplay there.
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (!host) return;
    host->Init();
    HideCoinBox();
}

WH_REGISTER_COMPONENT(LevelBase, f) {
    LevelBase::BindFrameFields(f);
}

void LevelBase::PrepareEndWindows() {
    HUDPanelController* hud = HUDPanelController::Instance();
    GameManager* gm = GameManager::Instance();
    if (hud && gm)
        hud->PrepareEndWindows(true, gm->RatePromptAt(gm->dataCreatePlayer.currentLevel + 1));
}

void LevelBase::FinishScript(const Ending& ending) {
    PrepareEndWindows();
    auto showResult = StepResultLater(true);
    GameManager* gm = GameManager::Instance();
    // In this segment the ending is not run here: it is left to ShowChooseItem, which a chapter
    // overrides to call FinishDeferred. Without a game manager the usual order applies.
    if (gm && gm->dataCreatePlayer.testSegment == Utils::GetSegmentId(1)) {
        showResult();
        return;
    }
    ending(showResult);
}

void LevelBase::FinishDeferred(const Ending& ending) {
    PrepareEndWindows();
    ending([] {
        // showInter is read when the ending is over, not when it starts, so a change made in the
        // meantime counts.
        if (GameManager* gm = GameManager::Instance())
            gm->CompleteLevel(ChooseItemController::showInter);
    });
}

void LevelBase::ShowStepResult(bool won) {
    if (LevelManager* lm = LevelManager::Existing())
        lm->ShowResult(LastStepTransform(), won ? Result::True : Result::False, won);
}

std::function<void()> LevelBase::StepResultLater(bool won) {
    return [self = engine::Ref<LevelBase>(this), won] {
        if (self) self->ShowStepResult(won);
    };
}

void LevelBase::FinishScript() {
    // Capturing a bare this is enough, because the other overload calls the ending before it
    // returns.
    FinishScript([this](std::function<void()> then) { Celebrate(std::move(then)); });
}

void LevelBase::FinishDeferred() {
    FinishDeferred([this](std::function<void()> then) { Celebrate(std::move(then)); });
}

void LevelBase::FinishChoiceFirst() {
    PrepareEndWindows();
    // The test segment is not checked here. A chapter that ends this way has to answer
    // ShowChooseItem with NextLevel, since FinishDeferred would play the celebration a second
    // time.
    Celebrate(StepResultLater(true));
}

void LevelBase::NextLevel() {
    if (GameManager* gm = GameManager::Instance()) gm->CompleteLevel(false);
}

void LevelBase::PrepareDecorChoice(ItemType type) {
    if (!ChooseItemController::IsNull()) ChooseItemController::Instance()->PrepareAhead(type);
}

void LevelBase::OfferDecorChoice(ItemType type, std::function<void()> finish) {
    if (ChooseItemController::IsNull()) {
        engine::Debug::LogWarning(TypeName() + ": no décor choice to show");
        // finish may be empty, and calling an empty std::function throws. When it is set it has to
        // run here, or the chapter would go no further.
        if (finish) finish();
        return;
    }
    ChooseItemController::Instance()->Show(type, std::move(finish));
}
