// Level 14 of the test room: the cat runs out into the garden, the MC finds it there, and the
// swing is won. The décor choice always comes before the result window.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level14Swap : public LevelBase {
public:
    engine::Ref<engine::Transform> mcStartPos;
    engine::Ref<engine::Transform> mcLivingEndPos1;
    engine::Ref<engine::Transform> mcLivingEndPos2;
    engine::Ref<engine::Transform> catStartPos;
    engine::Ref<engine::Transform> catEndPos;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::Transform> mcGardenEndPos1;
    engine::Ref<engine::Transform> mcGardenEndPos2;
    engine::Ref<engine::Transform> mcGardenEndPos3;
    engine::Ref<engine::GameObject> playButton;  // kept with the content, not read
    bool camFollow = false;

    void StartLevel() override;
    // The window's next button after the choice was made: the level is over.
    void ShowChooseItem() override { NextLevel(); }
    void Update() override;
    void LateUpdate() override;

private:
    static constexpr std::string_view bubbleChat1 = "Hey, where are you going?";
    static constexpr std::string_view bubbleChat2 = "Where are you hiding?";
    static constexpr std::string_view bubbleChat3 = "There you are, don't run around like that.";

    // How far ahead of the MC the camera looks while he crosses the garden.
    static constexpr float kGardenLead = 2.0f;

    bool walkingIn_ = false;  // crossing the garden to its far end after the hand's tap
    bool findCatOpen_ = false;
    bool findCatHooked_ = false;

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Celebrate(std::function<void()> finish) override;
    void HookFindCat();
    void OnFindCatTapped();
};
