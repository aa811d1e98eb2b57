/*
 * Picks a quoted attribute out of a tag's text and parses it as a pixel length or a view box. Both
 * parsers demand that the whole text is used up, so trailing junk means failure.
 */
#include "platform/svg_root.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::svg {

namespace {
bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !Space(tag[at - 1])) continue;  // the end of another name ("data-width")
        size_t p = at + name.size();
        while (p < tag.size() && Space(tag[p])) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && Space(tag[p])) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        // The closing quote must match the opening one, so the other kind may appear inside the
        // value. The result is a view into the tag's text and lives no longer than it.
        size_t close = tag.find(tag[p], p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, close - p - 1);
    }
    return std::nullopt;
}

bool Length(std::string_view text, float& out) {
    std::string t(text);  // strtof reads up to a terminator
    const char* p = t.c_str();
    char* end = nullptr;
    out = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    while (Space(*p)) ++p;
    if (std::strncmp(p, "px", 2) == 0) p += 2;
    while (Space(*p)) ++p;
    // Leftover text such as "%" or "em" fails here, as does an overflow to infinity. The output
    // may have been written even when the result is false.
    return *p == '\0' && std::isfinite(out) && out > 0;
}

bool ViewBox(std::string_view text, float (&out)[4]) {
    std::string t(text);
    const char* p = t.c_str();
    for (float& v : out) {
        while (*p == ',' || Space(*p)) ++p;
        char* end = nullptr;
        v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v)) return false;
        p = end;
    }
    while (Space(*p)) ++p;
    // Only whitespace may follow the fourth number: "0,0,64,32" passes, but a trailing comma
    // fails.
    return *p == '\0' && out[2] > 0 && out[3] > 0;
}

}  // namespace engine::svg
