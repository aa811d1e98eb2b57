/*
 * Takes the enemies in list order: when smoke comes within deltaDistance of currentEnemyCorrect,
 * Update shrinks that enemy, grows the doctor and moves index on. isCorrect holds back the next
 * hit until the shrink tween ends. The win is reported as soon as the last enemy is hit, before
 * its shrink is over.
 */
#include "puzzles/level30_controller_.h"

#include "platform/tween.h"
#include "platform/ui.h"
#include "puzzles/level_base_fields.h"

void Level30Controller_::Start() {
    if (index >= 0 && index < int(enemies.size())) currentEnemyCorrect = enemies[size_t(index)];
}

void Level30Controller_::Update() {
    engine::Transform* enemy = currentEnemyCorrect.Get();
    if (!enemy || isCorrect || Distance(smoke.Get(), enemy) > deltaDistance) return;
    isCorrect = true;
    if (auto* image = enemy->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
    if (enemy->childCount() > 0) enemy->GetChild(0)->gameObject()->SetActive(true);
    if (doctor) {
        // Growth adds up: with deltaScale 0.2, a doctor at scale 1 reaches 1.6 after three hits.
        engine::Vector3& s = doctor->localScale;
        s = {s.x + deltaScale, s.y + deltaScale, s.z + deltaScale};
    }
    engine::Ref<Level30Controller_> self(this);
    engine::Tween::Scale(enemy, 0.0f, SHRINK_SECONDS).SetLink(this).OnComplete([self] {
        if (self) self->isCorrect = false;
    });
    ++index;
    if (index < int(enemies.size())) {
        currentEnemyCorrect = enemies[size_t(index)];
    } else {
        currentEnemyCorrect.Reset();
        ClickCorrect();
    }
}

WH_REGISTER_COMPONENT(Level30Controller_, f) {
    DescribeLevelBase(f);
    f.Field("deltaScale", &Level30Controller_::deltaScale);
    f.Field("smoke", &Level30Controller_::smoke);
    f.Field("doctor", &Level30Controller_::doctor);
    f.Field("enemies", &Level30Controller_::enemies);
    f.Field("currentEnemyCorrect", &Level30Controller_::currentEnemyCorrect);
    f.Field("index", &Level30Controller_::index);
    f.Field("isCorrect", &Level30Controller_::isCorrect);
}
