// Chapter 19: the bored cat gets friends: the aquarium, won on the dot-connect puzzle.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

// Keeps the two staging marks and the private steps of a chapter whose board win leads to
// FinishScript(), while ShowChooseItem() reaches the end through FinishDeferred(); the Celebrate()
// override supplies what is particular to its ending.
class Level19Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> catPos;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 =
        "Why you still boring kitty ? Do you need a friend ?";
    static constexpr std::string_view bubbleChat2 = "Let say hi to new friend kitty!";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
