/*
 * Runs the chase from the play button to a win or a loss. StartHnS connects the cat's triggers and
 * the lights to the handlers here, and Update turns presses and releases into stopping and
 * running. A scan passes through ScanSequence, BeginScan and EndScan, then BackToHiding. The flag
 * start guards the outcome: WinSequence and LightSaw both require it and clear it, so the first
 * one shuts out the other. The field timerID is shared by the scan poll and the speed timer.
 */
#include "minigames/hide_and_seek/hns_gameplay.h"

#include <memory>

#include "core/extensions.h"
#include "core/time_helper.h"
#include "minigames/board_layer.h"
#include "minigames/hide_and_seek/hns_animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "services/sound_manager.h"

using engine::Ref;
using engine::Vector3;

namespace {
Vector3 PositionOf(const Ref<engine::GameObject>& o) {
    return o ? o->transform()->position() : Vector3{};
}
}  // namespace

void HnSGameplay::SetCallback(std::function<void()> win, std::function<void()> lose) {
    winCallback = std::move(win);
    loseCallback = std::move(lose);
}

void HnSGameplay::SetSpeed(float value) {
    speed = value;
    // Scales the pace from the one saved in Start: a saved pace of 1, an originSpeed of 0.075 and
    // a value of 0.15 give 2. A zero originSpeed is skipped because it is the divisor.
    if (catAnim && originSpeed != 0) catAnim->timeScale = catTimeScale * value / originSpeed;
}

void HnSGameplay::Awake() {
    board_layer::LiftAboveRoom(gameObject());
}

void HnSGameplay::Start() {
    moving = false;
    start = false;
    speed = originSpeed;
    if (catAnim) catTimeScale = catAnim->timeScale;
    Extension::Hide(winEff.Get());
    // A board with a tutorial holds scans back until TutorialStop allows them; one without may
    // scan from the beginning.
    canScan = !tutorial;
}

void HnSGameplay::Update() {
    // Before the chase start is false as well, so the visible play button is what keeps input
    // handling alive until the first tap.
    bool playShown = playBtn && playBtn->activeSelf();
    if (!start && !playShown) return;  // won or caught: nothing more

    // The step is per frame, so the time scale has to be applied by hand: at 0 the course stands
    // still, while this method goes on reading the press that ends the pause.
    float scale = engine::Time::timeScale();
    if (moving) {
        if (moveObj) moveObj->transform()->localPosition.x -= speed * scale;
        if (backProp) backProp->transform()->localPosition.x -= speed * backProp->mulSpeed * scale;
    }

    if (engine::Input::GetMouseButtonDown(0)) {
        // The press that closes the hint also lets time go on, and then stops the cat like any
        // other press.
        if (tutorial && tutorial->activeSelf()) {
            tutorial->SetActive(false);
            PauseGame(false);
        }
        HnSAnimation::Play(catAnim.Get(), "Idle", true);
        moving = false;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (playShown) {
            Vector3 p = engine::Input::mousePosition();
            if (TouchesPlayButton({p.x, p.y})) {
                StartHnS();
                playBtn->SetActive(false);
                return;
            }
        }
        // Before the chase there is nothing to run to: the finish and the scans only count once
        // it has begun, so a cat let loose now could run past the finish for good.
        if (!start) return;
        // On a tutorial board, letting go during a scan brings the hint back and pauses. Returning
        // here leaves moving false, so the cat stays put until a later release outside a scan.
        if (tutorial && isScan) {
            tutorial->SetActive(true);
            PauseGame(true);
            return;
        }
        HnSAnimation::Play(catAnim.Get(), "Run", true);
        moving = true;
    }
}

bool HnSGameplay::TouchesPlayButton(engine::Vector2 screen) const {
    Vector3 w = engine::Camera::ScreenToWorldOnPlane(screen);
    // A ray with no direction tests just the point under the finger. The object hit must be
    // playBtn itself.
    engine::RaycastHit2D hit = engine::Physics2D::Raycast({w.x, w.y}, {0, 0});
    return hit && playBtn && hit.gameObject() == playBtn.Get();
}

