// A posed skeleton: one instance of skeleton data with its bones' current local and world
// transforms, its slots' shown attachments and the skin it wears.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/skeleton_data.h"

namespace engine {

// A 2D affine transform: a point p maps to (a*p.x + b*p.y + x, c*p.x + d*p.y + y).
struct BoneMatrix {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;

    // Translate, then rotate (degrees counter-clockwise), then scale, as bones compose.
    static BoneMatrix FromLocal(float x, float y, float degrees, float scaleX, float scaleY);
    BoneMatrix operator*(const BoneMatrix& o) const;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    // Direction of the transformed x axis, in degrees counter-clockwise.
    float Rotation() const;
    Matrix4 ToMatrix4() const;
};

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

    const BoneData& data() const { return *data_; }
    Bone* parent() const { return parent_; }
    void SetToSetupPose();

    // Local pose, relative to the parent (world units and degrees).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Skeleton space; refreshed by Skeleton::UpdateWorldTransform.
    BoneMatrix world;

private:
    const BoneData* data_;
    Bone* parent_;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) { color = data.color; }

    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }
    // The attachment name the slot rests on (setup pose or set by code); animations may show
    // another one while they play.
    const std::string& baseAttachment() const { return base_; }
    const std::string& attachmentName() const { return shown_; }
    Color color;

private:
    friend class Skeleton;
    friend class AnimationState;
    const SlotData* data_;
    Bone* bone_;
    std::string base_, shown_;
};

class Skeleton {
public:
    // Never null inside: a missing skeleton is an empty one.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Wears the data's skin of that name. An unknown name is logged and the skin stays.
    bool SetSkin(std::string_view name);
    // Wears a skin built by code (CombineSkins); nullptr wears only the default skin.
    void SetSkin(std::shared_ptr<const Skin> skin);
    const Skin* skin() const { return skin_.get(); }

    // A slot's attachment by name: the worn skin's, else the default skin's; nullptr if neither.
    const AttachmentData* GetAttachment(int slot, std::string_view name) const;
    // What the slot shows now, or nullptr.
    const AttachmentData* ShownAttachment(const Slot& slot) const;
    // Rests a slot on another attachment name ("" shows nothing). False, logged, for an
    // unknown slot.
    bool SetAttachment(std::string_view slot, std::string_view attachmentName);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Every slot back to its setup attachment name and colour.
    void SetSlotsToSetupPose();
    // Recomputes the bones' world transforms from their local poses.
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<const Skin> skin_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
