// Shipped content by path: "Prefabs/Levels/Level12", "Configuration/LevelDesign0",
// "Localization/en/localize" map onto files under the assets folder, with the extension the
// kind of resource implies. Failed loads are logged once and give an empty result.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Prefab;

namespace Resources {
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
// The file for a resource path with the first extension that exists; nullopt for a missing
// file or a path that tries to leave the assets folder.
std::optional<std::filesystem::path> Locate(std::string_view path,
                                            std::initializer_list<std::string_view> extensions);
// A text asset (.txt, .csv, .json, .xml, in that order of preference).
std::optional<std::string> LoadText(std::string_view path);
// A prefab (.json), parsed once and cached; nullptr when missing or malformed.
std::shared_ptr<const Prefab> LoadPrefab(std::string_view path);
bool PrefabExists(std::string_view path);
// Forgets cached prefabs (tests that rewrite content).
void ClearCache();
}  // namespace Resources

std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