void HnSGameplay::StartHnS() {
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySound(SoundName::StartHnS);
    moving = true;
    start = true;
    Extension::Show(boxChat.Get());
    SetMCHandOrder(false);
    BackToHiding();

    for (auto& eye : lights) {
        engine::Light2D* light = eye ? eye->Light() : nullptr;
        if (!light) continue;
        // Dropping this board's earlier listener first keeps a repeated start from reporting one
        // sighting twice.
        light->RemoveListeners(this);
        light->AddEnterListener(this, [this](engine::GameObject* o) { LightSaw(o); });
    }
    if (HnSCatController* cat = catController.Get()) {
        cat->SetFinishCallback([this] { WinSequence(); });
        cat->SetScanCallback([this](float d) { ScanSequence(d); });
        cat->SetSpeedCallback([this](bool inc) { SpeedChange(inc); });
        if (tutorial) cat->SetTutorialCallback([this] { TutorialStop(); });
    }
    HnSAnimation::Play(catAnim.Get(), "Run", true);
    Extensions::StartDelayMethod(this, BOX_CHAT_SECONDS,
                                 [this] { Extension::Hide(boxChat.Get()); });
}

void HnSGameplay::BackToHiding() {
    if (!mcGroup) return;
    Ref<engine::GameObject> group = mcGroup;
    // Read before the first move, so the second leg needs neither this board nor the marker when
    // it begins.
    Vector3 half = PositionOf(hiddenHalfPos);
    engine::Tween::Move(mcGroup->transform(), PositionOf(hiddenPos), HIDE_MOVE_SECONDS)
        .SetLink(this)
        .OnComplete([group, half] {
            if (group) engine::Tween::Move(group->transform(), half, HIDE_MOVE_SECONDS);
        });
}

void HnSGameplay::PauseGame(bool pause) {
    // Resuming sets the scale to 1, not to whatever it was before the pause.
    engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
    if (auto* sounds = SoundManager::Instance()) {
        if (pause)
            sounds->PauseAllSounds();
        else
            sounds->ResumeAllSounds();
    }
    // Remembered so that OnDestroy gives time back only when the last call here was a pause.
    pausedByUs_ = pause;
}

void HnSGameplay::SetMCHandOrder(bool hidden) {
    if (handAnim) handAnim->gameObject()->SetActive(hidden);
}

// Brings the seeker to scanPos over `delay` seconds, then polls canScan until scanning is allowed.
// Polling is needed because TutorialStop may set canScan only after the seeker has arrived.
// Without mcGroup there is no scan at all.
void HnSGameplay::ScanSequence(float delay) {
    if (!mcGroup) return;
    Ref<HnSGameplay> self = this;
    engine::Tween::Move(mcGroup->transform(), PositionOf(scanPos), delay)
        .SetLink(this)
        .OnComplete([self] {
            if (!self) return;
            // The tick kills its own timer: by then `timerID` may name another one.
            auto id = std::make_shared<int>(TimeHelper::INVALID_REPEAT_TIMER_ID);
            *id = TimeHelper::SetRepeatTimer(
                [self, id] {
                    if (!self) {
                        TimeHelper::KillTimer(*id);
                        return;
                    }
                    if (!self->canScan) return;
                    // Stopped before the scan begins, so one arrival of the seeker leads to one
                    // BeginScan.
                    TimeHelper::KillTimer(*id);
                    self->BeginScan();
                },
                SCAN_POLL_SECONDS);
            self->timerID = *id;
        });
}

// Shows the hand and sends the lights out with no delay. They are told to hide after SCAN_SECONDS,
// the same 3 s after which EndScan runs, so the light and the scan state end together.
void HnSGameplay::BeginScan() {
    SetMCHandOrder(true);
    HnSAnimation::Play(mcAnim.Get(), "Scan", false);
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySound(SoundName::ScanHnS);
    isScan = true;
    for (auto& eye : lights)
        if (eye) eye->ScanEye(SCAN_SECONDS, 0, true);
    Extensions::StartDelayMethod(this, SCAN_SECONDS, [this] { EndScan(); });
}

void HnSGameplay::EndScan() {
    if (!start) return;  // won or caught meanwhile
    // Cleared before the animation, so on a tutorial board letting go runs the cat again while the
    // seeker is still playing Sad.
    isScan = false;
    if (auto* sounds = SoundManager::Instance()) {
        // Stopping comes before playing, since the other order would silence the new sound too.
        sounds->StopAllSounds();
        sounds->PlaySound(SoundName::Scan_NothingHnS);
    }
    Ref<HnSGameplay> self = this;
    // The hand and the seeker's body go back only once Sad has ended; Wait is already looping
    // while the body moves away.
    HnSAnimation::Play(mcAnim.Get(), "Sad", false, [self] {
        if (!self) return;
        HnSAnimation::Play(self->mcAnim.Get(), "Wait", true);
        self->SetMCHandOrder(false);
        self->BackToHiding();
    });
}

