// Chapter 20, the last of the story: the hungry cat scratches at the aquarium, the MC fills its
// bowl (won on the dress-up board), and the place where the MC stands at the end is kept for the
// free house.
#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "story/level_base.h"

class Level20Controller : public LevelBase {
public:
    engine::Ref<engine::Transform> mcPos;
    engine::Ref<engine::Transform> mcMovePos;
    engine::Ref<engine::Transform> mcEndPos;
    engine::Ref<engine::Transform> catPos;
    engine::Ref<engine::Transform> catEndPos1;
    engine::Ref<engine::Transform> catMovePos;
    engine::Ref<engine::Transform> catEndPos2;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::Transform> catEatPosMove;
    engine::Ref<engine::Transform> catEatPos;

    void StartLevel() override;
    void ShowChooseItem() override;
    void Update() override;
    void LateUpdate() override;

private:
    static constexpr std::string_view bubbleChat1 = "Stop it kitty, you make the fish scare!";
    static constexpr std::string_view bubbleChat2 =
        "Maybe you hungry, let's get you something to eat";
    static constexpr std::string_view bubbleChat3 = "Come out kitty";
    static constexpr std::string_view bubbleChat4 = "You must be very hungry, i'm sorry kitty";

    void Step1();
    void OnCatScratching();
    void Step2();
    void Step3();
    // The dance, the bowl chosen, the cat's meal and the stored place; then `finish`.
    void Ending(std::function<void()> finish);
    void FeedTheCat(std::function<void()> finish);
    void StoreWhereTheMCStands();
};
