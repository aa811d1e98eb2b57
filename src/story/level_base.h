// The frame every story chapter stands on: it clears the house for the chapter's scene, shows
// one step object at a time, scrubs the stain with a stamp, retries the chapter's mini-game and
// answers the HUD's hooks. A chapter derives from it and runs its own script of steps.
#pragma once

#include <functional>
#include <vector>

#include "house/rooms/item_type.h"
#include "platform/camera.h"
#include "platform/destructible.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/prefab_fields.h"
#include "platform/sprite.h"
#include "platform/sprite_fields.h"
#include "ui/hud_panel_controller.h"

class MCController;

class LevelBase : public engine::Component, public IStoryLevel {
public:
    // Stamp size across the drag, and along it per world unit of drag (at least one unit).
    static constexpr float STAMP_SIZE = 5;
    static constexpr float STAMP_HARDNESS = 1;

    bool isPlayable = false;
    // Steps begun so far; the current step object is stepObjs[stepIndex - 1].
    int stepIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> stepObjs;
    engine::Ref<engine::DestructibleSprite> destructible;
    engine::SpriteRef stampText;
    int gameplayStepIndex = 0;
    engine::Ref<MCController> mcController;
    float timeToHideBubble = 5;

    // Where and how a drag stamps the stain, in world units and degrees.
    struct StampShape {
        engine::Vector2 center;
        engine::Vector2 size;
        float degrees = 0;
    };
    // The stamp of a drag from screen point `from` to `to` through `camera`.
    static StampShape StampFor(const engine::Camera& camera, engine::Vector2 from,
                               engine::Vector2 to);

    // Runs the chapter's start; a chapter's override calls LevelBase::StartLevel() first.
    virtual void StartLevel();
    virtual void LevelComplete();
    virtual void LevelLose();
    // The chapter's deferred ending (segment 1711: after the end-of-level window).
    void ShowChooseItem() override {}

    // Shows the next step object, hides the others; from the mini-game step on the HUD's
    // cat-shop button is hidden.
    void OnStep();
    // Erases the stain along a drag between two screen points; nothing without a main camera.
    void Stamp(engine::Vector2 from, engine::Vector2 to);
    // The HUD's retry: the current step's mini-game is built again with the same callbacks.
    void ResplayGame() override;

    // A chapter's ending: given the step that continues once it is over, plays the
    // celebration and the décor choice and then runs that step.
    using Ending = std::function<void(std::function<void()> then)>;
    // The end of a chapter's script. In test segment 1711 the result window comes at once and
    // the ending waits for its next button (ShowChooseItem); otherwise the ending plays first
    // and the result window follows it.
    void FinishScript(const Ending& ending);
    // The deferred ending of segment 1711: the ending, then the next level.
    void FinishDeferred(const Ending& ending);
    // FinishScript and FinishDeferred with the chapter's own Celebrate as the ending.
    void FinishScript();
    void FinishDeferred();
    // The ending first in every segment, then the result window; its next button (ShowChooseItem)
    // then only calls NextLevel.
    void FinishChoiceFirst();
    // The next level at once, with no ending left to play.
    void NextLevel();
    // Opens the décor choice of `type`; without one, goes straight on to `finish`.
    void OfferDecorChoice(ItemType type, std::function<void()> finish);
    // Readies the art of the décor choice for `type` ahead of OfferDecorChoice (while the
    // closing dance plays).
    void PrepareDecorChoice(ItemType type);

    // The windows the ending leads to, made ahead while it plays.
    void PrepareEndWindows();
    // The result window at the last step: won (its next button goes on) or lost (retry).
    void ShowStepResult(bool won);
    // ShowStepResult as a callback; nothing once the chapter is gone.
    std::function<void()> StepResultLater(bool won);

    // The current step object, or nullptr before the first step.
    engine::GameObject* CurrentStepObject() const;
    // The transform of the last step object (where results are shown), or nullptr.
    engine::Transform* LastStepTransform() const;

    void Start() override { StartLevel(); }

protected:
    // The chapter's celebration and décor choice, then `finish`; a chapter without one goes
    // straight on.
    virtual void Celebrate(std::function<void()> finish) {
        if (finish) finish();
    }
    // A board reports its win once; a second report would end the chapter twice. True on the
    // first report only.
    bool FirstWin() {
        if (won_) return false;
        won_ = true;
        return true;
    }
    bool Won() const { return won_; }

private:
    bool won_ = false;

public:
    // The frame's content fields, for a chapter's own binding table.
    template <class C>
    static void BindFrameFields(engine::FieldTable<C>& f) {
        f.template Field<decltype(stepObjs)>("stepObjs", &LevelBase::stepObjs);
        f.template Field<decltype(destructible)>("destructible", &LevelBase::destructible);
        f.template Field<decltype(stampText)>("stampText", &LevelBase::stampText);
        f.template Field<int>("gameplayStepIndex", &LevelBase::gameplayStepIndex);
        f.template Field<float>("timeToHideBubble", &LevelBase::timeToHideBubble);
    }
};
