// Chapter 6: the cat runs out of the living room into the garden; the MC follows, finds it in
// a game of hide and seek, and the garden gets its swing.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level6Controller : public LevelBase {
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
    bool walkingIn_ = false;  // crossing the garden to its far end after the hand's tap

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Hey, where are you going?";
    static constexpr std::string_view bubbleChat2 = "Where are you hiding?";
    static constexpr std::string_view bubbleChat3 = "There you are, don't run around like that.";

    bool findCatHooked_ = false;
    bool findCatOpen_ = false;

    void Step1();
    void OnHandTapped();
    void Step2();
    void OnFindCatTapped();
    void Step3();
    void Step4();
    void Celebrate(std::function<void()> finish) override;
    void FollowCamera();
};
