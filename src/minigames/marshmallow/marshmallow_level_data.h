// One marshmallow puzzle as content: how many boxes, and what each filled box holds at the start.
// It sits on the level's template object beside the board, which reads it when it builds.
#pragma once

#include <string>
#include <vector>

#include "platform/game_object.h"

// One box's start content: the marshmallow kinds from the bottom up. A kind is the name of a
// skin of the marshmallow skeleton.
struct MarshmallowBoxData {
    std::vector<std::string> box;
};

class MarshmallowLevelData : public engine::Component {
public:
    int emptyBox = 0;  // not read by the game
    int fillBox = 0;   // not read by the game
    int totalBox = 0;  // boxes on the board
    // One entry per filled box in layout order; boxes beyond the list start empty.
    std::vector<MarshmallowBoxData> boxes;
};
