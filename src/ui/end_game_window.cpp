/*
 * Runs the end-of-level window from showing to answer. OnEnable numbers the showing, refreshes the
 * balance and starts a repeating timer whose ticks swing the arrow and set bonusGold; Claim stops
 * that timer and pays by bonusGold once the video is done. Button clicks and video callbacks look
 * the window up again when they run and do nothing once it is gone. SetDialogType sets up the
 * parts of a form but does not show the window. A second component reports a won level and hides
 * its own object.
 */
#include "ui/end_game_window.h"

#include <cmath>

#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "core/time_helper.h"
#include "data/utility_game.h"
#include "platform/prefab_fields.h"
#include "services/analytics_names.h"
#include "services/tracking_helper.h"
#include "ui/hud_panel_controller.h"
#include "ui/ui_actions.h"

WH_REGISTER_COMPONENT(EndGameWindow, f) {
    using W = EndGameWindow;
    f.Field("textPoint", &W::textPoint);
    f.Field("titleWin", &W::titleWin).Field("titleLose", &W::titleLose);
    f.Field("buttonNext", &W::buttonNext);
    f.Field("arrow", &W::arrow);
    f.Field("coinTextBonus", &W::coinTextBonus).Field("coinTextNormal", &W::coinTextNormal);
    f.Field("claimButton", &W::claimButton).Field("skipButton", &W::skipButton);
    f.Field("retryButton", &W::retryButton);
    f.Field("winOnly", &W::winOnly).Field("loseOnly", &W::loseOnly);
}

WH_REGISTER_COMPONENT(ResultAppear, f) {
    f.Field("result", &ResultAppear::result);
}

namespace {
// A button the scene leaves out is skipped. The reference is resolved at each click, so a click
// after the window is gone calls nothing.
void Bind(engine::Button* button, engine::Ref<EndGameWindow> self, void (EndGameWindow::*op)()) {
    if (!button) return;
    button->onClick.AddListener([self, op] {
        if (EndGameWindow* w = self.Get()) (w->*op)();
    });
}
}  // namespace

void EndGameWindow::Awake() {
    engine::Ref<EndGameWindow> self = this;
    EventDispatcherExtension::RegisterListener(this, EventID::ChangeGold,
                                               [self](engine::Component*, const std::any&) {
                                                   if (self) self->UpdatePoint();
                                               });
    Bind(buttonNext.Get(), self, &EndGameWindow::Close);
    Bind(claimButton.Get(), self, &EndGameWindow::Claim);
    Bind(skipButton.Get(), self, &EndGameWindow::SkipLevel);
    Bind(retryButton.Get(), self, &EndGameWindow::ReStart);
}

void EndGameWindow::Start() {
    UpdatePoint();
}

void EndGameWindow::OnEnable() {
    // Counted on each showing, so the callback of a video begun in an earlier one holds a smaller
    // number and is turned away.
    ++showing_;
    if (HUDPanelController* hud = HUDPanelController::Instance())
        if (hud->coinBox) hud->coinBox->SetActive(true);
    UpdatePoint();
    StartArrow();
}

void EndGameWindow::OnDisable() {
    KillArrowTimer();
}
void EndGameWindow::OnDestroy() {
    KillArrowTimer();
}

void EndGameWindow::UpdatePoint() {
    if (textPoint) textPoint->SetText(UtilityGame::ConvertKMT(float(ui_actions::Gold())));
}

void EndGameWindow::SetDialogType(bool win) {
    isWin_ = win;
    if (titleWin) titleWin->SetActive(win);
    if (titleLose) titleLose->SetActive(!win);
    if (buttonNext) buttonNext->gameObject()->SetActive(win);
    for (auto& o : winOnly)
        if (o) o->SetActive(win);
    for (auto& o : loseOnly)
        if (o) o->SetActive(!win);
    if (coinTextNormal) coinTextNormal->SetText(std::to_string(win ? COIN_NEXT : COIN_RETRY));
}

// Turns a 0 to 360 angle into a signed distance from zero: 330 gives -30, 350 gives -10, and 30
// stays 30.
float EndGameWindow::WrapAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle > 180) angle -= 360;
    return angle;
}

