// One box (a jar) of the marshmallow board: it holds up to four marshmallows, rises when lifted,
// sends its top run to another box and catches the runs that jump in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

class MarshmallowItem;
class MarshmallowBox;

enum class BoxState : int { Selected = 0, Normal = 1 };

// One move, as the undo history keeps it.
struct GameStep {
    int count = 0;  // marshmallows moved
    engine::Ref<MarshmallowBox> fromBox;
    engine::Ref<MarshmallowBox> toBox;
};

class MarshmallowBox : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr int MAX_ITEMS = 4;
    static constexpr float BOTTOM_POS = -4;       // local height of the lowest marshmallow
    static constexpr float PADDING_ITEM = 2.25f;  // vertical distance of marshmallows
    static constexpr float SELECT_SECONDS = 0.05f;
    // Heights of the jump in board units (the box container's), so that they keep their
    // proportions on a board scaled to fit the screen.
    static constexpr float JUMP_HEIGHT = 3;  // above a box's centre
    static constexpr float JUMP_ARC = 2;     // the top of the flight above that
    static constexpr float FLIGHT_SECONDS = 0.5f;
    static constexpr float JUMP_STAGGER = 0.2f;  // between marshmallows of one run

    using ClickCallback = std::function<void(MarshmallowBox*)>;
    using StepCallback = std::function<void(const GameStep&)>;
    using LandCallback = std::function<void(bool corrected)>;

    std::vector<engine::Ref<MarshmallowItem>> ownerMarshmalowList;  // bottom first
    BoxState boxState = BoxState::Normal;
    int boxIndex = 0;                         // its place in its row, 0 to 3
    std::string boxTopId;                     // the top kind; empty when the box is empty
    engine::Ref<engine::GameObject> fireEff;  // shown while the box is complete
    bool corrected = false;                   // complete at the last check
    float selectDistance = 1;                 // how far a lifted box rises
    engine::Vector3 originalPos;              // its resting place (local)
    float speed = 0.05f;                      // seconds per world unit of a jump's rise and fall
    ClickCallback callback;
    StepCallback pushStep;

    // Takes its place in the row, its marshmallows and the board's callbacks; the box rests here.
    void InitMarshmallow(int index, std::vector<MarshmallowItem*> items, ClickCallback click,
                         StepCallback step);
    // Lifted (rises, marshmallows wriggle) or back at rest.
    void ChangeState(BoxState state);
    // The run of the top kind, top first.
    std::vector<MarshmallowItem*> GetCanMoveItems() const;
    // Sends the top run to `otherBox` if it fits there; otherwise drops back and calls
    // enableTouch(true). `callback` runs when the first marshmallow lands.
    void MoveToBox(MarshmallowBox* otherBox, LandCallback callback,
                   std::function<void(bool)> enableTouch);
    // Remove: takes them off the top (nothing moves on screen). Add: puts them on top in the
    // given order and makes them jump in; `callback` runs when the lowest of them lands.
    void AddOrRemoveItems(const std::vector<MarshmallowItem*>& items, bool add,
                          LandCallback callback = nullptr);
    // Whether taps reach the box.
    void ActiveTouch(bool active);
    // Four of one kind: the box stops taking taps and shows its fire.
    bool CheckCorrect();

    int count() const { return int(ownerMarshmalowList.size()); }
    // The kinds it holds, bottom first.
    std::vector<std::string> Kinds() const;
    // World units per board unit: the scale of the container the box stands in.
    float BoardUnit() const;

    void OnPointerClick(const engine::PointerEventData& eventData) override;

private:
    void Jump(engine::Ref<MarshmallowItem> item, int place, bool lowest, LandCallback landed);
    void Fly(engine::Ref<MarshmallowItem> item, int place, bool lowest, LandCallback landed,
             float riseTo);
    void Fall(engine::Ref<MarshmallowItem> item, int place, bool lowest, LandCallback landed);
    void Land(engine::Ref<MarshmallowItem> item, bool lowest, const LandCallback& landed);
    void RefreshTop();
};
