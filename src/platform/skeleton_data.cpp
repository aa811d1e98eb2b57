/*
 * Turns skeleton JSON into shared, read-only data. Load answers from a cache or reads the file and
 * hands the document to Parse, which runs SkeletonParser over it: bones first, then slots, then
 * skins and animations, since later sections look up names from earlier ones. The first fault ends
 * the run and leaves an empty skeleton that carries an error text. Load logs that text and caches
 * the result, so callers get an object and not a null pointer. The Find methods return pointers
 * into the data, which the caller must keep alive.
 */
#include "platform/skeleton_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/json_util.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace engine {

using nlohmann::json;

// ---- AttachmentData, Skin ----

Vector2 AttachmentData::DrawSize() const {
    // The given size counts only when both sides are positive: (2, 0) is dropped as a whole for
    // the sprite's own size. With no sprite either, the zero result makes the draw code skip the
    // image.
    if (size.x > 0 && size.y > 0) return size;
    const Sprite* s = image.Get();
    return s ? s->worldSize() : Vector2{};
}

void Skin::SetAttachment(int slot, const std::string& attachmentName,
                         std::shared_ptr<const AttachmentData> attachment) {
    // The slot's table is made when first needed, and a second attachment under the same slot and
    // name replaces the first.
    bySlot_[slot][attachmentName] = std::move(attachment);
}

// The skin keeps ownership: the pointer holds until that entry is replaced or the last owner of
// the attachment goes.
const AttachmentData* Skin::GetAttachment(int slot, std::string_view attachmentName) const {
    auto s = bySlot_.find(slot);
    if (s == bySlot_.end()) return nullptr;
    auto a = s->second.find(attachmentName);
    return a == s->second.end() ? nullptr : a->second.get();
}

void Skin::AddSkin(const Skin* other) {
    // A null skin adds nothing, and adding a skin to itself would only walk and rewrite its own
    // entries.
    if (!other || other == this) return;
    // Attachments are shared, not copied. Where both skins fill the same slot and name, the added
    // skin wins.
    for (auto& [slot, byName] : other->bySlot_)
        for (auto& [name, attachment] : byName) bySlot_[slot][name] = attachment;
}

// Counts pairs of slot and name, so one attachment used in two slots counts twice.
size_t Skin::attachmentCount() const {
    size_t n = 0;
    for (auto& [slot, byName] : bySlot_) n += byName.size();
    return n;
}

// ---- parsing ----

namespace {
// A JSON pointer token: "~" and "/" are escaped so skin names like "Emotions/Smile" stay exact.
std::string PointerToken(std::string_view key) {
    std::string out;
    // Each input character is escaped once in a single pass, so "a~/b" gives "a~0~1b"; two replace
    // passes in the wrong order would escape an added "~" again.
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Writes `out` only on success, so a caller's default colour survives a bad value.
bool ReadColor(const json& j, Color& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    // The digits are checked up front because stoul throws on text with no leading digit and stops
    // quietly at a bad one further on.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) return false;
    unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    // Six digits get a full alpha byte: "#FF8000" becomes FF8000FF, which reads as red 1, green
    // 128/255 (about 0.5), blue 0 and alpha 1.
    if (s.size() == 7) v = (v << 8) | 0xFF;
    out = {float((v >> 24) & 0xFF) / 255, float((v >> 16) & 0xFF) / 255,
           float((v >> 8) & 0xFF) / 255, float(v & 0xFF) / 255};
    return true;
}
}  // namespace

// Reads a document into a SkeletonData, stopping at the first fault with its JSON pointer.
class SkeletonParser {
public:
    // The target is held by reference, so it must outlive the parser.
    SkeletonParser(SkeletonData& out, std::string folder) : out_(out), folder_(std::move(folder)) {}

