/*
 * The winning tap locks play, then starts an animation, a timed reorder and a growth tween side by
 * side; the win is reported only when the tween ends. A wrong tap reports at once.
 */
#include "puzzles/level11_controller_.h"

#include "house/level_manager.h"
#include "platform/tween.h"
#include "puzzles/level_base_fields.h"

void Level11Controller_::ClickHulk() {
    LevelManager* lm = LevelManager::Existing();
    if (!lm || !lm->isGameplaying || !hulk) return;
    // Cleared before anything starts, so a second tap stops at the guard above and the run happens
    // once.
    lm->isGameplaying = false;
    hulk->PlayAnimation("Run");
    StartCoroutine(ToTheFront());
    engine::Transform* giant = hulk->transform();
    // The tween ends a second later, when the giant may be gone, so the callback holds a Ref and
    // tests it.
    engine::Ref<engine::Transform> target(giant);
    engine::Tween::Scale(giant, GROWN_SCALE, GROW_SECONDS).SetLink(this).OnComplete([target] {
        if (LevelManager* m = LevelManager::Existing(); m && target)
            m->ShowResult(target.Get(), Result::True, true);
    });
}

// Real time: the giant steps forward even while a window has slowed the game.
engine::Routine Level11Controller_::ToTheFront() {
    co_await engine::WaitForSecondsRealtime{timeSetLastSibling};
    if (hulk) hulk->transform()->SetAsLastSibling();
}

void Level11Controller_::ClickFail(engine::Transform* target) {
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowResult(target, Result::False, true);
}

bool Level11Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickHulk") return ClickHulk(), true;
    // A call without a tapped object shows its result at Center() instead.
    if (action == "ClickFail") return ClickFail(target ? target : Center()), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level11Controller_, f) {
    DescribeLevelBase(f);
    f.Field("hulk", &Level11Controller_::hulk);
    f.Field("timeSetLastSibling", &Level11Controller_::timeSetLastSibling);
}
