// Skeleton content: bones, slots, skins of image attachments and keyframed animations, read from
// a JSON file under assets/ and shared by every skeleton made from it.
//
//   {"bones": [{"name": "root"},
//              {"name": "head", "parent": "root", "x": 0, "y": 1.2, "rotation": 0,
//               "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "head", "bone": "head", "attachment": "head", "color": "#FFFFFF"}],
//    "skins": {"default": {"head": {"head": {"image": "parts/head", "size": [1.2, 1],
//                                            "pivot": [0.5, 0.5], "offset": [0, 0.3],
//                                            "rotation": 0, "color": "#FFFFFF"}}}},
//    "animations": {"Idle": {"duration": 1,
//        "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 8}],
//                           "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                           "scale": [{"time": 0, "x": 1, "y": 1}]}},
//        "slots": {"eyes": {"attachment": [{"time": 0.9, "name": "eyes_closed"},
//                                          {"time": 1, "name": "eyes"}]}}}}}
//
// Bones come parents first; x and y are world units in the parent's space, rotation is degrees
// counter-clockwise. Slots are listed in draw order, back to front. A skin maps a slot and an
// attachment name to an image; skins of one skeleton use the slot's setup name as a placeholder,
// so the skin worn decides which image a slot shows. An "image" is a path under the skeleton
// file's folder (default: the attachment's name); "pivot" is the point of the image, in fractions
// from its bottom-left, that sits at "offset" in the bone's space; a missing "size" is the image's
// own. Keys ease linearly towards the next key unless marked "stepped"; rotation keys add to the
// setup rotation, translation keys to the setup position, scale keys multiply the setup scale. An
// animation lasts "duration" seconds, or up to its last key when that is absent.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace engine {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // a parent always comes before its children
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // setup pose
};

struct SlotData {
    std::string name;
    int index = 0;  // also its place in the draw order
    int bone = 0;
    std::string attachment;  // setup attachment name; empty for none
    Color color;
};

// An image drawn for a slot, placed in the space of the slot's bone.
struct AttachmentData {
    std::string name;
    SpriteRef image;            // resource path, the skeleton's folder included
    Vector2 size;               // world units; (0, 0) for the image's own size
    Vector2 pivot{0.5f, 0.5f};  // fractions of the image from its bottom-left
    Vector2 offset;             // where the pivot sits in the bone's space
    float rotation = 0;         // degrees counter-clockwise about the pivot
    Color color;

    // `size`, or the image's own size in world units; (0, 0) when the image does not load.
    Vector2 DrawSize() const;
};

// Attachments by slot and attachment name.
class Skin {
public:
    explicit Skin(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetAttachment(int slot, const std::string& attachmentName,
                       std::shared_ptr<const AttachmentData> attachment);
    // nullptr when the skin has nothing for that slot and name.
    const AttachmentData* GetAttachment(int slot, std::string_view attachmentName) const;
    // Copies every entry of `other` into this skin; those of `other` win where both have one.
    // nullptr is ignored.
    void AddSkin(const Skin* other);
    size_t attachmentCount() const;

private:
    std::string name_;
    std::map<int, std::map<std::string, std::shared_ptr<const AttachmentData>, std::less<>>>
        bySlot_;
};

enum class CurveType { Linear, Stepped };

// One key of a bone timeline. Rotation keys use `x` only. The curve leads to the next key.
struct BoneKey {
    float time = 0;
    float x = 0, y = 0;
    CurveType curve = CurveType::Linear;
};

enum class BoneProperty { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<BoneKey> keys;  // by time
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: the slot shows nothing
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;  // by time
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> slots;
};

class SkeletonData {
public:
    // The skeleton file at a resource path ("Skeletons/Sample/sample" is
    // assets/Skeletons/Sample/sample.json), parsed once and cached. A missing or bad file is
    // logged with the file and the JSON pointer of the fault and gives an empty skeleton.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
    // Builds from a parsed document; `source` names it in messages, images are found under
    // `folder`. On a fault the result is empty and error() says what and where.
    static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& doc, std::string source,
                                                     std::string folder);
    // Forgets cached skeletons (tests that rewrite content).
    static void ClearCache();

    const std::string& source() const { return source_; }
    bool empty() const { return bones_.empty(); }
    // The first fault found while reading, "file: /json/pointer: what"; empty when none.
    const std::string& error() const { return error_; }

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    // nullptr when there is no skin or animation of that name.
    const Skin* FindSkin(std::string_view name) const;
    const AnimationData* FindAnimation(std::string_view name) const;
    // The skin named "default": consulted for attachments the worn skin lacks.
    const Skin* defaultSkin() const { return FindSkin("default"); }
    std::vector<std::string> SkinNames() const;
    std::vector<std::string> AnimationNames() const;

    // A new skin holding the named skins added in order, so later ones override earlier ones
    // for the same slot. Empty names are skipped; unknown ones are logged and skipped.
    std::shared_ptr<Skin> CombineSkins(std::string name,
                                       const std::vector<std::string>& skinNames) const;

private:
    friend class SkeletonParser;
    std::string source_;
    std::string error_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::map<std::string, std::shared_ptr<const Skin>, std::less<>> skins_;
    std::map<std::string, AnimationData, std::less<>> animations_;
};

}  // namespace engine
