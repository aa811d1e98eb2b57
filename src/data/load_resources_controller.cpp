/*
 * Builds resource names from a folder and a file name and requests them through the cached Load
 * template. The joined name is also the cache key, so repeated requests share one object.
 */
#include "data/load_resources_controller.h"

#include "data/level_design.h"
#include "data/resources_folder_path.h"
#include "data/sound_data.h"
#include "platform/resources.h"

// A member of a full specialization is an ordinary function, so defining it in this source file
// keeps it to one definition.
std::shared_ptr<const engine::Prefab> ResourceLoader<engine::Prefab>::Load(
    const std::string& name) {
    return engine::Resources::LoadPrefab(name);
}

std::shared_ptr<const SoundData> LoadResourcesController::LoadSoundData() {
    return Load<SoundData>(ResourcesFolderPath::FOLDER_CONFIGURATION, "SoundData");
}

std::shared_ptr<const LevelDesignData> LoadResourcesController::LoadLevelDesignDataBySegment(
    int id) {
    return Load<LevelDesignData>(ResourcesFolderPath::FOLDER_CONFIGURATION,
                                 "LevelDesign" + std::to_string(id));
}

std::shared_ptr<const engine::Prefab> LoadResourcesController::LoadLevel(int level) {
    return Load<engine::Prefab>(ResourcesFolderPath::FOLDER_LEVELS,
                                "Level" + std::to_string(level));
}