    bool Run(const json& doc) {
        if (!doc.is_object()) return Fail("", "not a JSON object");
        // Bones are the one required section, and at least one is needed. Missing slots, skins or
        // animations just leave those lists empty.
        auto bones = doc.find("bones");
        if (bones == doc.end() || !bones->is_array() || bones->empty())
            return Fail("/bones", "expected a list of bones");
        for (size_t i = 0; i < bones->size(); ++i)
            if (!Bone((*bones)[i], "/bones/" + std::to_string(i))) return false;

        if (auto slots = doc.find("slots"); slots != doc.end()) {
            if (!slots->is_array()) return Fail("/slots", "expected a list of slots");
            for (size_t i = 0; i < slots->size(); ++i)
                if (!Slot((*slots)[i], "/slots/" + std::to_string(i))) return false;
        }
        if (auto skins = doc.find("skins"); skins != doc.end()) {
            if (!skins->is_object()) return Fail("/skins", "expected an object of skins by name");
            // This JSON type walks objects in key order, not file order, so with two faulty skins
            // the one whose name sorts first is reported.
            for (auto it = skins->begin(); it != skins->end(); ++it)
                if (!SkinNode(it.key(), it.value(), "/skins/" + PointerToken(it.key())))
                    return false;
        }
        if (auto anims = doc.find("animations"); anims != doc.end()) {
            if (!anims->is_object())
                return Fail("/animations", "expected an object of animations by name");
            for (auto it = anims->begin(); it != anims->end(); ++it)
                if (!Animation(it.key(), it.value(), "/animations/" + PointerToken(it.key())))
                    return false;
        }
        return true;
    }

private:
    // Returns false so that a check can report and stop in one statement. The callers pass that
    // false straight up, so the first text is not overwritten. A bone without a name gives, for
    // example, "cat.json: /bones/0/name: expected a name".
    bool Fail(const std::string& pointer, const std::string& what) {
        out_.error_ = out_.source_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + what;
        return false;
    }

    // A missing key is no fault: `out` keeps what the caller put there, so defaults must be set
    // before the call. Pair and ColorField follow the same rule; false means a value of the wrong
    // kind.
    bool Number(const json& node, const char* key, const std::string& at, float& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        if (!it->is_number()) return Fail(at + "/" + key, "expected a number");
        out = it->get<float>();
        return true;
    }

    bool Pair(const json& node, const char* key, const std::string& at, Vector2& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return Fail(at + "/" + key, "expected a list of 2 numbers");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }

