// Chapter 13: the cat lands on the worn floor boards, and a new floor is won on the dress-up
// board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level13Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcCatStartPos;
    engine::Ref<engine::Transform> mcCatJumpPos;
    engine::Ref<engine::Transform> mcCatEndPos;
    engine::Ref<engine::GameObject> hand;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 =
        "Carefull kitty, this floor is so old, i need to fix it.";
    static constexpr std::string_view bubbleChat2 = "Way better, right kitty ?";

    bool landed_ = false;

    void Step1();
    void Landed();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
