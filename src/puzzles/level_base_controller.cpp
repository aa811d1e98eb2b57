/*
 * Holds what the puzzle controllers share: question texts, result reporting, screen geometry and
 * the dispatch of taps by name. OnEnable fills the titles from the design row of the current
 * level. A tap enters through VLTapBinding::Fire, which finds the controller above it and passes
 * an action name to Call; the base handles the two plain answers, and both end in
 * LevelManager::ShowResult. The geometry helpers reduce interface objects to screen points, so
 * that distances and touches can be compared.
 */
#include "puzzles/level_base_controller.h"
#include "puzzles/level_base_fields.h"

#include <cmath>

#include "core/game_manager.h"
#include "data/level_design.h"
#include "data/localization.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "services/sound_manager.h"

namespace {
// Text made of whitespace alone gives an empty string.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string Localized(const std::string& key) {
    if (key.empty()) return "";
    return Kelvo::Localization::Localization::Current().Get("localize", key);
}
}  // namespace

const LevelDesign* LevelBaseController::level() const {
    int n = PlayerDataPrefabs::VEXALUMO_LEVEL();
    // Numbers past the last puzzle start over. With a total of 40, 41 gives 40 % 40 + 1 = 1 and 80
    // gives 79 % 40 + 1 = 40; taking 1 off first is what keeps 80 from becoming 0.
    if (n > LevelManager::TOTAL_VL_LEVEL) n = (n - 1) % LevelManager::TOTAL_VL_LEVEL + 1;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->segment) return nullptr;
    auto table = gm->segment->GetLevelDesignConfig();
    if (!table) return nullptr;
    // The story levels' rows come first in the table, and n counts from 1. For n below 1 the index
    // may wrap to a huge value, so the next line tests both before it is used.
    size_t index = size_t(LevelManager::TOTAL_STORY_LEVEL + n - 1);
    if (n < 1 || index >= table->hintLevels.size()) return nullptr;
    return &table->hintLevels[index];
}

engine::Transform* LevelBaseController::Center() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->Center() : nullptr;
}

void LevelBaseController::ClickCorrect() {
    ClickCorrect(Center());
}
void LevelBaseController::ClickInCorrect() {
    ClickInCorrect(Center());
}

void LevelBaseController::ClickCorrect(engine::Transform* targetTransform) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(SoundName::Win);
    LevelManager* lm = LevelManager::Existing();
    if (!lm || !lm->isGameplaying) return;
    // Cleared before the result is shown, so a second correct tap stops at the check above and
    // gives no second result.
    lm->isGameplaying = false;
    lm->ShowResult(targetTransform, Result::True, true);
}

// Leaves isGameplaying as it is, so a wrong answer by itself does not end the level.
void LevelBaseController::ClickInCorrect(engine::Transform* targetTransform) {
    if (LevelManager* lm = LevelManager::Existing())
        lm->ShowResult(targetTransform, Result::False, true);
}

float LevelBaseController::Distance(engine::Vector2 start, engine::Vector2 end) {
    float dx = end.x - start.x, dy = end.y - start.y;
    return std::sqrt(dx * dx + dy * dy);
}

float LevelBaseController::Distance(engine::Transform* a, engine::Transform* b) {
    // An unset object counts as infinitely far, so a "near enough" test fails without a null check
    // of its own.
    if (!a || !b) return INFINITY;
    float d = Distance(PointOf(a), PointOf(b));
    // Screen pixels shrink and grow with the window; the templates' thresholds do not.
    engine::Canvas* canvas = CanvasOf(a);
    // Converted only if both ends lie under a canvas: 300 pixels at scale 2 become 150 units.
    // Otherwise the raw distance is returned.
    if (canvas && CanvasOf(b)) {
        float scale = canvas->Scale();
        if (scale > 0) d /= scale;
    }
    return d;
}

// Starts at the object itself and returns the nearest canvas on the way up, or null for a null
// object.
engine::Canvas* LevelBaseController::CanvasOf(const engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) return c;
    return nullptr;
}

bool LevelBaseController::OnPuzzle(engine::Vector2 screen, const engine::Transform* part) const {
    if (!part) part = transform();
    // The raycast decides what the finger really touches: a button lying over the puzzle is hit
    // instead, and its parents do not lead to part. A hit on any child of part counts, and a miss
    // gives false.
    engine::GameObject* hit = engine::EventSystem::Current().Raycast(screen).gameObject;
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == part) return true;
    return false;
}

// Gives the middle of the object's rectangle on screen, wherever its pivot is, or the plain
// position if there is no canvas frame. The object must not be null.
engine::Vector2 LevelBaseController::PointOf(const engine::Transform* t) {
    engine::UiFrame frame;
    if (engine::Canvas* canvas = CanvasOf(t); canvas && canvas->FrameOf(t, frame))
        return canvas->CanvasToScreen(frame.toCanvas.Apply(frame.rect.center()));
    engine::Vector3 p = t->position();
    return {p.x, p.y};
}

void LevelBaseController::SetTitleDrag() {
    // The hidden words keep their room, so the two texts line up letter for letter.
    std::string s = Trim(start_), m = Trim(mid_), e = Trim(end_);
    if (titleQuestion) titleQuestion->SetText(s + " <color=#ff000000>" + m + "</color> " + e);
    if (titleQuestionDrag)
        titleQuestionDrag->SetText("<color=#ff000000>" + s + "</color> " + m +
                                   " <color=#ff000000>" + e + "</color>");
}

void LevelBaseController::SetTitleQuestionNormal() {
    if (titleQuestion) titleQuestion->SetText(start_ + " " + mid_ + " " + end_);
}

void LevelBaseController::RefreshQuestion() {
    const LevelDesign* row = level();
    // Without a row the titles keep the text they had.
    if (!row) {
        engine::Debug::LogWarning("Trick puzzle: no design row for the question");
        return;
    }
    start_ = Localized(row->startQuestion);
    mid_ = Localized(row->midQuestion);
    end_ = Localized(row->endQuestion);
    // A middle part marks a question with a word to drag; an empty key also ends up here as empty
    // text.
    if (!mid_.empty()) {
        SetTitleDrag();
    } else {
        SetTitleQuestionNormal();
        if (titleQuestionDrag) titleQuestionDrag->gameObject()->SetActive(false);
    }
}

void LevelBaseController::OnEnable() {
    RefreshQuestion();
}

// Overrides try their own names first and pass the rest on to here. False means the name is
// unknown, which Fire logs.
bool LevelBaseController::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickCorrect") {
        target ? ClickCorrect(target) : ClickCorrect();
        return true;
    }
    if (action == "ClickInCorrect") {
        target ? ClickInCorrect(target) : ClickInCorrect();
        return true;
    }
    return false;
}

void VLTapBinding::Fire() {
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        // The nearest controller up the tree takes the tap, and the search ends there even if it
        // does not know the action.
        for (auto* c : t->gameObject()->GetComponents<LevelBaseController>()) {
            if (!c->Call(action, passTarget ? transform() : nullptr))
                engine::Debug::LogWarning("Trick puzzle: no operation \"" + action + "\" on " +
                                          t->gameObject()->name);
            return;
        }
    }
    engine::Debug::LogWarning("Trick puzzle: tap on " + gameObject()->name + " has no level");
}

WH_REGISTER_COMPONENT(LevelBaseController, f) {
    DescribeLevelBase(f);
}

WH_REGISTER_COMPONENT(VLTapBinding, f) {
    f.Field("action", &VLTapBinding::action);
    f.Field("passTarget", &VLTapBinding::passTarget);
    f.Field("onPress", &VLTapBinding::onPress);
}
