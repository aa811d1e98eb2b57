// Where the player's data lives: the --data-dir folder, else the platform's per-user data folder.
#pragma once

#include <filesystem>

namespace engine::Storage {

void SetDataDirectory(const std::filesystem::path& dir);
// The data folder, created on first use. Never inside the assets.
const std::filesystem::path& DataDirectory();
// Hands what was just written in the data folder to the platform's lasting storage: in the
// browser the folder lives in memory and is copied to IndexedDB (in the background, one copy
// at a time, another queued if more was written meanwhile); elsewhere writes are already on
// disk and this does nothing.
void Persist();

}  // namespace engine::Storage
