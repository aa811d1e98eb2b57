// JSON helpers shared by the content loaders.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
// Parses text that must hold one JSON object; nullopt with `why` ("bad JSON at byte 17",
// "not a JSON object") otherwise.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string& why);
}  // namespace engine
