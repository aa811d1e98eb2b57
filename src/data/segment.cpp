/*
 * Fetches the segment's level design table on demand and lists the level templates of its hint
 * levels, so both getters share the one table kept in _levelDesignData.
 */
#include "data/segment.h"

#include "data/level_design.h"
#include "data/load_resources_controller.h"

std::shared_ptr<const LevelDesignData> BaseSegment::GetLevelDesignConfig() {
    // A load that gave nothing leaves the pointer empty, so the next call tries again.
    if (!_levelDesignData)
        _levelDesignData =
            LoadResourcesController::Instance()->LoadLevelDesignDataBySegment(MySegment());
    return _levelDesignData;
}

std::vector<std::shared_ptr<const engine::Prefab>> BaseSegment::GetLevelPrefabConfig() {
    std::vector<std::shared_ptr<const engine::Prefab>> prefabs;
    if (auto table = GetLevelDesignConfig())
        for (const LevelDesign& row : table->hintLevels) prefabs.push_back(row.prefabLevel);
    return prefabs;
}
