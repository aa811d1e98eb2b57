// The frame's template fields, shared by every trick-puzzle controller's field table. Include
// only in .cpp files that register components.
#pragma once

#include "platform/prefab_fields.h"
#include "puzzles/level_base_controller.h"

template <class T>
void DescribeLevelBase(engine::FieldTable<T>& f) {
    using Base = LevelBaseController;
    f.Field("titleQuestion", static_cast<engine::Ref<engine::Text> T::*>(&Base::titleQuestion));
    f.Field("titleQuestionDrag",
            static_cast<engine::Ref<engine::Text> T::*>(&Base::titleQuestionDrag));
    f.Field("deltaDistance", static_cast<float T::*>(&Base::deltaDistance));
}
