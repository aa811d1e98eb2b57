// Chapter 12: the cat leaps up along the old wallpaper, and new wallpaper is won on the
// pair-link board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level12Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcCatStartPos;
    engine::Ref<engine::Transform> mcCatEndPos;
    engine::Ref<engine::Transform> catJumpPos1;
    engine::Ref<engine::Transform> catJumpPos2;
    engine::Ref<engine::GameObject> hand;

    // Seconds between the cat's take-off and its flight to the next perch, and the flight.
    static constexpr float JUMP_DELAY = 0.1f;
    static constexpr float JUMP_SECONDS = 1;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Now i see the wallpaper is too old.";
    static constexpr std::string_view bubbleChat2 = "That better!";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
