// Chapter 3: the MC is hungry, the cat has hidden, and the cabinet is won at hide and seek. The
// chase can be lost: the lose window's retry runs it again and a win goes on with the chapter.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level3Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::GameObject> playButton;  // kept with the content, not read

    void StartLevel() override;
    void ShowChooseItem() override { FinishDeferred(); }

    // Whether the find-cat bubble is waiting for its button.
    bool findCatOpen() const { return findCatOpen_; }

private:
    static constexpr std::string_view bubbleChat1 =
        "Oh, I'm hungry now. It's time for a cheat meal.";
    static constexpr std::string_view bubbleChat2 =
        "Kitty, where are you? Come out, come out, wherever you are~";
    static constexpr std::string_view bubbleChat3 =
        "Oh, you hid in the cabinet? Go out and have your meal now!";

    bool findCatOpen_ = false;
    bool findCatHooked_ = false;

    void Step1();
    void OnFindCat();
    void Step2();
    void Step3();
    void Lose();
    void Celebrate(std::function<void()> finish) override;
};
