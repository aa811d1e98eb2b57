// A big SVG raster made in bands on several threads at once: a room or a backdrop of a couple of
// million pixels takes tens of milliseconds on one core, and the frame that first shows it waits.
// Each band is the same document with its root's view narrowed to the band, rasterised at the
// same scale, so the bands put together are the raster the whole document gives.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// Runs every task, some on other threads, and returns once all of them are done.
using RunTogether = std::function<void(std::vector<std::function<void()>>& tasks)>;

// Rasters smaller than this many pixels are made whole: a band costs a parse of the document.
constexpr int kBandedPixels = 400 * 1000;

// `svg` rasterised as the SVG loader does when asked for `width` x `height` (the aspect kept,
// fitted inside), as an ARGB8888 surface, made as up to `bands` bands run by `together`. nullptr when the document's root
// is not the plain form banding reads (numeric width and height, a viewBox of the same aspect,
// no preserveAspectRatio), or a band fails: the caller then makes it whole.
SDL_Surface* RasterSvgInBands(const std::string& svg, int width, int height, int bands,
                              const RunTogether& together);

}  // namespace engine