void HnSGameplay::SpeedChange(bool inc) {
    // Worked out from originSpeed, not from the current speed, so triggers do not add up: 0.075
    // becomes 0.15 or 0.0375, even straight after another change.
    SetSpeed(originSpeed * (inc ? 2.0f : 0.5f));
    TimeHelper::KillTimer(timerID);
    Ref<HnSGameplay> self = this;
    auto id = std::make_shared<int>(TimeHelper::INVALID_TIMER_ID);
    *id = TimeHelper::SetTimer(
        [self, id] {
            // Uses the id of its own timer, because timerID may have been given to a scan poll in
            // the meantime.
            TimeHelper::KillTimer(*id);
            if (self) self->SetSpeed(self->originSpeed);
        },
        SPEED_SECONDS);
    timerID = *id;
}

void HnSGameplay::TutorialStop() {
    canScan = true;
    Extension::Show(tutorial.Get());
    PauseGame(true);
}

void HnSGameplay::WinSequence() {
    // Caught first: the finish no longer counts.
    if (!start) return;
    moving = false;
    // Cleared before the delay, so during the half second until the callback a light can no longer
    // catch the cat, and Update stops handling input once the play button is hidden.
    start = false;
    for (auto& eye : lights)
        if (eye) eye->OnHide();
    Extension::Show(winEff.Get());
    Extensions::StartDelayMethod(this, WIN_DELAY, [this] {
        if (winCallback) winCallback();
    });
}

// Called for whatever enters a light, so it first filters for the object that carries the cat's
// skeleton. Clearing start makes a second light, or a second entry, return at once, which leaves
// one Detect animation and one lose callback.
void HnSGameplay::LightSaw(engine::GameObject* seen) {
    if (!start || !catAnim || seen != catAnim->gameObject()) return;
    SetMCHandOrder(false);
    if (auto* sounds = SoundManager::Instance()) {
        sounds->StopAllSounds();
        sounds->PlaySound(SoundName::Scan_DetectHnS);
    }
    moving = false;
    start = false;
    HnSAnimation::Play(catAnim.Get(), "Fear", false);
    Ref<HnSGameplay> self = this;
    HnSAnimation::Play(mcAnim.Get(), "Detect", false, [self] {
        if (!self) return;
        self->moving = false;
        self->start = false;
        // Runs when Detect completes, or at once if that animation cannot start, so the loss is
        // still reported without it.
        if (self->loseCallback) self->loseCallback();
    });
}

void HnSGameplay::OnDestroy() {
    TimeHelper::KillTimer(timerID);
    // A board that goes away while it holds the game paused gives time back.
    if (pausedByUs_) PauseGame(false);
}

// The field speed is not offered to content, because Start overwrites it with originSpeed; tune
// originSpeed instead.
WH_REGISTER_COMPONENT(HnSGameplay, f) {
    f.Field("mcGroup", &HnSGameplay::mcGroup);
    f.Field("mcAnim", &HnSGameplay::mcAnim);
    f.Field("handAnim", &HnSGameplay::handAnim);
    f.Field("catAnim", &HnSGameplay::catAnim);
    f.Field("lights", &HnSGameplay::lights);
    f.Field("catController", &HnSGameplay::catController);
    f.Field("moveObj", &HnSGameplay::moveObj);
    f.Field("backProp", &HnSGameplay::backProp);
    f.Field("originSpeed", &HnSGameplay::originSpeed);
    f.Field("tutorial", &HnSGameplay::tutorial);
    f.Field("boxChat", &HnSGameplay::boxChat);
    f.Field("playBtn", &HnSGameplay::playBtn);
    f.Field("scanPos", &HnSGameplay::scanPos);
    f.Field("hiddenPos", &HnSGameplay::hiddenPos);
    f.Field("hiddenHalfPos", &HnSGameplay::hiddenHalfPos);
    f.Field("winEff", &HnSGameplay::winEff);
}
