/*
 * Settles pieces dropped around a two-plate balance and decides when it levels. StartBalance hooks
 * each piece's release to CheckDistance, which runs Drop; a true result leads to OnBalance, which
 * stops the dragging, starts the animators and shows the result after a delay. The functions in
 * the namespace keep no state of their own; balanced_ makes the outcome final for the level.
 */
#include "story/balance_puzzle.h"

#include <cmath>

#include "core/extensions.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "house/rooms/living_room_controller.h"
#include "platform/log.h"
#include "story/chapter_steps.h"

using engine::Vector3;

namespace balance {

bool NearerIsOrange(Vector3 piece, Vector3 orange, Vector3 ball) {
    return Vector3::Distance(piece, orange) <= Vector3::Distance(piece, ball);
}

bool OverPlate(Vector3 piece, Vector3 plate, float plateWidth) {
    // Depth is ignored. With the plate at x 2 and plateWidth 1.5, a piece at x 3.4 is over it and
    // one at 3.5 is not.
    return piece.y > plate.y && std::fabs(plate.x - piece.x) < plateWidth;
}

bool Drop(const Puzzle& puzzle, DragObject* piece) {
    if (!piece) return false;
    if (!puzzle.plateOrange || !puzzle.plateBall) {
        engine::Debug::LogWarning("balance: a plate is missing; the piece stays where it is");
        return false;
    }
    Vector3 at = piece->transform()->position();
    Vector3 orange = puzzle.plateOrange->position();
    Vector3 ball = puzzle.plateBall->position();
    Vector3 plate = NearerIsOrange(at, orange, ball) ? orange : ball;
    if (OverPlate(at, plate, puzzle.plateWidth)) {
        // With the plate at y 1 and a piece height of 0.4, the piece comes to rest at 1 + 0.4 +
        // 0.5 = 1.9.
        piece->MoveToBottom(at.x, plate.y + piece->height + PLATE_LANDING, at.z);
        return false;
    }
    piece->MoveToBottom(at.x, piece->bottomY + piece->height, at.z);
    // Without a list there is no other piece to check, so a floor landing levels the balance at
    // once.
    if (!puzzle.pieces) return true;
    for (const auto& other : *puzzle.pieces) {
        // Others are read where they are now, a falling one at its height this frame.
        if (!other || other.Get() == piece) continue;
        // The ball's plate is the measure even if the piece fell beside the orange one. With that
        // plate at y 1, another piece at 1.9 blocks the levelling and one at 0.4 does not.
        if (other->transform()->position().y > ball.y) return false;
    }
    return true;
}

void Hook(const std::vector<engine::Ref<DragObject>>& pieces,
          const std::function<void(DragObject*)>& onDrop) {
    for (const auto& piece : pieces)
        if (piece) piece->SetDragCallback(nullptr, onDrop);
}

void Level(const std::vector<engine::Ref<DragObject>>& pieces,
           const std::vector<engine::Ref<engine::Animator>>& anims) {
    for (const auto& piece : pieces)
        if (piece) piece->ActiveDrag(false);
    for (const auto& anim : anims)
        if (anim) anim->SetEnabled(true);
}

}  // namespace balance

// ---- the TV chapters' shared steps ----

void BalanceLevel::CheckDistance(DragObject* dragObj) {
    // After the balance has levelled, a late drop no longer moves its piece.
    if (balanced_) return;
    balance::Puzzle puzzle{&dragObjs, plateOrange, plateBall, plateWidth};
    if (balance::Drop(puzzle, dragObj)) OnBalance();
}

void BalanceLevel::OnBalance() {
    // Two fingers can drop the last two pieces on one frame; the result comes once.
    if (balanced_) return;
    balanced_ = true;
    balance::Level(dragObjs, anims);
    Extensions::StartDelayMethod(this, balance::RESULT_DELAY, [this] {
        // Looked up when the delay ends, since the manager may be gone by then.
        if (LevelManager* lm = LevelManager::Existing())
            lm->ShowResult(LastStepTransform(), Result::True, true);
    });
}

bool BalanceLevel::TappedTheTv() const {
    if (!isPlayable) return false;
    LivingRoomController* room = chapter::LivingRoom();
    if (!room) return false;
    int used = PlayerDataPrefabs::LIVINGROOM_TV_USED();
    // The index is checked before the cast, which would turn a negative one into a huge number.
    if (used < 0 || used >= int(room->tvOps.size())) return false;
    return chapter::Tapped(room->tvOps[size_t(used)].Get());
}

void BalanceLevel::StartBalance(engine::GameObject* step) {
    engine::GameObject* vl = step ? Utils::GetGameObjectByName(step, "VLLevel") : nullptr;
    if (!vl) engine::Debug::LogWarning(TypeName() + ": the puzzle step has no VLLevel");
    chapter::SetShown(vl, true);
    // The callback holds a Ref and tests it, so a drop after the level is gone does nothing.
    balance::Hook(dragObjs, [self = engine::Ref<BalanceLevel>(this)](DragObject* piece) {
        if (self) self->CheckDistance(piece);
    });
}