void EndGameWindow::StartArrow() {
    // Stopping first keeps one timer per window: a second would double the arrow's speed, and only
    // the newer id could still be stopped.
    KillArrowTimer();
    temp_ = 1;
    distance_ = 1;
    bonusGold = 0;
    engine::Ref<EndGameWindow> self = this;
    timerID = TimeHelper::SetRepeatTimer(
        [self] {
            if (EndGameWindow* w = self.Get()) w->ArrowTick();
        },
        ARROW_TICK);
}

void EndGameWindow::KillArrowTimer() {
    // -1 means no timer is running, so a repeated call, such as OnDestroy after OnDisable, does
    // nothing.
    if (timerID == -1) return;
    TimeHelper::KillTimer(timerID);
    timerID = -1;
}

void EndGameWindow::ArrowTick() {
    if (!arrow) return;
    engine::Transform* t = arrow->transform();
    float a = WrapAngle(t->localEulerAngles.z);
    float abs = std::fabs(a);
    // The nearer to zero, the higher the factor: 5 degrees gives 4, 12 gives 3 and 25 gives 2.
    // Past ARROW_LIMIT the last factor stays.
    if (abs <= 6)
        bonusGold = 4;
    else if (abs <= 18)
        bonusGold = 3;
    else if (abs <= ARROW_LIMIT)
        bonusGold = 2;
    if (coinTextBonus)
        coinTextBonus->SetText(UtilityGame::Format("{0}", {bonusGold * COIN_BONUS_UNIT}));
    // The arrow turns back at the limits: at 30 the step becomes -1 and the next angle is 29.
    // Between the limits temp_ keeps its sign.
    if (a >= ARROW_LIMIT)
        temp_ = -distance_;
    else if (a <= -ARROW_LIMIT)
        temp_ = distance_;
    engine::Vector3 e = t->localEulerAngles;
    e.z += temp_;
    t->localEulerAngles = e;
}

void EndGameWindow::Close() {
    ui_actions::AddGold(COIN_NEXT);
    onNextLevel.Invoke(true);
    gameObject()->SetActive(false);
}

void EndGameWindow::Claim() {
    ui_actions::PlayButtonSound();
    ui_actions::ReportClick(QuillmarkButtonName::ENDGAME_WATCH_ADS_BUTTON);
    if (!ui_actions::VideoReady()) return;
    // Stopped before the video, so the factor at the press is the one paid: a 4 gives 4 * 50 = 200
    // coins. When no video is ready, the return above leaves the arrow swinging.
    KillArrowTimer();
    engine::Ref<EndGameWindow> self = this;
    int showing = showing_;
    ui_actions::ShowVideo("endgame", QuillmarkButtonName::ENDGAME_WATCH_ADS_BUTTON,
                          [self, showing] {
                              EndGameWindow* w = self.Get();
                              if (!w || w->showing_ != showing) return;
                              w->KillArrowTimer();
                              ui_actions::AddGold(int64_t(w->bonusGold) * COIN_BONUS_UNIT);
                              w->onNextLevel.Invoke(false);
                          });
}

void EndGameWindow::SkipLevel() {
    if (!ui_actions::VideoReady()) return;
    engine::Ref<EndGameWindow> self = this;
    int showing = showing_;
    ui_actions::ShowVideo("endgame", QuillmarkButtonName::ENDGAME_WATCH_ADS_BUTTON,
                          [self, showing] {
                              EndGameWindow* w = self.Get();
                              if (w && w->showing_ == showing) w->onNextLevel.Invoke(false);
                          });
}

void EndGameWindow::ReStart() {
    ui_actions::AddGold(COIN_RETRY);
    gameObject()->SetActive(false);
    onRestart.Invoke();
}

void ResultAppear::CompleteAppear() {
    if (result == Result::True) {
        // The mark shows over series levels, which have ids of their own; the story's
        // counter would name the level after the last chapter instead.
        GameManager* gm = GameManager::Instance();
        // Zero counts as no level recorded; the story's counter is used then, if there is a game.
        int level = TrackingHelper::levelInPlay;
        if (level == 0 && gm) level = gm->dataCreatePlayer.currentLevel;
        TrackingHelper::ReportLevelWin(level);
    }
    gameObject()->SetActive(false);
}
