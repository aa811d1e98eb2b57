// Chapter 17: the MC settles in the bedroom, the cat hops onto the bed, and the wardrobe is won
// on the pair-link board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level17Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcPosMove1;
    engine::Ref<engine::Transform> mcPosMove2;
    engine::Ref<engine::Transform> mcPosEnd;
    engine::Ref<engine::Transform> catPos;
    engine::Ref<engine::Transform> catMovePos;
    engine::Ref<engine::Transform> catJumpPos;
    engine::Ref<engine::Transform> catEndPos;
    bool camFollow = false;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;
    void LateUpdate() override;

private:
    // The last follow step of a walk (its tween ends after this frame's follow), then none.
    void StopFollowing();
    static constexpr std::string_view bubbleChat1 =
        "Now i have a room for myself, let's make it pretty";
    static constexpr std::string_view bubbleChat2 = "Meowww ~";
    static constexpr std::string_view bubbleChat3 = "This wardrobe is so big!";

    void Step1();
    void CatHopsOnTheBed();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
