/*
 * Advances animation clocks and turns the resulting times into a pose. Animations enter a track by
 * direct set or by queueing, and the queue supplies the next entry once the current one reaches a
 * switch time. Update moves the clocks, fires completion callbacks and hands over between entries;
 * Apply changes no playback state and only writes the pose for the times Update left, so it
 * belongs after Update. The caller and the track share each entry, which is marked inactive when
 * it leaves its track.
 */
#include "platform/skeleton_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"

namespace engine {

// For a duration of 1, a track time of 2.25 gives 0.25 when looping and 1 when not. A loop at
// exactly its duration gives 0, not the duration.
float TrackEntry::animationTime() const {
    double d = animation_->duration;
    if (d <= 0) return 0;
    if (loop) return float(std::fmod(trackTime_, d));
    return float(std::min(trackTime_, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, std::string_view name, bool loop) {
    if (track < 0) {
        Debug::LogWarning(data_->source() + ": no track " + std::to_string(track));
        return nullptr;
    }
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim) {
        Debug::LogWarning(data_->source() + ": no animation named '" + std::string(name) + "'");
        return nullptr;
    }
    // The entry keeps the data alive: an animation reference never outlives its skeleton.
    struct Holder {
        std::shared_ptr<const SkeletonData> data;
        TrackEntry entry;
    };
    // The returned pointer addresses the entry but shares ownership of the whole holder, so a
    // caller that keeps an entry also keeps the skeleton data its animation points into.
    auto holder = std::make_shared<Holder>(Holder{data_, TrackEntry(*anim, track, loop)});
    return std::shared_ptr<TrackEntry>(holder, &holder->entry);
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    // Growing the vector can move the tracks, so a Track reference must not be kept across a call
    // that may add one. Callers rule out negative indexes first, through Make.
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    return tracks_[size_t(track)];
}

void AnimationState::Retire(const std::shared_ptr<TrackEntry>& entry) {
    if (entry) entry->active_ = false;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
    // Made before the track is touched, so a failed lookup neither stops what is playing nor grows
    // the track list.
    auto entry = Make(track, name, loop);
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    Retire(t.current);
    for (auto& q : t.queue) Retire(q);
    t.queue.clear();
    t.current = entry;
    entry->active_ = true;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name,
                                                         bool loop, float delay) {
    auto entry = Make(track, name, loop);
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    // A queued entry counts as active while it waits, not just once it plays.
    entry->active_ = true;
    if (!t.current) {
        t.current = entry;
        entry->delay = 0;
        return entry;
    }
    if (delay > 0) {
        entry->delay = delay;
    } else {
        // Start where the last entry next completes, on that entry's own clock.
        const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
        double lastTime = t.queue.empty() ? last.trackTime_ : 0.0;
        double d = last.duration();
        // Worked out once, when queueing. A loop of duration 1 now at 2.5 gives (2 + 1) * 1 = 3. A
        // non-looping one already at 1.4 gives 1.4, so the switch comes with the next update.
        // Behind a queued entry the clock counts from 0, giving one full duration.
        entry->delay =
            float(last.loop && d > 0 ? (std::floor(lastTime / d) + 1) * d : std::max(d, lastTime));
    }
    t.queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return;
    Track& t = tracks_[size_t(track)];
    Retire(t.current);
    for (auto& q : t.queue) Retire(q);
    // The emptied track keeps its place, so the indexes of the others do not shift.
    t = Track();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < int(tracks_.size()); ++i) ClearTrack(i);
    tracks_.clear();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].current;
}

std::string AnimationState::CurrentAnimationName(int track) const {
    auto entry = GetCurrent(track);
    return entry ? entry->animationName() : std::string();
}

