/*
 * Searches an object tree depth first by name, and folds a version string into a segment number.
 */
#include "core/utils.h"

#include <charconv>

#include "platform/application.h"

namespace Utils {

engine::GameObject* GetGameObjectByName(engine::GameObject* objInput, std::string_view strFindName) {
    if (!objInput) return nullptr;
    if (objInput->name == strFindName) return objInput;
    for (auto& child : objInput->children())
        if (auto* found = GetGameObjectByName(child.get(), strFindName)) return found;
    return nullptr;
}

int SegmentIdForVersion(int number, std::string_view version) {
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars stops at the first non-digit without an error, so the end is compared too: "1.7b"
    // reads 17, stops before "b" and counts as 0.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) v = 0;
    return number + v * 10;
}

int GetSegmentId(int number) { return SegmentIdForVersion(number, engine::Application::version()); }

}  // namespace Utils
