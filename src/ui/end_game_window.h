// The end-of-level window in its win and lose forms: it pays coins for moving on (50) or for a
// retry (10), offers a reward video multiplied by a swinging arrow (2, 3 or 4 times 50 coins),
// lets a losing player skip with a video, and shows the coin balance. Its answers go to the HUD
// through onNextLevel(showInter) and onRestart(). Also the result marker that reports a won
// level to analytics when its appear animation ends.
#pragma once

#include "house/house_types.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui.h"

class EndGameWindow : public engine::Component {
public:
    static constexpr int COIN_NEXT = 50;
    static constexpr int COIN_RETRY = 10;
    static constexpr int COIN_BONUS_UNIT = 50;
    static constexpr float ARROW_TICK = 0.01f;  // seconds between arrow steps
    static constexpr float ARROW_LIMIT = 30;    // degrees either side

    engine::Ref<engine::Text> textPoint;
    engine::UiEvent<bool> onNextLevel;  // showInter: an interstitial may follow
    engine::UiEvent<> onRestart;
    engine::Ref<engine::GameObject> titleWin, titleLose;
    engine::Ref<engine::Button> buttonNext;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Text> coinTextBonus;
    engine::Ref<engine::Text> coinTextNormal;
    int timerID = -1;
    int bonusGold = 0;
    // The other buttons, bound on creation; which of them each form shows is the scene's:
    // objects in `winOnly` show in the win form, those in `loseOnly` in the lose form.
    engine::Ref<engine::Button> claimButton, skipButton, retryButton;
    std::vector<engine::Ref<engine::GameObject>> winOnly, loseOnly;

    void UpdatePoint();
    void SetDialogType(bool isWin);
    bool isWin() const { return isWin_; }

    // Next: +50 coins, onNextLevel(true), hidden.
    void Close();
    // The arrow's bonus for a finished video, then onNextLevel(false).
    void Claim();
    // A finished video moves on as after a win, with no coins.
    void SkipLevel();
    // +10 coins, hidden, onRestart().
    void ReStart();

    // angle modulo 360 keeping the remainder's sign, minus 360 above 180: (-360, 180].
    static float WrapAngle(float angle);
    // One step of the arrow (the repeating timer calls it).
    void ArrowTick();
    void KillArrowTimer();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartArrow();

    bool isWin_ = true;
    float temp_ = 1;      // degrees the arrow turns per tick, signed
    float distance_ = 1;  // degrees per tick
    // Each showing has its own number, so a video reward that lands after the window was
    // shown again (for the next level) is not paid into the new showing.
    int showing_ = 0;
};

// The win or lose mark over a finished level; its appear animation's "CompleteAppear" event
// reports a won level and hides the mark.
class ResultAppear : public engine::Component, public engine::AnimationEventHandler {
public:
    Result result = Result::True;

    void CompleteAppear();
    void OnAnimationEvent(const std::string& event) override {
        if (event == "CompleteAppear") CompleteAppear();
    }
};
