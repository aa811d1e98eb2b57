// Where the program's shipped data lives: the folder holding `assets/` and `config/`.
// An install keeps it in PREFIX/share/whiskerhouse beside PREFIX/bin; a build tree finds the
// source folder it was configured from a level or two above the program; `--data-root DIR` or
// the WH_DATA_ROOT environment variable name it outright. No path of the build machine is
// compiled in, so a moved or installed program keeps its settings and art.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine::DataRoot {

// The folder the program runs from (SDL's base path); empty when the platform cannot tell.
std::filesystem::path ProgramFolder();
// True when `folder` holds shipped data (an `assets/Scenes` folder).
bool Holds(const std::filesystem::path& folder);
// The data root for a program in `programFolder`: `override` when not empty, else the first
// folder that holds data of PROGRAM/../share/whiskerhouse, PROGRAM, PROGRAM/.., PROGRAM/../..;
// `programFolder` itself (logged) when none does.
std::filesystem::path Locate(const std::filesystem::path& programFolder,
                             const std::filesystem::path& override = {});

// The data root in use: set by Use(), else located on first call from the program's folder
// and WH_DATA_ROOT.
const std::filesystem::path& Get();
void Use(const std::filesystem::path& root);

// The shipped settings and the player's own settings file ($XDG_CONFIG_HOME/whiskerhouse/
// settings.json, else ~/.config/whiskerhouse/settings.json; empty where there is no such folder).
std::filesystem::path ShippedSettingsFile();
std::filesystem::path UserSettingsFile();

}  // namespace engine::DataRoot
