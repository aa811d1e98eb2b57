// Chapter 1: the intro pictures, the arrival through the garden with the first cat, the stained
// living-room floor scrubbed with a mop, and the sofa.
#pragma once

#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite.h"
#include "story/level_base.h"

class Level1Controller : public LevelBase {
public:
    // World units between the pointer and the mop's centre, so the mop head sits on the finger.
    static constexpr float MOP_OFFSET_Y = 3.63f;
    // The step (stepIndex) during which the floor is scrubbed.
    static constexpr int SCRUB_STEP = 4;

    std::vector<engine::Ref<engine::SpriteRenderer>> introsImg;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::Transform> mcStart;
    engine::Ref<engine::Transform> mcCatStartPos;
    engine::Ref<engine::Transform> mcGardenEnd1;
    engine::Ref<engine::Transform> mcGardenEnd2;
    engine::Ref<engine::Transform> mcGardenEnd3;
    engine::Ref<engine::Transform> mcLivingEndPos;
    engine::Ref<engine::Transform> mcCatEndPos;
    engine::Ref<engine::GameObject> stainObj;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> stampMop;
    bool camFollow = false;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr std::string_view bubbleChat1 =
        "Kitty, I guess it's just you and me now! We'll be fine on our own. You think so?";
    static constexpr std::string_view bubbleChat2 = "Meow~";
    static constexpr std::string_view bubbleChat3 =
        "Let's start a beautiful life together in this house!";
    static constexpr std::string_view bubbleChat4 = "I need to clean up the floor!";
    static constexpr std::string_view bubbleChat5 = "Yay me! Smell so good~";
    static constexpr std::string_view bubbleChat6 = "It's time for a new sofa";

    int introTimer_ = -1;
    int introIndex_ = 0;
    bool cleaned_ = false;

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void IntroTick();
    void OnMCInLivingRoom();
    // The celebration, the closing bubbles and the sofa choice; `finish` runs on the pick.
    void Celebrate(std::function<void()> finish) override;
    void HandleInput();
};
