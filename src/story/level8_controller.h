// Chapter 8: the garden is dark; the MC walks in and a dress-up board brings the lamp.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level8Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcStartPos;
    engine::Ref<engine::Transform> mcEndPos;
    engine::Ref<engine::GameObject> matchParent;  // kept with the content, not read
    bool camFollow = false;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "May be we need some light here";
    static constexpr std::string_view bubbleChat2 = "Okie, that should work.";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
