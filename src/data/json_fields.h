// Reading the members of a stored record from JSON by name: a missing member keeps the value
// it has, a member of the wrong kind keeps it too and is named in `problems`.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace data_json {

using Problems = std::vector<std::string>;

template <class T>
bool ReadNumber(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> v{};
        if (!ReadNumber(j, v)) return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            uint64_t v = j.get<uint64_t>();
            if (v > uint64_t(std::numeric_limits<T>::max())) return false;
            out = T(v);
            return true;
        }
        if (!j.is_number_integer()) return false;
        int64_t v = j.get<int64_t>();
        if (v < int64_t(std::numeric_limits<T>::min()) ||
            v > int64_t(std::numeric_limits<T>::max()))
            return false;
        out = T(v);
        return true;
    } else {
        if (!j.is_number()) return false;
        out = j.get<T>();
        return true;
    }
}

// Reads `obj[name]` into `out` when present; `where` names the object in problems.
template <class T>
void Read(const nlohmann::json& obj, const char* name, T& out, Problems& problems,
          const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (!ReadNumber(*it, out)) problems.push_back(where + "." + name + " is not a valid value");
}

}  // namespace data_json
