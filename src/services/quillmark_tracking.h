// The game's tracking singleton (template "Managers/BaseTracking").
#pragma once

#include "services/base_tracking.h"

class QuillmarkTracking : public BaseTracking {
public:
    static QuillmarkTracking* Instance() {
        // The cast gives nullptr when there is no instance or when it is not a QuillmarkTracking.
        return dynamic_cast<QuillmarkTracking*>(BaseTracking::Instance());
    }
    void Init() override { BaseTracking::Init(); }
};
