/*
 * Holds the component types in one map sorted by name, which Register fills and Find and Names
 * read.
 */
#include "platform/component_registry.h"

#include <map>

#include "platform/log.h"

namespace engine::ComponentRegistry {

namespace {
// A static inside a function is built on first use, so registrations made during static
// initialisation do not depend on the order of source files.
std::map<std::string, ComponentType, std::less<>>& Types() {
    static std::map<std::string, ComponentType, std::less<>> types;  // filled before main()
    return types;
}
}  // namespace

void Register(ComponentType type) {
    auto& types = Types();
    if (types.count(type.name)) Debug::LogError("component registered twice: " + type.name);
    // The name is copied because `type` is moved from next. On a duplicate name the later type
    // replaces the earlier one.
    std::string name = type.name;
    types[name] = std::move(type);
}

const ComponentType* Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [n, t] : Types()) out.push_back(n);
    return out;
}

}  // namespace engine::ComponentRegistry
