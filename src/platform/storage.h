// Where the player's data lives: the --data-dir folder, else the platform's per-user data folder.
#pragma once

#include <filesystem>

namespace engine::Storage {

void SetDataDirectory(const std::filesystem::path& dir);
// The data folder, created on first use. Never inside the assets.
const std::filesystem::path& DataDirectory();

}  // namespace engine::Storage
