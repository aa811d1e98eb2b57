/*
 * Carries out one box's share of a move: the list of marshmallows changes at once, while the
 * pictures follow through a chain of tweens. MoveToBox cuts the top run from this box and hands it
 * to the other one, which then drives Jump, Fly, Fall and Land itself. Until the last landing the
 * list is ahead of the screen, and room and completeness are judged by the list.
 */
#include "minigames/marshmallow/marshmallow_box.h"

#include <algorithm>

#include "core/extensions.h"
#include "minigames/marshmallow/marshmallow_item.h"
#include "platform/collider2d.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"

using engine::Ref;
using engine::Tween;
using engine::Vector3;

WH_REGISTER_COMPONENT(MarshmallowBox, f) {
    f.Field("boxIndex", &MarshmallowBox::boxIndex);
    f.Field("fireEff", &MarshmallowBox::fireEff);
    f.Field("selectDistance", &MarshmallowBox::selectDistance);
    f.Field("speed", &MarshmallowBox::speed);
}

void MarshmallowBox::InitMarshmallow(int index, std::vector<MarshmallowItem*> items,
                                     ClickCallback click, StepCallback step) {
    boxIndex = index;
    ownerMarshmalowList.assign(items.begin(), items.end());
    callback = std::move(click);
    pushStep = std::move(step);
    // What the box does when it starts, done here: the board places it just before this call,
    // and a tap may come before its first frame.
    boxState = BoxState::Normal;
    originalPos = transform()->localPosition;
    corrected = false;
    RefreshTop();
}

// Leaves boxTopId empty for an empty box, and also when the top reference no longer resolves.
void MarshmallowBox::RefreshTop() {
    boxTopId.clear();
    if (!ownerMarshmalowList.empty())
        if (MarshmallowItem* top = ownerMarshmalowList.back().Get()) boxTopId = top->itemID;
}

std::vector<std::string> MarshmallowBox::Kinds() const {
    std::vector<std::string> kinds;
    for (auto& item : ownerMarshmalowList) kinds.push_back(item ? item->itemID : std::string());
    return kinds;
}

void MarshmallowBox::ChangeState(BoxState state) {
    boxState = state;
    bool lifted = state == BoxState::Selected;
    // A rise still under way is dropped first, or two tweens would pull on the same height. The
    // target is built from originalPos and not from the present height, so repeated calls cannot
    // make the box creep upwards.
    Tween::Kill(transform());
    Tween::LocalMoveY(transform(), originalPos.y + (lifted ? selectDistance : 0), SELECT_SECONDS);
    for (auto& item : ownerMarshmalowList)
        if (item)
            item->PlayAnimation(lifted ? MarshmallowAnimType::Pickup : MarshmallowAnimType::Idle,
                                true);
}

std::vector<MarshmallowItem*> MarshmallowBox::GetCanMoveItems() const {
    std::vector<MarshmallowItem*> run;
    for (auto it = ownerMarshmalowList.rbegin(); it != ownerMarshmalowList.rend(); ++it) {
        MarshmallowItem* item = it->Get();
        // Holding a, b, b from the bottom gives the two b; a, b, a gives just the top a.
        if (!item || item->itemID != boxTopId) break;
        run.push_back(item);
    }
    return run;
}

// A refused move answers at once through enableTouch, an accepted one later through callback. With
// three in the target, a run of one makes 4 and goes; a run of two makes 5 and is refused.
void MarshmallowBox::MoveToBox(MarshmallowBox* otherBox, LandCallback callback,
                               std::function<void(bool)> enableTouch) {
    std::vector<MarshmallowItem*> moving = GetCanMoveItems();
    // Any run may go onto any box with room for all of it; the kinds are not compared.
    if (!otherBox || otherBox->count() + int(moving.size()) > MAX_ITEMS || moving.empty()) {
        ChangeState(BoxState::Normal);
        if (enableTouch) enableTouch(true);
        return;
    }
    if (pushStep) pushStep({int(moving.size()), this, otherBox});
    AddOrRemoveItems(moving, false);
    otherBox->AddOrRemoveItems(moving, true, std::move(callback));
}

void MarshmallowBox::AddOrRemoveItems(const std::vector<MarshmallowItem*>& items, bool add,
                                      LandCallback callback) {
    if (!add) {
        // The cut is made by number from the end of the list, so `items` must be the current top
        // run.
        size_t n = std::min(items.size(), ownerMarshmalowList.size());
        ownerMarshmalowList.resize(ownerMarshmalowList.size() - n);
        RefreshTop();
        // The fire burns on complete marshmallows, not on the box: it goes with them.
        if (n > 0) {
            corrected = false;
            if (engine::GameObject* fire = fireEff.Get()) fire->SetActive(false);
        }
        return;
    }
    if (items.empty()) return;
    // Read before the list grows: with two already inside, a run of two gets places 2 and 3. The
    // places are fixed now, though the later jumps start with a delay.
    int first = count();
    for (MarshmallowItem* item : items) ownerMarshmalowList.emplace_back(item);
    boxTopId = items.back()->itemID;
    for (size_t a = 0; a < items.size(); ++a) {
        Ref<MarshmallowItem> item = items[a];
        int place = first + int(a);
        bool lowest = a == 0;
        if (a == 0) {
            Jump(item, place, lowest, callback);
        } else {
            Ref<MarshmallowBox> self = this;
            Extensions::StartDelayMethod(this, JUMP_STAGGER * float(a),
                                         [self, item, place, callback] {
                                             if (self) self->Jump(item, place, false, callback);
                                         });
        }
    }
}

