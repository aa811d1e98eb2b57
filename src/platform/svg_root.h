// The size attributes of an SVG document's root element, read as the sprite loader (a picture's
// natural size) and the band maker (a view narrowed per band) both need them.
#pragma once

#include <optional>
#include <string_view>

namespace engine::svg {

// The value of attribute `name` in the text of a tag, without its quotes; nullopt when absent.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name);
// A length in pixels ("48", "48px", " 48 px "): true, with `out`, for a finite number above 0;
// false for relative lengths ("100%") and anything else.
bool Length(std::string_view text, float& out);
// A view box: four numbers apart by spaces or commas, its width and height above 0.
bool ViewBox(std::string_view text, float (&out)[4]);

}  // namespace engine::svg
