// Folders of the shipped content that the data tables and level templates are read from.
#pragma once

struct ResourcesFolderPath {
    static constexpr const char* FOLDER_CONFIGURATION = "Configuration/";
    static constexpr const char* FOLDER_LEVELS = "Prefabs/Levels/";
};
