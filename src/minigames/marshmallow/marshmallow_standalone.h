// Starts a marshmallow board that stands alone in a scene (fixtures, tools), where no level
// manager or story step is there to start it. The win is logged and counted.
#pragma once

#include "platform/game_object.h"
#include "platform/object.h"

class MarshmallowGameplay;

class MarshmallowStandalone : public engine::Component {
public:
    engine::Ref<MarshmallowGameplay> board;  // when not set, the first board under this object
    int wins = 0;

    void Start() override;
};