void AnimationState::Update(float delta) {
    double scaled = double(delta) * double(timeScale);
    // Time never runs backwards; a negative delta or speed acts as a pause.
    if (scaled < 0) scaled = 0;
    // Callbacks may add tracks; walk by index and look the track up again each time.
    for (size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(int(i), scaled);
}

void AnimationState::UpdateTrack(int index, double delta) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double remaining = delta;
    // Bounded: a chain of zero-length queued animations cannot spin forever.
    for (int guard = 0; guard < 64; ++guard) {
        // A copy, not a reference: it keeps the entry alive while its own callback replaces it on
        // the track.
        std::shared_ptr<TrackEntry> entry = tracks_[size_t(index)].current;
        if (!entry) return;
        double rate = std::max(0.0f, entry->timeScale);
        double before = entry->trackTime_;
        double after = before + remaining * rate;
        auto switchTime = [&]() {
            const Track& t = tracks_[size_t(index)];
            // Evaluated again after the callbacks, since they can change the queue. The lower
            // bound of `before` keeps a delay that has already passed from rewinding the entry's
            // clock.
            return t.queue.empty() ? kNever : std::max(double(t.queue.front()->delay), before);
        };
        double end = std::min(after, switchTime());
        entry->trackTime_ = end;

        double d = entry->duration();
        int completions = 0;
        // Counts the loop ends crossed in this step: from 0.8 to 3.1 with duration 1 gives 3 - 0 =
        // 3. Otherwise completion happens once, and a zero-length animation completes on its first
        // update, even when looping.
        if (entry->loop && d > 0)
            completions = int(std::floor(end / d) - std::floor(before / d));
        else if (entry->completeCount_ == 0 && end >= d)
            completions = 1;
        for (int n = 0; n < completions; ++n) {
            ++entry->completeCount_;
            if (entry->onComplete) entry->onComplete(*entry);
            // Replaced or cleared from the callback: the new entry starts with the next update.
            if (tracks_[size_t(index)].current != entry) return;
        }

        // A callback may have queued the next entry; it starts now if its time has come.
        if (switchTime() > end) return;
        Track& t = tracks_[size_t(index)];
        std::shared_ptr<TrackEntry> next = t.queue.front();
        t.queue.pop_front();
        Retire(entry);
        t.current = next;
        // Converts the unused part of the entry's clock back to state time. At rate 2, 0.5 seconds
        // from 0.8 would reach 1.8; a switch at 1 leaves 0.8 / 2 = 0.4 seconds for the next entry,
        // which applies its own rate.
        remaining = rate > 0 ? (after - end) / rate : 0.0;
    }
}

namespace {
// The value of a bone timeline at time t: held before the first key and after the last one.
void Sample(const std::vector<BoneKey>& keys, float t, float& x, float& y) {
    if (t <= keys.front().time) {
        x = keys.front().x;
        y = keys.front().y;
        return;
    }
    if (t >= keys.back().time) {
        x = keys.back().x;
        y = keys.back().y;
        return;
    }
    // Finds the first key strictly after t. The early returns guarantee that it exists and has a
    // key before it. With angles 0 at time 0 and 8 at time 0.5, t = 0.25 gives f = 0.5 and angle
    // 4.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const BoneKey& k) { return time < k.time; });
    const BoneKey& a = *(next - 1);
    const BoneKey& b = *next;
    if (a.curve == CurveType::Stepped || b.time <= a.time) {
        x = a.x;
        y = a.y;
        return;
    }
    float f = (t - a.time) / (b.time - a.time);
    x = mathf::Lerp(a.x, b.x, f);
    y = mathf::Lerp(a.y, b.y, f);
}
}  // namespace

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetBonesToSetupPose();
    for (Slot& s : skeleton.slots()) s.shown_ = s.base_;
    // Entries were made from this state's data; a skeleton of other data is left in setup pose.
    if (&skeleton.data() != data_.get()) return;
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (const Track& track : tracks_) {
        if (!track.current) continue;
        const AnimationData& anim = track.current->animation();
        float t = track.current->animationTime();
        for (const BoneTimeline& tl : anim.bones) {
            if (tl.keys.empty()) continue;
            Bone& bone = bones[size_t(tl.bone)];
            const BoneData& setup = bone.data();
            float x = 0, y = 0;
            Sample(tl.keys, t, x, y);
            // Values build on the setup pose, not the current one, so a higher track replaces a
            // lower track's result for the same property instead of adding to it. Properties it
            // has no keys for keep the lower track's values.
            switch (tl.property) {
                case BoneProperty::Rotate:
                    bone.rotation = setup.rotation + x;
                    break;
                case BoneProperty::Translate:
                    bone.x = setup.x + x;
                    bone.y = setup.y + y;
                    break;
                case BoneProperty::Scale:
                    bone.scaleX = setup.scaleX * x;
                    bone.scaleY = setup.scaleY * y;
                    break;
            }
        }
        for (const AttachmentTimeline& tl : anim.slots) {
            // Before its first key a slot keeps what lower tracks or the resting attachment gave
            // it, whereas a bone timeline already holds its first key's value.
            if (tl.keys.empty() || t < tl.keys.front().time) continue;
            auto next =
                std::upper_bound(tl.keys.begin(), tl.keys.end(), t,
                                 [](float time, const AttachmentKey& k) { return time < k.time; });
            slots[size_t(tl.slot)].shown_ = (next - 1)->name;
        }
    }
}

}  // namespace engine
