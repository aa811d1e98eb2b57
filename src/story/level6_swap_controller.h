// Chapter 6 in the test room: the cat runs up the stairs, the MC follows it into the bedroom,
// a dot-connect puzzle brings the bed, and the cat comes back to try it. The décor choice
// always comes before the result window; the window's next button then completes the level.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level6SwapController : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcMovePos;
    engine::Ref<engine::Transform> mcCatPos;
    engine::Ref<engine::Transform> mcCatMovePos;
    engine::Ref<engine::Transform> mcCatEndPos;
    engine::Ref<engine::Transform> camLivingEndPos;
    engine::Ref<engine::Transform> bedRoomMCStartPos;
    engine::Ref<engine::Transform> bedRoomMCPos;
    engine::Ref<engine::Transform> bedRoomCatPos;
    engine::Ref<engine::Transform> bedRoomCatEndPos;
    bool camFollow = false;

    void StartLevel() override;
    void ShowChooseItem() override { NextLevel(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Where are you going kitty ?";
    static constexpr std::string_view bubbleChat2 = "Where are you now ?";
    static constexpr std::string_view bubbleChat3 = "There you are kitty";

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Celebrate(std::function<void()> finish) override;
    void FollowCamera();
};
