/*
 * Turns extensionless resource paths into files under a replaceable root folder and reads them as
 * text or as parsed prefabs. Lookups go through Locate, which checks the path and then tries the
 * extensions in order. Prefab results, failures included, stay in one process-wide map keyed by
 * resource path until ClearCache or SetRoot empties it, while text is read from disk on each call.
 */
#include "platform/resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data_root.h"
#include "platform/json_util.h"
#include "platform/log.h"
#include "platform/prefab.h"

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = DataRoot::Get() / "assets";
    return root;
}
// The transparent std::less<> lets LoadPrefab look up a string_view without building a string.
std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>& PrefabCache() {
    static std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> cache;
    return cache;
}

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(path)};
    // Whole components are compared, so "a/../b" is refused but "a..b" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

// An empty file gives an empty string; nullopt means it could not be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `why` is written only on failure. Valid JSON such as "[1]" still fails, because the top level
// must be an object.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string& why) {
    try {
        auto json = nlohmann::json::parse(text);
        if (json.is_object()) return json;
        why = "not a JSON object";
    } catch (const nlohmann::json::parse_error& e) {
        why = "bad JSON at byte " + std::to_string(e.byte);
    }
    return std::nullopt;
}

namespace Resources {

void SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
    // Keys don't include the root, so old entries would answer for the new folder.
    ClearCache();
}

const std::filesystem::path& Root() { return RootPath(); }

std::optional<std::filesystem::path> Locate(std::string_view path,
                                            std::initializer_list<std::string_view> extensions) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    for (std::string_view ext : extensions) {
        // Appended rather than replaced, so "a.b" becomes "a.b.json".
        std::filesystem::path file = RootPath() / (std::string(path) + std::string(ext));
        std::error_code ec;
        // With `ec` a filesystem error doesn't throw; it counts as no match and the next extension
        // is tried.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
    auto file = Locate(path, {".txt", ".csv", ".json", ".xml"});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

bool PrefabExists(std::string_view path) { return Locate(path, {".json"}).has_value(); }

std::shared_ptr<const Prefab> LoadPrefab(std::string_view path) {
    auto& cache = PrefabCache();
    // A hit may be a remembered nullptr, returned without another disk look or log line.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const Prefab> result;
    auto file = Locate(path, {".json"});
    if (!file) {
        Debug::LogError("Resources: no prefab '" + std::string(path) + "'");
    } else if (auto text = ReadFile(*file)) {
        std::string why;
        auto json = ParseJsonObject(*text, why);
        if (!json)
            Debug::LogError(file->string() + ": /: " + why);
        else
            result = std::make_shared<Prefab>(std::string(path),
                                              std::make_shared<const nlohmann::json>(std::move(*json)));
    }
    cache.emplace(std::string(path), result);  // a failed load is remembered as none
    return result;
}

// Prefabs still held by callers live on through their shared_ptr.
void ClearCache() { PrefabCache().clear(); }

}  // namespace Resources
}  // namespace engine
