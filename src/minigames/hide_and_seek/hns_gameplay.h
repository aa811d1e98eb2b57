// Hide and seek: the cat runs along a side-scrolling course towards the finish while the
// seeker now and then comes out and sweeps the course with search lights. Holding a finger on
// the screen stops the cat, letting go runs it on. Seen by a light while the seeker scans, the
// cat is caught (the lose callback); at the finish it wins (the win callback). Each runs once.
//
// The cat never moves on screen: the course (`moveObj`) and a background prop scroll under it,
// by `speed` world units per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "minigames/hide_and_seek/eye_check.h"
#include "minigames/hide_and_seek/hns_cat_controller.h"
#include "minigames/hide_and_seek/prop_back.h"
#include "platform/game_object.h"
#include "platform/skeleton_animation.h"

class HnSGameplay : public engine::Component {
public:
    static constexpr float HIDE_MOVE_SECONDS = 0.25f;
    static constexpr float BOX_CHAT_SECONDS = 1;
    static constexpr float SCAN_POLL_SECONDS = 0.05f;
    static constexpr float SCAN_SECONDS = 3;
    static constexpr float SPEED_SECONDS = 2;
    static constexpr float WIN_DELAY = 0.5f;

    engine::Ref<engine::GameObject> mcGroup;
    engine::Ref<engine::SkeletonAnimation> mcAnim, handAnim, catAnim;
    std::vector<engine::Ref<EyeCheck>> lights;
    engine::Ref<HnSCatController> catController;
    engine::Ref<engine::GameObject> moveObj;
    engine::Ref<PropBack> backProp;
    bool moving = false;
    bool start = false;
    float speed = 0.075f;
    float originSpeed = 0.075f;
    engine::Ref<engine::GameObject> tutorial, boxChat, playBtn;
    engine::Ref<engine::GameObject> scanPos, hiddenPos, hiddenHalfPos;
    engine::Ref<engine::GameObject> winEff;
    bool isScan = false;
    bool canScan = false;
    float catTimeScale = 1;
    std::function<void()> winCallback, loseCallback;
    int32_t timerID = -1;

    float Speed() const { return speed; }
    // Sets the scroll step and the cat's running pace with it.
    void SetSpeed(float value);
    void SetCallback(std::function<void()> win, std::function<void()> lose);
    void StartHnS();
    // true: game time stops and every sound effect pauses; false: both go on.
    void PauseGame(bool pause);
    // Shows the seeker's hand when `hidden` is true, hides it when false.
    void SetMCHandOrder(bool hidden);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ScanSequence(float delay);
    void BeginScan();
    void EndScan();
    void SpeedChange(bool inc);
    void TutorialStop();
    void WinSequence();
    void LightSaw(engine::GameObject* seen);
    void BackToHiding();
    bool TouchesPlayButton(engine::Vector2 screen) const;

    bool pausedByUs_ = false;
};
