// Two quarrelling kids: pulled far enough apart, the quarrel is over.
#pragma once

#include "puzzles/level_base_controller.h"

class Level29Controller_ : public LevelBaseController {
public:
    engine::Ref<engine::GameObject> story1, story2;
    engine::Ref<engine::Transform> girl, boy;

    void Update() override;
};
