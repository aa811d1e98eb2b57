// Chapter 18 of the test room: the MC and the cat come in from the garden, and the living room
// gets a plant, won on the marshmallow board. The décor choice always comes before the result.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level18SwapController : public LevelBase {
public:
    engine::Ref<engine::Transform> mcGardenStartPos;
    engine::Ref<engine::Transform> mcGardenEnd0;
    engine::Ref<engine::Transform> mcGardenEnd1;
    engine::Ref<engine::Transform> mcGardenEnd2;
    engine::Ref<engine::Transform> mcGardenEnd3;
    engine::Ref<engine::Transform> catGardenStartPos;
    engine::Ref<engine::Transform> catGardenEndPos;
    engine::Ref<engine::Transform> camGardenEndPos;  // kept with the content, not read
    engine::Ref<engine::Transform> catLivingEndPos;
    engine::Ref<engine::Transform> mcLivingEndPos;
    bool camFollow = false;

    void StartLevel() override;
    // The result window's next button: the choice was made already, so the level ends.
    void ShowChooseItem() override { NextLevel(); }
    void Update() override;
    void LateUpdate() override;

private:
    // The last follow step of a walk (its tween ends after this frame's follow), then none.
    void StopFollowing();
    static constexpr std::string_view bubbleChat1 = "I think that good enough, let's go out kitty!";
    static constexpr std::string_view bubbleChat2 =
        "I still miss some green from outside, maybe i should get a plant ?";
    static constexpr std::string_view bubbleChat3 = "This is refreshing, right kitty ?";

    bool indoors_ = false;

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Celebrate(std::function<void()> finish) override;
};
