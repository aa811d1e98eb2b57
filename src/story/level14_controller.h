// Chapter 14: the cat runs upstairs, the MC follows it into the bedroom, and a bed is won on the
// dot-connect puzzle.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

// The steps are entered from different places: Step1 from StartLevel, Step2 when the MC's
// living-room walk ends, Step3 from a tap and Step4 from the board. Markers with the bedRoom
// prefix serve the second room, the others the first.
class Level14Controller : public LevelBase {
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
    // Raised for the MC's walks and read in LateUpdate. Code that moves the camera itself has to
    // clear it first.
    bool camFollow = false;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;
    void LateUpdate() override;

private:
    static constexpr std::string_view bubbleChat1 = "Where are you going kitty ?";
    static constexpr std::string_view bubbleChat2 = "Where are you now ?";
    static constexpr std::string_view bubbleChat3 = "There you are kitty";

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Celebrate(std::function<void()> finish) override;
};
