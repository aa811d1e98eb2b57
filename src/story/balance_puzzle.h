// The balance puzzle at the TV: pieces sit on the two plates of a tipped balance, and the
// balance levels once the ball's plate is cleared and the last piece lands on the floor. Both
// TV chapters (the garden one and the bedroom one) play it the same way.
#pragma once

#include <functional>
#include <vector>

#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "story/drag_object.h"
#include "story/level_base.h"

namespace balance {

// A piece dropped on a plate rests this far above the plate plus its own height.
constexpr float PLATE_LANDING = 0.5f;
// Seconds from the balance levelling to the result.
constexpr float RESULT_DELAY = 2;

// The plate a piece at `piece` falls towards: the nearer one, the orange plate on a tie.
bool NearerIsOrange(engine::Vector3 piece, engine::Vector3 orange, engine::Vector3 ball);
// Strictly above the plate and strictly inside its half width.
bool OverPlate(engine::Vector3 piece, engine::Vector3 plate, float plateWidth);

struct Puzzle {
    const std::vector<engine::Ref<DragObject>>* pieces = nullptr;
    engine::Ref<engine::Transform> plateOrange;
    engine::Ref<engine::Transform> plateBall;
    float plateWidth = 0;
};

// Settles a dropped piece; true when the drop levels the balance (no other piece is higher than
// the ball's plate at this moment). Missing plates are logged and the piece stays put.
bool Drop(const Puzzle& puzzle, DragObject* piece);
// Every piece gets `onDrop` as its release callback.
void Hook(const std::vector<engine::Ref<DragObject>>& pieces,
          const std::function<void(DragObject*)>& onDrop);
// The balance levels: no piece takes the finger any more, the animators play.
void Level(const std::vector<engine::Ref<DragObject>>& pieces,
           const std::vector<engine::Ref<engine::Animator>>& anims);

}  // namespace balance

// What the two TV chapters share: the balance puzzle's content and the tap on the TV in use.
class BalanceLevel : public LevelBase {
public:
    std::vector<engine::Ref<DragObject>> dragObjs;
    engine::Ref<engine::Transform> plateOrange;
    engine::Ref<engine::Transform> plateBall;
    float plateWidth = 0;
    engine::Ref<engine::GameObject> balance;  // kept with the content, not read
    std::vector<engine::Ref<engine::Animator>> anims;
    bool camFollow = false;

    // Settles a dropped piece and levels the balance when the drop clears it.
    void CheckDistance(DragObject* dragObj);
    void OnBalance();
    // The chapter has no décor choice: the next level follows at once.
    void ShowChooseItem() override { NextLevel(); }

    template <class C>
    static void BindPuzzleFields(engine::FieldTable<C>& f) {
        f.template Field<decltype(dragObjs)>("dragObjs", &BalanceLevel::dragObjs);
        f.template Field<decltype(plateOrange)>("plateOrange", &BalanceLevel::plateOrange);
        f.template Field<decltype(plateBall)>("plateBall", &BalanceLevel::plateBall);
        f.template Field<float>("plateWidth", &BalanceLevel::plateWidth);
        f.template Field<decltype(balance)>("balance", &BalanceLevel::balance);
        f.template Field<decltype(anims)>("anims", &BalanceLevel::anims);
    }

protected:
    // True on the frame a tap (pointer released, while playable) lands on the TV variant in use.
    bool TappedTheTv() const;
    // The step object's "VLLevel" shown and its pieces hooked to CheckDistance.
    void StartBalance(engine::GameObject* step);

private:
    bool balanced_ = false;
};
