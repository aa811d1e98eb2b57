/*
 * Reduces a type's demangled name, or its raw name if demangling fails, to the bare class name.
 * Template arguments go first, as they may contain "::" themselves.
 */
#include "platform/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    if (auto t = name.find('<'); t != std::string::npos) name.resize(t);
    if (auto c = name.rfind("::"); c != std::string::npos) name.erase(0, c + 2);
    return name;
}

}  // namespace engine
