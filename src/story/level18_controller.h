// Chapter 18: the MC and the cat go down the stairs, and the living room gets a plant, won on
// the marshmallow board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level18Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> catPos;
    engine::Ref<engine::Transform> catJumpPos;
    engine::Ref<engine::Transform> mcBedEndPos;
    engine::Ref<engine::Transform> mcLivingEndPos;
    engine::Ref<engine::Transform> catLivingEndPos;
    engine::Ref<engine::Transform> mcMovePos;
    engine::Ref<engine::Transform> stairTopPos;
    engine::Ref<engine::Transform> stairBottomPos;
    engine::Ref<engine::Transform> stairMovePos;
    bool camFollow = false;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;
    void LateUpdate() override;

private:
    // The last follow step of a walk (its tween ends after this frame's follow), then none.
    void StopFollowing();
    static constexpr std::string_view bubbleChat1 = "I think that good enough, let's go out kitty!";
    static constexpr std::string_view bubbleChat2 =
        "I still miss some green from outside, maybe i should get a plant ?";
    static constexpr std::string_view bubbleChat3 = "This is refreshing, right kitty ?";

    bool downstairs_ = false;

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Celebrate(std::function<void()> finish) override;
};
