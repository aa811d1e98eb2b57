// Readable class names for component types: "LevelManager", not a mangled or namespaced name.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type as written in code (namespaces and templates stripped).
std::string ClassNameOf(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = ClassNameOf(typeid(T));
    return name;
}

}  // namespace engine
