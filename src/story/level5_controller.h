// Chapter 5: the MC wants to watch TV, and the TV is won on the pair-link board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level5Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::GameObject> matchParent;  // kept with the content, not read

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "I want to watch TV now, let's set up one here";
    static constexpr std::string_view bubbleChat2 = "Well done for me.";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
