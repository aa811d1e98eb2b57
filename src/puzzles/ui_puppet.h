// A character of a trick puzzle's screen layer made of separate drawn parts, each moved by its
// own Animator. The puppet plays one named animation on every part that has it and sets the
// playback speed of them all at once (0 freezes the figure mid-step).
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/game_object.h"

class UIPuppet : public engine::Component {
public:
    std::string animationName;  // played when it starts, if set
    float timeScale = 1;

    // Starts the animation on every part that knows it; false when none does.
    bool PlayAnimation(const std::string& name);
    const std::string& currentAnimation() const { return current_; }
    void SetTimeScale(float scale);

    void Start() override;

private:
    std::vector<engine::Animator*> Parts() const;
    std::string current_;
};