    bool ColorField(const json& node, const std::string& at, Color& out) {
        auto it = node.find("color");
        if (it == node.end()) return true;
        if (!ReadColor(*it, out))
            return Fail(at + "/color", "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return true;
    }

    // Unlike the optional fields, a name must be present and not empty, because the other sections
    // refer to bones and slots by it.
    bool Name(const json& node, const std::string& at, std::string& out) {
        auto it = node.find("name");
        if (it == node.end() || !it->is_string() || it->get<std::string>().empty())
            return Fail(at + "/name", "expected a name");
        out = it->get<std::string>();
        return true;
    }

    bool Bone(const json& node, const std::string& at) {
        if (!node.is_object()) return Fail(at, "expected a bone object");
        BoneData b;
        // The index is the position the bone will take when pushed below. Slots, child bones and
        // timelines store this number, so the list must not be reordered later.
        b.index = int(out_.bones_.size());
        if (!Name(node, at, b.name)) return false;
        // The new bone is not in the list yet, so a match is a true duplicate and not the bone
        // itself.
        if (out_.FindBone(b.name))
            return Fail(at + "/name", "bone '" + b.name + "' is named twice");
        // A null parent means a root, the same as no parent. The search sees only bones already
        // read, so bone 2 can name bone 0 or 1 but not itself or bone 3. That rules out cycles and
        // gives the parent the lower index, which building and posing a Skeleton in one pass
        // depend on.
        if (auto p = node.find("parent"); p != node.end() && !p->is_null()) {
            if (!p->is_string()) return Fail(at + "/parent", "expected a bone name");
            const BoneData* parent = out_.FindBone(p->get<std::string>());
            if (!parent)
                return Fail(at + "/parent",
                            "unknown bone '" + p->get<std::string>() + "' (parents come first)");
            b.parent = parent->index;
        }
        if (!Number(node, "x", at, b.x) || !Number(node, "y", at, b.y) ||
            !Number(node, "rotation", at, b.rotation) || !Number(node, "scaleX", at, b.scaleX) ||
            !Number(node, "scaleY", at, b.scaleY))
            return false;
        // Added only once complete, so lookups made for later bones do not meet a half-read one.
        out_.bones_.push_back(std::move(b));
        return true;
    }

    bool Slot(const json& node, const std::string& at) {
        if (!node.is_object()) return Fail(at, "expected a slot object");
        SlotData s;
        // File order becomes the slot's index and also its draw order, so later slots are drawn
        // over earlier ones.
        s.index = int(out_.slots_.size());
        if (!Name(node, at, s.name)) return false;
        if (out_.FindSlot(s.name))
            return Fail(at + "/name", "slot '" + s.name + "' is named twice");
        // A slot must name its bone; there is no default such as the root.
        auto bone = node.find("bone");
        if (bone == node.end() || !bone->is_string())
            return Fail(at + "/bone", "expected a bone name");
        const BoneData* b = out_.FindBone(bone->get<std::string>());
        if (!b) return Fail(at + "/bone", "unknown bone '" + bone->get<std::string>() + "'");
        s.bone = b->index;
        // The name cannot be checked here because skins are read after slots. One that no worn or
        // default skin has shows nothing.
        if (auto a = node.find("attachment"); a != node.end() && !a->is_null()) {
            if (!a->is_string()) return Fail(at + "/attachment", "expected an attachment name");
            s.attachment = a->get<std::string>();
        }
        if (!ColorField(node, at, s.color)) return false;
        out_.slots_.push_back(std::move(s));
        return true;
    }

    bool SkinNode(const std::string& name, const json& node, const std::string& at) {
        if (!node.is_object()) return Fail(at, "expected an object of slots");
        auto skin = std::make_shared<Skin>(name);
        for (auto s = node.begin(); s != node.end(); ++s) {
            std::string slotAt = at + "/" + PointerToken(s.key());
            // The file keys attachments by slot name, while the skin stores them by slot index,
            // the key used when drawing. Slots are complete by now, so this pointer stays good
            // through the inner loop.
            const SlotData* slot = out_.FindSlot(s.key());
            if (!slot) return Fail(slotAt, "unknown slot '" + s.key() + "'");
            if (!s->is_object()) return Fail(slotAt, "expected an object of attachments");
            for (auto a = s->begin(); a != s->end(); ++a) {
                auto attachment = std::make_shared<AttachmentData>();
                attachment->name = a.key();
                if (!Attachment(a.value(), slotAt + "/" + PointerToken(a.key()), *attachment))
                    return false;
                skin->SetAttachment(slot->index, a.key(), std::move(attachment));
            }
        }
        // The skin is stored only after its slots and attachments have passed.
        out_.skins_[name] = std::move(skin);
        return true;
    }

    bool Attachment(const json& node, const std::string& at, AttachmentData& a) {
        if (!node.is_object()) return Fail(at, "expected an attachment object");
        // Without an "image" key, the attachment's own name is the image path: "ear" in folder
        // "Skeletons/Cat" becomes "Skeletons/Cat/ear".
        std::string image = a.name;
        if (auto i = node.find("image"); i != node.end()) {
            if (!i->is_string() || i->get<std::string>().empty())
                return Fail(at + "/image", "expected an image path");
            image = i->get<std::string>();
        }
        if (image.front() == '/' || image.find("..") != std::string::npos)
            return Fail(at + "/image", "the image must lie under the skeleton's folder");
        a.image = SpriteRef(folder_.empty() ? image : folder_ + "/" + image);
        // The chain stops at the first bad field, so the error names that one. Fields that are
        // left out keep the defaults of AttachmentData.
        if (!Pair(node, "size", at, a.size) || !Pair(node, "pivot", at, a.pivot) ||
            !Pair(node, "offset", at, a.offset) || !Number(node, "rotation", at, a.rotation) ||
            !ColorField(node, at, a.color))
            return false;
        // Zero is allowed, since DrawSize then falls back to the sprite's own size.
        if (a.size.x < 0 || a.size.y < 0) return Fail(at + "/size", "a size cannot be negative");
        return true;
    }

    // Keys must be objects with a time, in order of time.
    bool KeyTime(const json& key, const std::string& at, float previous, float& time) {
        if (!key.is_object()) return Fail(at, "expected a key object");
        auto t = key.find("time");
        // A key with no time sits at 0. That suits a first key, but after a key at 0.5 it fails
        // the order check below.
        if (t == key.end()) {
            time = 0;
        } else if (!t->is_number()) {
            return Fail(at + "/time", "expected a number");
        } else {
            time = t->get<float>();
        }
        if (time < 0) return Fail(at + "/time", "a key time cannot be negative");
        // Equal times pass, so two keys may share the same moment; only a step back is refused.
        if (time < previous) return Fail(at + "/time", "keys must be in order of time");
        return true;
    }

    bool Animation(const std::string& name, const json& node, const std::string& at) {
        if (!node.is_object()) return Fail(at, "expected an animation object");
        AnimationData anim;
        anim.name = name;
        // The latest key time over the bone and slot timelines. Keys are in order, so the last key
        // of each list is enough.
        float lastKey = 0;
        if (auto bones = node.find("bones"); bones != node.end()) {
            if (!bones->is_object()) return Fail(at + "/bones", "expected an object of bones");
            for (auto b = bones->begin(); b != bones->end(); ++b) {
                std::string boneAt = at + "/bones/" + PointerToken(b.key());
                const BoneData* bone = out_.FindBone(b.key());
                if (!bone) return Fail(boneAt, "unknown bone '" + b.key() + "'");
                if (!b->is_object()) return Fail(boneAt, "expected an object of timelines");
                // Each property becomes a timeline of its own: a bone with "rotate" and "scale"
                // adds two entries with the same bone index.
                for (auto tl = b->begin(); tl != b->end(); ++tl) {
                    BoneTimeline timeline;
                    timeline.bone = bone->index;
                    std::string tlAt = boneAt + "/" + PointerToken(tl.key());
                    if (tl.key() == "rotate")
                        timeline.property = BoneProperty::Rotate;
                    else if (tl.key() == "translate")
                        timeline.property = BoneProperty::Translate;
                    else if (tl.key() == "scale")
                        timeline.property = BoneProperty::Scale;
                    else
                        return Fail(tlAt, "expected rotate, translate or scale");
                    // The property must be set before this call, because BoneKeys reads it to
                    // choose the fields and their defaults.
                    if (!BoneKeys(tl.value(), tlAt, timeline)) return false;
                    // An empty key list is accepted and kept, so code that plays a timeline must
                    // expect one with no keys. Calling back() on it here would be undefined.
                    if (!timeline.keys.empty())
                        lastKey = std::max(lastKey, timeline.keys.back().time);
                    anim.bones.push_back(std::move(timeline));
                }
            }
        }
        if (auto slots = node.find("slots"); slots != node.end()) {
            if (!slots->is_object()) return Fail(at + "/slots", "expected an object of slots");
            for (auto s = slots->begin(); s != slots->end(); ++s) {
                std::string slotAt = at + "/slots/" + PointerToken(s.key());
                const SlotData* slot = out_.FindSlot(s.key());
                if (!slot) return Fail(slotAt, "unknown slot '" + s.key() + "'");
                if (!s->is_object()) return Fail(slotAt, "expected an object of timelines");
                for (auto tl = s->begin(); tl != s->end(); ++tl) {
                    std::string tlAt = slotAt + "/" + PointerToken(tl.key());
                    // Slots have one kind of timeline; any other key is a fault, so a misspelt one
                    // is reported and not ignored.
                    if (tl.key() != "attachment") return Fail(tlAt, "expected attachment");
                    AttachmentTimeline timeline;
                    timeline.slot = slot->index;
                    if (!AttachmentKeys(tl.value(), tlAt, timeline)) return false;
                    if (!timeline.keys.empty())
                        lastKey = std::max(lastKey, timeline.keys.back().time);
                    anim.slots.push_back(std::move(timeline));
                }
            }
        }
        // With a rotation ending at 1.2 and an attachment key at 1.5, the duration is 1.5 unless
        // the file gives its own. A given duration is taken as it is, even when shorter than the
        // last key.
        anim.duration = lastKey;
        if (auto d = node.find("duration"); d != node.end()) {
            if (!d->is_number() || d->get<float>() < 0)
                return Fail(at + "/duration", "expected a duration in seconds");
            anim.duration = d->get<float>();
        }
        out_.animations_[name] = std::move(anim);
        return true;
    }

    bool BoneKeys(const json& keys, const std::string& at, BoneTimeline& timeline) {
        if (!keys.is_array()) return Fail(at, "expected a list of keys");
        float previous = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            std::string keyAt = at + "/" + std::to_string(i);
            BoneKey k;
            if (!KeyTime(key, keyAt, previous, k.time)) return false;
            previous = k.time;
            // A rotation has a single value, kept in the key's x, so code that reads a rotate
            // timeline must take the angle from there.
            if (timeline.property == BoneProperty::Rotate) {
                if (!Number(key, "angle", keyAt, k.x)) return false;
            } else {
                // A missing axis means no change: 1 for a scale, 0 for a move. A scale key with
                // only "x": 2 therefore reads as (2, 1).
                float fallback = timeline.property == BoneProperty::Scale ? 1.0f : 0.0f;
                k.x = k.y = fallback;
                if (!Number(key, "x", keyAt, k.x) || !Number(key, "y", keyAt, k.y)) return false;
            }
            if (auto c = key.find("curve"); c != key.end()) {
                // Comparing the JSON value itself needs no type check: a number or null equals
                // neither word and ends in the error. With no "curve" key, the default of BoneKey
                // stays.
                if (*c == "stepped")
                    k.curve = CurveType::Stepped;
                else if (*c == "linear")
                    k.curve = CurveType::Linear;
                else
                    return Fail(keyAt + "/curve", "expected \"linear\" or \"stepped\"");
            }
            timeline.keys.push_back(k);
        }
        return true;
    }

