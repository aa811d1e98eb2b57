/*
 * Judges the drags that the points report. A begin-drag sets currentIndexSelect, and an end-drag
 * looks for a point of the other half under the drop: the right partner is linked through
 * ConnectPoint::ConnectToOther, which calls back into CheckFinish, while a wrong one ends the
 * puzzle. Awake must run before the first drop, since halfCount splits the list into its groups,
 * and the points report nothing until SetCallback has run.
 */
#include "minigames/dot_connect/connect_gameplay.h"

#include <string>

#include "minigames/board_layer.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"

using engine::Vector3;

void ConnectGameplay::Awake() {
    board_layer::LiftAboveRoom(gameObject());
    currentIndexSelect = -1;
    connectCount = 0;
    halfCount = int(connects.size()) / 2;
}

void ConnectGameplay::SetCallback(std::function<void()> onWin, std::function<void()> onLose) {
    winCallback = std::move(onWin);
    loseCallback = std::move(onLose);
    StartConnectGame();
}

void ConnectGameplay::StartConnectGame() {
    for (size_t i = 0; i < connects.size(); ++i) {
        ConnectPoint* p = connects[i].Get();
        if (!p) {
            engine::Debug::LogWarning("ConnectGameplay: point " + std::to_string(i) +
                                      " is missing");
            continue;
        }
        p->SetCallback(
            int(i), [this](int index) { OnStartDrag(index); },
            [this](Vector3 position) { OnEndDrag(position); }, [this] { CheckFinish(); });
    }
}

// Gives nullptr for -1, so a drop with nothing selected ends at the first check in OnEndDrag.
ConnectPoint* ConnectGameplay::At(int index) const {
    if (index < 0 || index >= int(connects.size())) return nullptr;
    return connects[size_t(index)].Get();
}

void ConnectGameplay::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    Vector3 world = engine::Camera::ScreenToWorldOnPlane(engine::Input::mousePosition());
    if (!engine::Physics2D::Raycast(world, {0, 0}) && currentIndexSelect != -1)
        currentIndexSelect = -1;
}

void ConnectGameplay::OnStartDrag(int index) {
    if (finished_) return;
    currentIndexSelect = index;
}

void ConnectGameplay::OnEndDrag(Vector3 q) {
    ConnectPoint* dragged = At(currentIndexSelect);
    if (finished_ || !dragged) return;
    // The search covers the other half alone: with 6 points, a drag from 1 looks at 3 to 5 and a
    // drag from 4 at 0 to 2. A drop on a point of the same group is thus a miss.
    int from = currentIndexSelect < halfCount ? halfCount : 0;
    int to = currentIndexSelect < halfCount ? int(connects.size()) : halfCount;
    for (int i = from; i < to; ++i) {
        ConnectPoint* target = At(i);
        if (!target) continue;
        auto* collider = target->GetComponent<engine::Collider2D>();
        if (!collider || !collider->isActiveAndEnabled() || !collider->OverlapPoint(q)) continue;
        // Cleared first, because ConnectToOther can reach winCallback before it returns.
        currentIndexSelect = -1;
        if (dragged->trueConnect == target && target->trueConnect == dragged) {
            dragged->ConnectToOther(target);  // runs the finish check
        } else {
            Finish();  // the dragged line stays where it was dropped
            if (loseCallback) loseCallback();
        }
        return;
    }
    // A miss also undoes a link the point already had. This path runs no finish check, so the
    // count is refreshed here.
    dragged->ConnectToOther(nullptr);
    connectCount = CountLinkedPairs();
}

int ConnectGameplay::CountLinkedPairs() const {
    int ends = 0;
    for (auto& ref : connects) {
        ConnectPoint* p = ref.Get();
        if (!p || !p->trueConnect) continue;
        ConnectPoint* partner = p->trueConnect.Get();
        // Both ends of a pair pass this test, so two linked pairs give 4 ends and a result of 2.
        if (p->Linked() == partner && partner->Linked() == p) ++ends;
    }
    return ends / 2;
}

void ConnectGameplay::CheckFinish() {
    connectCount = CountLinkedPairs();
    // Without the zero test, a list of fewer than two points would win with 0 pairs out of 0.
    if (finished_ || connectCount != halfCount || halfCount == 0) return;
    Finish();
    if (winCallback) winCallback();
}

void ConnectGameplay::Finish() {
    finished_ = true;
    for (auto& ref : connects)
        if (ConnectPoint* p = ref.Get()) p->dragEnabled = false;
}

WH_REGISTER_COMPONENT(ConnectGameplay, f) {
    f.Field("connects", &ConnectGameplay::connects);
}
