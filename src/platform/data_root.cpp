/*
 * Finds the folder with the shipped data and remembers it. Get() searches on its first call,
 * through Locate() and the program's folder, unless Use() has already set a root. The shipped
 * settings path hangs off that root, while the player's own settings path comes from the
 * environment.
 */
#include "platform/data_root.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/log.h"

namespace engine::DataRoot {

namespace {
constexpr const char* kAppFolder = "whiskerhouse";

// Empty until a root is chosen. Get() hands out a reference into this, so a later Use() changes
// what earlier callers see.
std::optional<std::filesystem::path>& Current() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}
}  // namespace

std::filesystem::path ProgramFolder() {
    std::filesystem::path folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
#ifdef __EMSCRIPTEN__
    if (folder.empty()) folder = "/";  // the browser build packs its data at the root
#endif
    return folder;
}

bool Holds(const std::filesystem::path& folder) {
    std::error_code ec;
    // An empty folder would turn into a path relative to the working directory, so it is refused
    // first. The error code turns an unreadable folder into false instead of an exception.
    return !folder.empty() && std::filesystem::is_directory(folder / "assets" / "Scenes", ec);
}

std::filesystem::path Locate(const std::filesystem::path& programFolder,
                             const std::filesystem::path& override) {
    // A named folder is returned even when it holds no data; the search below is not a fallback
    // for it.
    if (!override.empty()) {
        if (!Holds(override))
            Debug::LogError("data root " + override.string() + " holds no assets/Scenes folder");
        return override;
    }
    // SDL's base path ends in a separator; drop it so parent_path() climbs one level.
    std::filesystem::path program = programFolder.lexically_normal();
    // "/opt/app/bin/" becomes "/opt/app/bin", whose parent is then "/opt/app".
    if (!program.empty() && !program.has_filename()) program = program.parent_path();
    const std::filesystem::path candidates[] = {
        program.parent_path() / "share" / kAppFolder,  // PREFIX/bin -> PREFIX/share/whiskerhouse
        program,                                       // an unpacked folder
        program.parent_path(),
        program.parent_path().parent_path(),  // build/default -> the source folder
    };
    for (const auto& c : candidates)
        if (Holds(c)) return c;
    Debug::LogError("no shipped data found beside the program in " + program.string() +
                    "; name its folder with --data-root DIR or WH_DATA_ROOT");
    return program;
}

const std::filesystem::path& Get() {
    auto& root = Current();
    // The variable is read only here, so changing it after the root is set has no effect.
    if (!root) root = Locate(ProgramFolder(), FromEnvironment("WH_DATA_ROOT"));
    return *root;
}

void Use(const std::filesystem::path& root) { Current() = root; }

std::filesystem::path ShippedSettingsFile() { return Get() / "config" / "settings.json"; }

std::filesystem::path UserSettingsFile() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    auto config = FromEnvironment("XDG_CONFIG_HOME");
    // The XDG rules say to ignore a relative path, so it is treated like an unset one.
    if (config.empty() || config.is_relative()) {
        auto home = FromEnvironment("HOME");
        if (home.empty()) return {};
        config = home / ".config";
    }
    return config / kAppFolder / "settings.json";
#else
    return {};
#endif
}

}  // namespace engine::DataRoot
