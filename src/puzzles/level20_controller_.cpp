/*
 * Runs a three-lane race in which two runners can be stopped by hand and the third has to arrive
 * first. Start freezes the puppets and ties the two hold areas to HoldBoy and HoldGirl, which work
 * by changing the speeds that Update reads. After StartRun, Update moves the roots, measures how
 * near each came to its finish and reports the first arrival to LevelManager. GameOver then clears
 * isGameplaying, on which both the movement and the arrival check depend.
 */
#include "puzzles/level20_controller_.h"

#include <algorithm>
#include <cmath>

#include "house/level_manager.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "puzzles/level_base_fields.h"

namespace {
void SetPace(const engine::Ref<UIPuppet>& runner, float scale) {
    if (runner) runner->SetTimeScale(scale);
}
}  // namespace

void Level20Controller_::Start() {
    SetPace(boy, 0);
    SetPace(girl, 0);
    SetPace(granny, 0);
    // Copied before a hold can zero the speeds: a release restores from these copies, so a speed
    // changed later without its copy is lost at the next release.
    speedBoyOrigin = speedBoy;
    speedGirlOrigin = speedGirl;
    // The callbacks are stored in the hold areas, so they carry a reference they can test instead
    // of a bare this.
    engine::Ref<Level20Controller_> self(this);
    if (boyHold)
        boyHold->SetCallback([self](bool held) {
            if (self) self->HoldBoy(held);
        });
    if (girlHold)
        girlHold->SetCallback([self](bool held) {
            if (self) self->HoldGirl(held);
        });
}

void Level20Controller_::HoldBoy(bool held) {
    SetPace(boy, held ? 0 : 1);
    speedBoy = held ? 0 : speedBoyOrigin;
}

void Level20Controller_::HoldGirl(bool held) {
    SetPace(girl, held ? 0 : 1);
    speedGirl = held ? 0 : speedGirlOrigin;
}

void Level20Controller_::StartRun() {
    if (buttonRun) buttonRun->SetActive(false);
    SetPace(boy, 1);
    SetPace(girl, 1);
    SetPace(granny, 1);
    isStart = true;
}

void Level20Controller_::Run(engine::Transform* root, float speed) {
    if (root) root->localPosition.x += speed * engine::Time::deltaTime();
}

float Level20Controller_::ClosestApproach(engine::Vector2 before, engine::Transform* root,
                                          engine::Transform* destination) {
    // Infinity is beyond any finite threshold, so a lane with an unset root or finish has no
    // arrival.
    if (!root || !destination) return INFINITY;
    engine::Vector2 after = PointOf(root), goal = PointOf(destination);
    engine::Vector2 step = after - before;
    float t = 0;
    // Projects the goal onto the step and clamps to its ends. From (0, 0) to (100, 0) with the
    // goal at (60, 5), t is 0.6 and the distance 5, though the ends are about 60 and 40 away. A
    // runner that stood still has length zero, which skips the division and measures from where it
    // stands.
    if (float len2 = step.SqrLength(); len2 > 0)
        t = std::clamp(((goal.x - before.x) * step.x + (goal.y - before.y) * step.y) / len2, 0.0f,
                       1.0f);
    float d = Distance(before + step * t, goal);
    // In the same units as Distance(a, b): canvas units on the interface.
    engine::Canvas* canvas = CanvasOf(root);
    if (canvas && CanvasOf(destination) && canvas->Scale() > 0) d /= canvas->Scale();
    return d;
}

void Level20Controller_::Update() {
    LevelManager* lm = LevelManager::Existing();
    engine::Transform* roots[] = {rootBoy.Get(), rootGirl.Get(), rootGranny.Get()};
    engine::Vector2 before[3];
    // Taken before Run moves anything; read afterwards, start and end would coincide and the path
    // between them would go untested.
    for (int i = 0; i < 3; ++i)
        if (roots[i]) before[i] = PointOf(roots[i]);
    if (lm && isStart && lm->isGameplaying) {
        Run(rootBoy.Get(), speedBoy);
        Run(rootGirl.Get(), speedGirl);
        Run(rootGranny.Get(), speedGranny);
    }
    // The boy first, then the girl, then Grandma; the first to arrive decides, so two runners
    // crossing in the same frame never give two results.
    struct Lane {
        engine::Transform *root, *destination;
        engine::Vector2 before;
        bool wins;
    } lanes[] = {{rootBoy.Get(), destinationBoy.Get(), before[0], false},
                 {rootGirl.Get(), destinationGirl.Get(), before[1], false},
                 {rootGranny.Get(), destinationGranny.Get(), before[2], true}};
    for (const Lane& lane : lanes) {
        if (!lm || !lm->isGameplaying) break;
        if (ClosestApproach(lane.before, lane.root, lane.destination) > deltaDistance) continue;
        lm->ShowResult(road.Get(), lane.wins ? Result::True : Result::False, lane.wins);
        // Clears isGameplaying, so the check at the top of the loop stops before the next lane.
        GameOver();
    }
    CheckDrag();
}

void Level20Controller_::GameOver() {
    SetPace(boy, 0);
    SetPace(girl, 0);
    SetPace(granny, 0);
    speedBoy = speedGirl = speedGranny = 0;
    if (LevelManager* lm = LevelManager::Existing()) lm->isGameplaying = false;
}

bool Level20Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "StartRun") return StartRun(), true;
    return LevelDragOneStep::Call(action, target);
}

WH_REGISTER_COMPONENT(Level20Controller_, f) {
    DescribeLevelBase(f);
    using Drag = LevelDragOneStep;
    // from and to are declared in the base class, so their member pointers are cast to this
    // class's type like the rest.
    f.Field("from", static_cast<engine::Ref<engine::Transform> Level20Controller_::*>(&Drag::from));
    f.Field("to", static_cast<engine::Ref<engine::Transform> Level20Controller_::*>(&Drag::to));
    f.Field("boy", &Level20Controller_::boy);
    f.Field("girl", &Level20Controller_::girl);
    f.Field("granny", &Level20Controller_::granny);
    f.Field("speedBoy", &Level20Controller_::speedBoy);
    f.Field("speedGirl", &Level20Controller_::speedGirl);
    f.Field("speedGranny", &Level20Controller_::speedGranny);
    f.Field("isStart", &Level20Controller_::isStart);
    f.Field("buttonRun", &Level20Controller_::buttonRun);
    f.Field("road", &Level20Controller_::road);
    f.Field("destinationBoy", &Level20Controller_::destinationBoy);
    f.Field("destinationGranny", &Level20Controller_::destinationGranny);
    f.Field("destinationGirl", &Level20Controller_::destinationGirl);
    f.Field("rootBoy", &Level20Controller_::rootBoy);
    f.Field("rootGranny", &Level20Controller_::rootGranny);
    f.Field("rootGirl", &Level20Controller_::rootGirl);
    f.Field("boyHold", &Level20Controller_::boyHold);
    f.Field("girlHold", &Level20Controller_::girlHold);
}
