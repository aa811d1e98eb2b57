/*
 * Starts a skeleton animation and reports its end through a callback that is used up by its first
 * run.
 */
#include "minigames/hide_and_seek/hns_animation.h"

namespace HnSAnimation {

void Play(engine::SkeletonAnimation* anim, const std::string& name, bool loop,
          std::function<void()> done) {
    std::shared_ptr<engine::TrackEntry> entry;
    if (anim && anim->valid()) entry = anim->state().SetAnimation(0, name, loop);
    if (!entry) {
        if (done) done();
        return;
    }
    if (!done) return;
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    entry->onComplete = [once](engine::TrackEntry&) {
        if (!*once) return;
        // Moved out and cleared before the call, so a further completion, even one raised inside
        // f, finds nothing to run.
        auto f = std::move(*once);
        *once = nullptr;
        f();
    };
}

}  // namespace HnSAnimation
