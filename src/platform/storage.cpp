/*
 * Picks the folder for the player's data and makes sure it exists. An explicit directory must be
 * set before the first lookup to keep the default from being chosen; the choice then stays until
 * it is set again.
 */
#include "platform/storage.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log.h"

namespace engine::Storage {

namespace {
std::filesystem::path gDir;
}

void SetDataDirectory(const std::filesystem::path& dir) { gDir = dir; }

const std::filesystem::path& DataDirectory() {
    if (gDir.empty()) {
        // SDL knows the per-user folder on every platform we ship to.
        if (char* pref = SDL_GetPrefPath("WhiskerHouse", "whiskerhouse")) {
            // The path copies the string, so SDL's buffer can be freed at once.
            gDir = pref;
            SDL_free(pref);
        } else {
            gDir = std::filesystem::temp_directory_path() / "whiskerhouse";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(gDir, ec);
    if (ec) Debug::LogError("cannot create the data folder " + gDir.string() + ": " + ec.message());
    return gDir;
}

void Persist() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.whPersist) Module.whPersist();
    });
#endif
}

}  // namespace engine::Storage
