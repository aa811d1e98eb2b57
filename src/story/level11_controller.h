// Chapter 11: a break from the TV, a bored cat, and a cat seat won on the marshmallow board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level11Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcEndPos;
    engine::Ref<engine::Transform> catStartPos;
    engine::Ref<engine::Transform> catEndPos;
    engine::Ref<engine::GameObject> matchParent;  // kept with the content, not read

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;
    void LateUpdate() override;

private:
    static constexpr std::string_view bubbleChat1 =
        "Wow, this show is fun. But let's take a break.";
    static constexpr std::string_view bubbleChat2 = "Meow ~~";
    static constexpr std::string_view bubbleChat3 =
        "Oh! you seem boring kitten. Let's me give you a gift.";
    static constexpr std::string_view bubbleChat4 = "Meow Meow~~";
    static constexpr std::string_view bubbleChat5 = "Let's pick some thing nice for you.";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
