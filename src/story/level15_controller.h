// Chapter 15: the MC opens the bedroom window for fresh air, and a curtain is won on the
// marshmallow board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level15Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcPosMove1;
    engine::Ref<engine::Transform> mcPosMove2;
    engine::Ref<engine::Transform> mcPosEnd;
    engine::Ref<engine::Transform> catPos;
    engine::Ref<engine::Transform> catEndPos;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;
    void LateUpdate() override;

private:
    static constexpr std::string_view bubbleChat1 =
        "You are so naughty, kitty. Let's me open the window for some fresh air, ok ?";
    static constexpr std::string_view bubbleChat2 = "This is nice right kitty!";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
