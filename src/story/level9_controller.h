// Chapter 9: the MC wishes for more flowers in the garden; the cat hides, is found on the
// hide-and-seek course, and comes back with seeds for the flower pot.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level9Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcStartPos;
    engine::Ref<engine::Transform> mcEndPos;
    engine::Ref<engine::Transform> catStartPos;
    engine::Ref<engine::Transform> catEndPos;
    engine::Ref<engine::GameObject> playButton;  // kept with the content, not read
    bool camFollow = false;

    static constexpr float CAMERA_LAG = 2;
    static constexpr float CAMERA_PAN = 6;

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }
    void Update() override;

private:
    static constexpr std::string_view bubbleChat1 = "Hmm, I wish I have some more flowers";
    static constexpr std::string_view bubbleChat2 =
        "Oh, you bring me some flower seeds? What a good kitty!";

    bool seeking_ = false;
    bool findCatHooked_ = false;

    void Step1();
    void HookFindCatButton();
    void OnFindCat();
    void Step2();
    void Step3();
    void Celebrate(std::function<void()> finish) override;
    void CatBringsSeeds();
};
