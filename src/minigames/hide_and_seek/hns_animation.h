// Skeleton animation calls of the hide-and-seek characters.
#pragma once

#include <functional>
#include <string>

#include "platform/skeleton_animation.h"

namespace HnSAnimation {
// Plays `name` on track 0. `done` runs when an animation played once completes; when the
// skeleton has no such animation (logged by the skeleton) it runs at once, so the game goes on.
void Play(engine::SkeletonAnimation* anim, const std::string& name, bool loop,
          std::function<void()> done = nullptr);
}  // namespace HnSAnimation
