// The quiet giant at the back is the one who can lift the box: a tap on him sets him running,
// brings him to the front and lets him grow; the others are wrong taps.
#pragma once

#include "platform/routine.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/ui_puppet.h"

class Level11Controller_ : public LevelBaseController {
public:
    static constexpr float GROWN_SCALE = 1.5f;
    static constexpr float GROW_SECONDS = 1;

    engine::Ref<UIPuppet> hulk;
    float timeSetLastSibling = 0.5f;  // real seconds

    void ClickHulk();
    void ClickFail(engine::Transform* target);
    bool Call(const std::string& action, engine::Transform* target) override;

private:
    engine::Routine ToTheFront();
};
