// Chapter 7: the garden needs fixing; a dot-connect puzzle brings the swimming pool.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

// Runs as a scripted chapter on LevelBase: Start calls StartLevel, and the deferred ending in
// ShowChooseItem comes back through FinishDeferred to this class's own Celebrate, whose finish
// callback then completes the level.
class Level7Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcStartPos;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Hmm, there are so many thing to fix here.";
    static constexpr std::string_view bubbleChat2 = "Oh, what's a lovely pool";

    void Step1();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
};
