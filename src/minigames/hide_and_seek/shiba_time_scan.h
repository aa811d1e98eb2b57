// A scan trigger on the hide-and-seek course: how long the seeker takes to come out.
#pragma once

#include "platform/game_object.h"

class ShibaTimeScan : public engine::Component {
public:
    float delayToScan = 1;  // seconds the seeker walks to the scan position
};
