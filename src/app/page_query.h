// What a page address may ask of the browser program: "?autoplay=story:3" has the bot play to
// that goal (the goals of the command line's --until; several joined by ","). Anything else in
// the query is left alone.
#pragma once

#include <string>
#include <string_view>

#include "app/options.h"

namespace app {

// Applies the query (with or without its leading '?'); false with `error` set when a value it
// knows is bad, the options then unchanged for that value.
bool ApplyPageQuery(std::string_view query, Options& options, std::string& error);

}  // namespace app
