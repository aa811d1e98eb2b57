// The race Grandma must win: the boy and the girl are faster, so the player holds them back.
// Whoever reaches the finish first decides; the only trick puzzle that can be lost outright.
#pragma once

#include "puzzles/hold_object.h"
#include "puzzles/level_drag_one_step.h"
#include "puzzles/ui_puppet.h"

class Level20Controller_ : public LevelDragOneStep {
public:
    engine::Ref<UIPuppet> boy, girl, granny;
    float speedBoy = 0, speedGirl = 0, speedGranny = 0;  // canvas units per second
    bool isStart = false;
    engine::Ref<engine::GameObject> buttonRun;
    engine::Ref<engine::Transform> road;
    engine::Ref<engine::Transform> destinationBoy, destinationGranny, destinationGirl;
    engine::Ref<engine::Transform> rootBoy, rootGranny, rootGirl;
    engine::Ref<HoldObject> boyHold, girlHold;
    float speedBoyOrigin = 0, speedGirlOrigin = 0;

    void StartRun();
    void HoldBoy(bool held);
    void HoldGirl(bool held);
    bool Call(const std::string& action, engine::Transform* target) override;

    void Start() override;
    void Update() override;

    // How near the runner came to its line during this frame's step, from `before` (its screen
    // point before the step) to where it is now: a long frame can carry it through the line.
    static float ClosestApproach(engine::Vector2 before, engine::Transform* root,
                                 engine::Transform* destination);

private:
    void Run(engine::Transform* root, float speed);
    void GameOver();
};
