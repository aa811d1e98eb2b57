// The scene's loader of content resources (data tables, level templates). Every resource is
// loaded once by its full name and kept; a name that fails to load is remembered as none and
// not tried again while the scene lives.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/singleton.h"
#include "platform/prefab.h"

class LevelDesignData;
class SoundData;

// How a resource type is loaded from its full name. Types provide
//   static std::shared_ptr<const T> LoadResource(const std::string& name);
// level templates are engine prefabs.
template <class T>
struct ResourceLoader {
    static std::shared_ptr<const T> Load(const std::string& name) { return T::LoadResource(name); }
};
template <>
struct ResourceLoader<engine::Prefab> {
    static std::shared_ptr<const engine::Prefab> Load(const std::string& name);
};

class LoadResourcesController : public SingletonMono<LoadResourcesController> {
public:
    // The resource path + fileName as a T: loaded on the first request for that name, then
    // from the cache. None when it failed to load or was first loaded as another type.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path, std::string_view fileName) {
        std::string key = std::string(path) + std::string(fileName);
        auto it = resourceCache.find(key);
        if (it == resourceCache.end()) {
            // Loading may load more (a table loads its level templates): insert afterwards.
            std::shared_ptr<const T> loaded = ResourceLoader<T>::Load(key);
            it = resourceCache.insert_or_assign(key, Entry{std::type_index(typeid(T)), loaded})
                     .first;
        }
        if (it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<const T>(it->second.resource);
    }

    // "Configuration/SoundData".
    std::shared_ptr<const SoundData> LoadSoundData();
    // "Configuration/LevelDesign{id}".
    std::shared_ptr<const LevelDesignData> LoadLevelDesignDataBySegment(int id);
    // "Prefabs/Levels/Level{level}".
    std::shared_ptr<const engine::Prefab> LoadLevel(int level);

    struct Entry {
        std::type_index type;
        std::shared_ptr<const void> resource;  // null: failed to load
    };
    std::map<std::string, Entry, std::less<>> resourceCache;
};
