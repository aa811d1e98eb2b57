/*
 * Turns the local poses of bones into skeleton-space transforms and keeps track of what each slot
 * shows. A Skeleton builds its bones and slots from shared data and starts in the setup pose.
 * After a bone's local values change, UpdateWorldTransform must run before its world matrix is
 * right. Attachments are held by name and looked up when asked for, so a change of skin changes
 * what the same name shows.
 */
#include "platform/skeleton.h"

#include <cmath>

#include "platform/log.h"

namespace engine {

// ---- BoneMatrix ----

BoneMatrix BoneMatrix::FromLocal(float x, float y, float degrees, float scaleX, float scaleY) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Each column is a rotated axis times its scale: at 90 degrees with scaleX 2, the x axis (1,
    // 0) becomes (0, 2).
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

BoneMatrix BoneMatrix::operator*(const BoneMatrix& o) const {
    // The right-hand transform applies first, so parent * local takes a point from the bone's
    // space through the parent's.
    return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
}

float BoneMatrix::Rotation() const {
    // Only the x axis is read, so a negative scaleX shows up as a half turn and a negative scaleY
    // does not show at all.
    return std::atan2(c, a) * kRad2Deg;
}

Matrix4 BoneMatrix::ToMatrix4() const {
    Matrix4 m;  // column-major
    m.m[0] = a;
    m.m[1] = c;
    m.m[4] = b;
    m.m[5] = d;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// ---- Bone ----

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

// ---- Skeleton ----

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
    bones_.reserve(data_->bones().size());  // bones point at their parents: no reallocation
    // The parent must already be in the list when its child is added, which holds when its index
    // is the lower one. A negative index marks a root.
    for (const BoneData& b : data_->bones())
        bones_.emplace_back(b, b.parent >= 0 ? &bones_[size_t(b.parent)] : nullptr);
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots()) slots_.emplace_back(s, bones_[size_t(s.bone)]);
    // Slots get their attachment names here, not in their constructor.
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (auto& b : bones_)
        if (b.data().name == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (auto& s : slots_)
        if (s.data().name == name) return &s;
    return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* found = data_->FindSkin(name);
    if (!found) {
        Debug::LogWarning(data_->source() + ": no skin named '" + std::string(name) + "'");
        return false;
    }
    // The data outlives this skeleton (shared), so an aliasing pointer is enough.
    skin_ = std::shared_ptr<const Skin>(data_, found);
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
    skin_ = std::move(skin);
}

const AttachmentData* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const AttachmentData* a = skin_->GetAttachment(slot, name)) return a;
    if (const Skin* d = data_->defaultSkin()) return d->GetAttachment(slot, name);
    return nullptr;
}

const AttachmentData* Skeleton::ShownAttachment(const Slot& slot) const {
    return GetAttachment(slot.data().index, slot.shown_);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachmentName) {
    Slot* s = FindSlot(slot);
    if (!s) {
        Debug::LogWarning(data_->source() + ": no slot named '" + std::string(slot) + "'");
        return false;
    }
    // The name is not checked: one that no skin knows is stored and shows nothing.
    s->base_ = s->shown_ = std::string(attachmentName);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& s : slots_) {
        s.base_ = s.shown_ = s.data().attachment;
        s.color = s.data().color;
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents come first in the data, so one pass in order is enough.
    for (auto& b : bones_) {
        BoneMatrix local = BoneMatrix::FromLocal(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // With the parent at (10, 0) turned 90 degrees and a local position of (5, 0), the bone
        // lands at (10, 5).
        b.world = b.parent() ? b.parent()->world * local : local;
    }
}

}  // namespace engine
