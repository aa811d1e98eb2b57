// The dark sky: the finger is a flashlight. While a finger put down on the sky is held a light
// follows it over the night sky (laid over the house), and the stars it finds are counted and
// entered. A press on the HUD or the number entry lights nothing, and a second finger never
// takes the light from the first.
#pragma once

#include "platform/camera.h"
#include "platform/prefab.h"
#include "puzzles/level_count_number.h"

class Level23Controller_ : public LevelCountNumber {
public:
    engine::PrefabRef attach;  // the night sky, built outside the level's own screen
    engine::PrefabRef bomb;    // the light under the finger
    engine::Ref<engine::GameObject> currentBomb;
    bool isPressDown = false;
    engine::Camera* _camera = nullptr;

    void SetUpAnswer() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vector3 WorldAt(engine::Vector2 screen);
    void PutOut();

    int finger_ = -1;  // the finger holding the light
};