    bool AttachmentKeys(const json& keys, const std::string& at, AttachmentTimeline& timeline) {
        if (!keys.is_array()) return Fail(at, "expected a list of keys");
        float previous = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            std::string keyAt = at + "/" + std::to_string(i);
            AttachmentKey k;
            if (!KeyTime(key, keyAt, previous, k.time)) return false;
            previous = k.time;
            auto n = key.find("name");
            // Each key must say what it shows. Null is a valid choice and leaves the name unset,
            // while a missing "name" is a fault, so a forgotten field is not taken for hiding the
            // slot.
            if (n == key.end() || !(n->is_string() || n->is_null()))
                return Fail(keyAt + "/name", "expected an attachment name or null");
            if (n->is_string()) k.name = n->get<std::string>();
            timeline.keys.push_back(std::move(k));
        }
        return true;
    }

    SkeletonData& out_;
    std::string folder_;
};

// ---- SkeletonData ----

namespace {
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& SkeletonCache() {
    // Made on first use, and it keeps a share of each loaded skeleton until ClearCache.
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& doc, std::string source,
                                                        std::string folder) {
    auto data = std::make_shared<SkeletonData>();
    data->source_ = std::move(source);
    SkeletonParser parser(*data, std::move(folder));
    if (!parser.Run(doc)) {
        // Nothing half-read is kept: a broken skeleton is an empty one.
        std::string error = std::move(data->error_);
        // Source and error are moved out first because the assignment below resets the whole
        // object. Without them the caller could not tell which file failed or why.
        std::string src = std::move(data->source_);
        *data = SkeletonData();
        data->source_ = std::move(src);
        data->error_ = std::move(error);
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    auto& cache = SkeletonCache();
    // Keyed by the assets root too, so tests that swap the root never see stale content.
    std::string key = Resources::Root().string() + "|" + std::string(path);
    // A hit returns the same shared object, so components using one path share its data. It also
    // skips the logging below, so a broken file is reported once until the cache is cleared.
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::string source = std::string(path) + ".json";
    std::string folder;
    // For "Skeletons/Sample/sample" the folder is "Skeletons/Sample". A path with no slash leaves
    // it empty, and image paths are then used as written.
    if (size_t slash = path.rfind('/'); slash != std::string_view::npos)
        folder = std::string(path.substr(0, slash));
    // Builds the result for failures that come before parsing, with the text in the same "source:
    // pointer: reason" form that the parser uses.
    auto empty = [&](std::string why) {
        auto d = std::make_shared<SkeletonData>();
        d->source_ = source;
        d->error_ = source + ": /: " + why;
        return d;
    };
    std::shared_ptr<const SkeletonData> data;
    auto file = Resources::Locate(path, {".json"});
    if (!file) {
        data = empty("no such skeleton file under " + Resources::Root().string());
    } else {
        std::string why;
        // A file that was found but cannot be read is parsed as empty text, so it takes the same
        // way out as bad JSON.
        auto doc = ParseJsonObject(ReadFile(*file).value_or(""), why);
        data = doc ? Parse(*doc, source, folder) : empty(why);
    }
    // The one place where a missing file, bad JSON and a faulty skeleton are logged. Parse itself
    // stays silent, so code calling it directly must look at error().
    if (!data->error().empty()) Debug::LogError(data->error());
    cache.emplace(std::move(key), data);  // a failed load is remembered as empty
    return data;
}

// Skeletons already handed out live on through their shared pointers; only the next Load reads the
// file again.
void SkeletonData::ClearCache() {
    SkeletonCache().clear();
}

// A plain search from the front. While bones are still being read, adding one may move the list,
// so the parser takes the index from the result before it adds the next.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
    for (auto& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    for (auto& s : slots_)
        if (s.name == name) return &s;
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    auto it = skins_.find(name);
    return it == skins_.end() ? nullptr : it->second.get();
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    // The result points at the value inside the map, so it belongs to this data and must not be
    // kept beyond it.
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

std::vector<std::string> SkeletonData::SkinNames() const {
    std::vector<std::string> out;
    for (auto& [name, skin] : skins_) out.push_back(name);
    return out;
}

std::vector<std::string> SkeletonData::AnimationNames() const {
    std::vector<std::string> out;
    for (auto& [name, anim] : animations_) out.push_back(name);
    return out;
}

std::shared_ptr<Skin> SkeletonData::CombineSkins(std::string name,
                                                 const std::vector<std::string>& skinNames) const {
    // The new skin is not added to this data, so it cannot be found by name later: the caller
    // keeps the pointer and hands it to the skeleton.
    auto skin = std::make_shared<Skin>(std::move(name));
    // Order matters, as later parts win. If "Cat" and "Hat" both fill the same slot and name, the
    // list "Cat", "Hat" shows the hat's image. Unknown names are logged and skipped, so the result
    // may be partly filled or empty but is not null.
    for (const std::string& part : skinNames) {
        if (part.empty()) continue;
        const Skin* found = FindSkin(part);
        if (!found) {
            Debug::LogWarning(source_ + ": no skin named '" + part + "'");
            continue;
        }
        skin->AddSkin(found);
    }
    return skin;
}

}  // namespace engine
