// Chapter 4: the MC wonders what the room lacks, the carpet's place is mopped clean, and the
// carpet is chosen.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level4Controller : public LevelBase {
public:
    // The step (stepIndex) during which the floor is scrubbed.
    static constexpr int SCRUB_STEP = 2;

    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::GameObject> stampMop;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Ok, what is lacking here?";
    // The leading blank is the line's own.
    static constexpr std::string_view bubbleChat2 = " What a nice carpet here.";

    bool cleaned_ = false;

    void Step1();
    void Step2();
    void Step3();
    void Scrub();
    void Celebrate(std::function<void()> finish) override;
};
