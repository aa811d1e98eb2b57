// Chapter 10 in the test room: the cat jumps off the bed and runs down the stairs to the living
// room, where a tap on the TV opens the balance puzzle. No décor.
#pragma once

#include <string_view>

#include "platform/game_object.h"
#include "story/balance_puzzle.h"

class Level10SwapController : public BalanceLevel {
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

    static constexpr float CAMERA_START_OFFSET = 5;
    static constexpr float CAMERA_LEAD = 2;

    void StartLevel() override;
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Hey, where are you going? Wait for me";
    static constexpr std::string_view bubbleChat2 =
        "Hmm, it seems to be interesting. Let's give it a try";

    void Step1();
    void Step2();
    void Step3();
};
