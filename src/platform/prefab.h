// Prefabs: JSON object trees that are instantiated into scenes. An object node reads
//   {"name": "Cat", "tag": "Player", "active": true, "position": [x, y, z], "rotation": [x, y, z] or z,
//    "scale": [x, y, z] or s, "components": [{"type": "CatController", "speed": 2, ...}],
//    "children": [ ... ], "prefab": "Prefabs/Other" (optional: nest another prefab here)}
// Component fields are set by name through the class's binding table; a reference to another
// object of the same prefab is {"ref": "Body/Head"} (a path of names from the prefab's root,
// "" for the root itself).
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Scene;

class Prefab {
public:
    Prefab(std::string path, std::shared_ptr<const nlohmann::json> root)
        : path_(std::move(path)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const nlohmann::json& root() const { return *root_; }
    std::shared_ptr<const nlohmann::json> shared() const { return root_; }

private:
    std::string path_;
    std::shared_ptr<const nlohmann::json> root_;
};

// A prefab named in a field, loaded when used.
struct PrefabRef {
    std::string path;
    std::shared_ptr<const Prefab> Load() const;
    explicit operator bool() const { return !path.empty(); }
};

// Builds the prefab under `parent` (or at the root of the active scene) and wakes it up.
// On a content error logs one message naming the file and the field, and returns nullptr.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
// Copies an object that was built from content: the copy is built anew from the same node.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

// Fills `scene` from the scene file for `name` (assets/Scenes/<name>.json:
// {"objects": [object nodes]}). False, with one logged message, on a content error.
bool LoadSceneFile(Scene& scene, const std::string& name);

// Builds objects from an in-memory node; `source` names it in messages (tests and tools).
GameObject* InstantiateNode(const nlohmann::json& node, const std::string& source,
                            Transform* parent = nullptr);

}  // namespace engine