// A jump in three parts: up above the old box, along a curve to above this box, then down to
// its place here.
void MarshmallowBox::Jump(Ref<MarshmallowItem> item, int place, bool lowest, LandCallback landed) {
    MarshmallowItem* it = item.Get();
    if (!it) return;
    engine::Transform* t = it->transform();
    // A newer jump (an undo while in the air) takes over from the old one.
    Tween::Kill(t);
    // The parent is still the old box until Fall changes it. Measuring from its centre, not from
    // the marshmallow's own height, brings a whole run up to one level.
    engine::Transform* oldBox = t->parent();
    float riseTo = (oldBox ? oldBox->position().y : t->position().y) + JUMP_HEIGHT * BoardUnit();
    it->PlayAnimation(MarshmallowAnimType::Jump, true);
    Ref<MarshmallowBox> self = this;
    Tween::MoveY(t, riseTo, JUMP_HEIGHT * speed)
        .SetLink(this)
        .OnComplete([self, item, place, lowest, landed, riseTo] {
            if (self) self->Fly(item, place, lowest, landed, riseTo);
        });
}

void MarshmallowBox::Fly(Ref<MarshmallowItem> item, int place, bool lowest, LandCallback landed,
                         float riseTo) {
    if (!item) return;
    engine::Transform* t = item->transform();
    Vector3 from = t->position();
    Vector3 to = transform()->position();
    float above = to.y + JUMP_HEIGHT * BoardUnit();
    // With both centres at height 0 and a board unit of 1, the path goes from 3 through 5 back to
    // 3. Between rows the middle is raised from the higher end.
    std::vector<Vector3> points = {
        {from.x, riseTo, from.z},
        {(from.x + to.x) * 0.5f, std::max(riseTo, above) + JUMP_ARC * BoardUnit(), from.z},
        {to.x, above, from.z},
    };
    Ref<MarshmallowBox> self = this;
    Tween::Path(t, points, FLIGHT_SECONDS, engine::PathType::CatmullRom, engine::PathMode::Full3D,
                engine::kDefaultPathResolution)
        .SetEase(engine::Ease::InExpo)
        .SetLink(this)
        .OnComplete([self, item, place, lowest, landed] {
            if (self) self->Fall(item, place, lowest, landed);
        });
}

void MarshmallowBox::Fall(Ref<MarshmallowItem> item, int place, bool lowest, LandCallback landed) {
    if (!item) return;
    engine::Transform* t = item->transform();
    // The parent has to change before the LocalMove below, whose target is in this box's space.
    t->SetParent(transform(), true);
    item->PlayAnimation(MarshmallowAnimType::Fall, true);
    item->SortOrder(place);
    float restY = BOTTOM_POS + PADDING_ITEM * float(place);
    // `speed` seconds per board unit of the distance actually fallen, whatever the row.
    float fallTo = transform()->TransformPoint({0, restY, 0}).y;
    // On an unscaled board, falling from 3 to place 0 at -4 is 7 units, or 0.35 seconds at the
    // default speed. The max keeps a start below the resting place from giving a negative time.
    float seconds = std::max(0.0f, (t->position().y - fallTo) / BoardUnit() * speed);
    Ref<MarshmallowBox> self = this;
    Tween::LocalMove(t, {0, restY, t->localPosition.z}, seconds)
        .SetLink(this)
        .OnComplete([self, item, lowest, landed] {
            if (self) self->Land(item, lowest, landed);
        });
}

float MarshmallowBox::BoardUnit() const {
    engine::Transform* board = transform()->parent();
    // At a scale of 0.5 a jump height of 3 becomes 1.5 world units.
    return board ? board->lossyScale().y : 1.0f;
}

void MarshmallowBox::Land(Ref<MarshmallowItem> item, bool lowest, const LandCallback& landed) {
    if (MarshmallowItem* it = item.Get()) {
        it->PlayFallEff();
        it->PlayAnimation(MarshmallowAnimType::Idle, true);
    }
    if (!lowest) return;
    // The first to land decides: the others of the run are still in the air.
    corrected = CheckCorrect();
    if (landed) landed(corrected);
}

// Besides testing, this lights the fire. It can run while part of the run is in flight, because
// the list already holds it: two inside plus a run of two count as 4 at the first landing.
bool MarshmallowBox::CheckCorrect() {
    if (count() != MAX_ITEMS) return false;
    for (auto& item : ownerMarshmalowList)
        if (!item || item->itemID != boxTopId) return false;
    ActiveTouch(false);
    if (engine::GameObject* fire = fireEff.Get()) fire->SetActive(true);
    return true;
}

void MarshmallowBox::ActiveTouch(bool active) {
    for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>())
        c->SetEnabled(active);
}

void MarshmallowBox::OnPointerClick(const engine::PointerEventData&) {
    if (callback) callback(this);
}
