// Playback of skeleton animations on numbered tracks. Each track plays one animation (looped or
// not) and may hold a queue of animations to play after it; higher tracks are applied over lower
// ones. Completion is noticed at each loop end and at the end of a non-looping animation.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton.h"

namespace engine {

class TrackEntry {
public:
    TrackEntry(const AnimationData& animation, int track, bool loop)
        : loop(loop), animation_(&animation), track_(track) {}

    const AnimationData& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }
    float duration() const { return animation_->duration; }

    bool loop;
    // Playback speed of this entry, on top of the state's and the component's.
    float timeScale = 1;
    // Queued entries: seconds into the previous entry at which this one starts; 0 or less
    // starts it when the previous one next completes (end of a loop or of the animation).
    float delay = 0;

    // Seconds played, speed included.
    double trackTime() const { return trackTime_; }
    // Where in the animation the entry is: wrapped when looping, held at the end otherwise.
    float animationTime() const;
    // Loop ends (or the one end of a non-looping animation) passed so far.
    int completeCount() const { return completeCount_; }
    bool IsComplete() const { return completeCount_ > 0; }
    // Whether this entry is still on its track (not replaced, cleared or finished as queued).
    bool active() const { return active_; }

    // Called at each completion, after the state has advanced. May set or add animations.
    std::function<void(TrackEntry&)> onComplete;

private:
    friend class AnimationState;
    const AnimationData* animation_;
    int track_;
    double trackTime_ = 0;
    int completeCount_ = 0;
    bool active_ = false;
};

class AnimationState {
public:
    // Never null inside: a missing skeleton is an empty one.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    // Speed of every track.
    float timeScale = 1;

    // Replaces what a track plays (and its queue). An unknown name is logged, the track keeps
    // what it had and the result is nullptr.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues an animation after the track's last one (starts at once on an empty track).
    // nullptr, logged, for an unknown name.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop,
                                             float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on a track, or nullptr.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // The name playing on a track, or "".
    std::string CurrentAnimationName(int track = 0) const;
    int trackCount() const { return int(tracks_.size()); }

    // Advances every track by `delta` seconds (times the speeds) and sends completion notices.
    void Update(float delta);
    // Poses the skeleton: bones from their setup pose and slots from their resting attachment,
    // then each track's animation at its time, lowest track first.
    void Apply(Skeleton& skeleton) const;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> Make(int track, std::string_view name, bool loop);
    Track& TrackAt(int track);
    void UpdateTrack(int index, double delta);
    static void Retire(const std::shared_ptr<TrackEntry>& entry);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
};

}  // namespace engine
