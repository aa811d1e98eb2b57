// The fish tank: the diving suit hides some of the fish. Dragged away from its air tube it
// drifts to and fro in the water; the count is entered with the level's own buttons.
#pragma once

#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "puzzles/hold_object.h"
#include "puzzles/level_base_controller.h"

class Level16Controller_ : public LevelBaseController {
public:
    static constexpr int ANSWER = 8;

    engine::Ref<engine::Text> textNumber;
    engine::Ref<engine::Transform> suit, tube;
    engine::Vector3 offset;  // the drift, from where the suit was left
    float time = 1;          // seconds of one drift
    int count = 0;
    bool isSuitMove = false;

    // Pointer down and up on the suit (its press area reports both).
    void ClickSuit();
    void ReleaseSuit();
    void ClickIncrease();
    void ClickDecrease();
    void ClickDelete();
    void ClickAccept();
    bool Call(const std::string& action, engine::Transform* target) override;

    void Start() override;
    void Update() override;

private:
    void ShowCount();
    engine::Tween drift_;
    bool held_ = false;  // under the finger: the drift waits for the release
};
