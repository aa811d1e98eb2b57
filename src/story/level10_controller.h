// Chapter 10: the cat runs off through the garden to the living room, where the TV is on; a tap
// on it opens the balance puzzle (or, for one test segment, a marshmallow board). No décor.
#pragma once

#include <string_view>

#include "platform/game_object.h"
#include "story/balance_puzzle.h"

class Level10Controller : public BalanceLevel {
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

    // The segment whose TV opens a marshmallow board instead of the balance.
    static constexpr int MARSHMALLOW_SEGMENT = 1712;
    // How far the camera stands off the MC while it follows.
    static constexpr float CAMERA_LEAD = 2;
    static constexpr float CAMERA_PAN = 4;
    static constexpr float CAMERA_PAN_SECONDS = 0.8f;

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
