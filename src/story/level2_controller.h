// Chapter 2: the sofa admired, the cat runs off, and the table is won on the dress-up board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level2Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> catPos;
    engine::Ref<engine::Transform> catEndPos;
    engine::Ref<engine::GameObject> matchParent;  // kept with the content, not read

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 =
        "I love our new sofa. It looks good in the room!";
    static constexpr std::string_view bubbleChat2 =
        "Something is missing here. Oh, right, we need a table here!";
    static constexpr std::string_view bubbleChat3 = "Yeah! We did it!";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
