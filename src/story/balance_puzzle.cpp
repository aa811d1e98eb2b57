#include "story/balance_puzzle.h"

#include <cmath>

#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "house/camera_move_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/tween.h"
#include "story/chapter_helpers.h"

using engine::Vector3;

namespace balance {

bool NearerIsOrange(Vector3 piece, Vector3 orange, Vector3 ball) {
    return Vector3::Distance(piece, orange) <= Vector3::Distance(piece, ball);
}

bool OverPlate(Vector3 piece, Vector3 plate, float plateWidth) {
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
        piece->MoveToBottom(at.x, plate.y + piece->height + PLATE_LANDING, at.z);
        return false;
    }
    piece->MoveToBottom(at.x, piece->bottomY + piece->height, at.z);
    if (!puzzle.pieces) return true;
    for (const auto& other : *puzzle.pieces) {
        // Others are read where they are now, a falling one at its height this frame.
        if (!other || other.Get() == piece) continue;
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
        if (LevelManager* lm = LevelManager::Existing())
            lm->ShowResult(LastStepTransform(), Result::True, true);
    });
}

void BalanceLevel::ShowChooseItem() {
    if (GameManager* gm = GameManager::Instance()) gm->CompleteLevel(false);
}

bool BalanceLevel::TappedTheTv() const {
    if (!isPlayable || !engine::Input::GetMouseButtonUp(0)) return false;
    LivingRoomController* room = chapter::LivingRoom();
    if (!room) return false;
    int used = PlayerDataPrefabs::LIVINGROOM_TV_USED();
    if (used < 0 || used >= int(room->tvOps.size())) return false;
    engine::GameObject* tv = room->tvOps[size_t(used)].Get();
    if (!tv || !tv->activeInHierarchy()) return false;
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                           : engine::Camera::ScreenToWorldOnPlane(screen);
    engine::GameObject* hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == tv) return true;
    return false;
}

void BalanceLevel::StartBalance(engine::GameObject* step) {
    engine::GameObject* vl = step ? Utils::GetGameObjectByName(step, "VLLevel") : nullptr;
    if (!vl) engine::Debug::LogWarning(TypeName() + ": the puzzle step has no VLLevel");
    chapter::SetShown(vl, true);
    balance::Hook(dragObjs, [self = engine::Ref<BalanceLevel>(this)](DragObject* piece) {
        if (self) self->CheckDistance(piece);
    });
}

void BalanceLevel::WalkTo(Vector3 to, float duration, std::function<void()> then) {
    MCController* mc = mcController.Get();
    if (!mc) {
        if (then) then();
        return;
    }
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
    engine::Tween::Move(mc->transform(), to, duration).SetLink(this).OnComplete(std::move(then));
}

void BalanceLevel::WalkPath(std::vector<Vector3> points, std::function<void()> then) {
    MCController* mc = mcController.Get();
    if (!mc) {
        if (then) then();
        return;
    }
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Vector3::Distance(points[i - 1], points[i]);
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
    engine::Tween::Path(mc->transform(), std::move(points), length * MCController::walkSpeed,
                        engine::PathType::Linear, engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::Linear)
        .SetLink(this)
        .OnComplete(std::move(then));
}

void BalanceLevel::PutCamera(float x, bool clamped) {
    CameraMoveController* cam = CameraMoveController::Existing();
    if (!cam) return;
    Vector3 at = cam->transform()->position();
    if (clamped)
        cam->SetCameraPos(x, at.y, at.z);
    else
        cam->transform()->SetPosition({x, at.y, at.z});
}