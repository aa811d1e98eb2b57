// Small text helpers for HTTP headers, shared by the transports (curl on the desktop, the
// browser's fetch in the browser build).
#pragma once

#include <string_view>

namespace engine::http_text {

// Header names compare without regard to case.
bool SameName(std::string_view a, std::string_view b);
// Without the spaces, tabs and line ends around it.
std::string_view Trim(std::string_view s);

}  // namespace engine::http_text
