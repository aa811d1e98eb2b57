// Chapter 16: the bedroom gets its dressing table, won on the dress-up board.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

// Needs no LateUpdate: the MC stays where he is staged, so the script moves the camera with a
// single pan instead of following him.
class Level16Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> catPos;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Let's see, what do i need more ....";
    // Handed to the celebration after the win, while bubbleChat1 comes before the offer.
    static constexpr std::string_view bubbleChat2 = "Yes, i need a place to make-up.";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
