// The base of every trick puzzle: the question at the top (with its draggable middle word laid
// over the sentence), and the right and wrong answers. Also the small tap binding the templates
// use to reach a controller's operations by name.
#pragma once

#include <string>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/ui.h"

class LevelDesign;

class LevelBaseController : public engine::Component {
public:
    engine::Ref<engine::Text> titleQuestion;
    engine::Ref<engine::Text> titleQuestionDrag;
    // Set per template, in the units of Distance(a, b): canvas units on the interface (pixels
    // of the 720x1280 layout the templates were tuned on), so a threshold means the same at
    // every window size.
    float deltaDistance = 0;

    // The design row of the puzzle being played (VEXALUMO_LEVEL, wrapped past 20); nullptr when
    // the table has no such row.
    const LevelDesign* level() const;

    void ClickCorrect();
    void ClickInCorrect();
    virtual void ClickCorrect(engine::Transform* targetTransform);
    virtual void ClickInCorrect(engine::Transform* targetTransform);

    static float Distance(engine::Vector2 start, engine::Vector2 end);
    // How far apart two objects are for the distance rules: canvas units when both are on the
    // interface (the screen gap over the canvas's pixels per unit), world units elsewhere;
    // infinity when one is missing.
    static float Distance(engine::Transform* a, engine::Transform* b);
    // Where an object is: the middle of its rect in screen pixels on the interface layer (where
    // a finger would touch it), its world x, y elsewhere.
    static engine::Vector2 PointOf(const engine::Transform* t);
    // The canvas an interface object is drawn on, if any.
    static engine::Canvas* CanvasOf(const engine::Transform* t);
    // True when the top-most thing that takes a press at the screen point is `part` or lies
    // under it (`part` null: this puzzle). The HUD's buttons over a puzzle are never on it.
    bool OnPuzzle(engine::Vector2 screen, const engine::Transform* part = nullptr) const;

    void SetTitleDrag();
    void SetTitleQuestionNormal();
    // Builds the question from the row's keys in the current language.
    void RefreshQuestion();

    // A template's tap reaches the controller by the operation's name; false for an unknown
    // name. Derived controllers add their own names and fall back to this.
    virtual bool Call(const std::string& action, engine::Transform* target);

    void OnEnable() override;

protected:
    static engine::Transform* Center();
    std::string start_, mid_, end_;
};

// A tap (pointer click) or press on a template object that calls an operation of the nearest
// LevelBaseController above it: "ClickCorrect", "ClickInCorrect", or one of the level's own.
// With `passTarget` the tapped object is the target, else the level manager's Center.
class VLTapBinding : public engine::Component,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler {
public:
    std::string action;
    bool passTarget = true;
    bool onPress = false;  // fire on pointer down instead of a click

    void OnPointerClick(const engine::PointerEventData&) override {
        if (!onPress) Fire();
    }
    void OnPointerDown(const engine::PointerEventData&) override {
        if (onPress) Fire();
    }
    void Fire();
};
