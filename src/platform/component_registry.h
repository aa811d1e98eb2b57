// Component classes by name, each with the table of fields that prefabs and scene files may set.
//
// In a component's .cpp (include "platform/prefab_fields.h" there):
//   WH_REGISTER_COMPONENT(LevelManager, f) {
//       f.Field("speed", &LevelManager::speed);
//       f.Field("levelParent", &LevelManager::levelParent);  // Ref<Transform>, resolved by path
//   }
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class BindContext;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // Sets the fields named in `fields` on `target`; false (with ctx.error set) on a bad field.
    std::function<bool(Component& target, const nlohmann::json& fields, BindContext& ctx)> bind;
};

namespace ComponentRegistry {
void Register(ComponentType type);
const ComponentType* Find(std::string_view name);
std::vector<std::string> Names();
}  // namespace ComponentRegistry

}  // namespace engine
