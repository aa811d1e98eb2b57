// The size of the window or device screen in pixels, set by the host. Screen coordinates used by
// input and cameras have their origin at the bottom-left corner, x to the right and y up.
#pragma once

namespace engine {

namespace Screen {
inline constexpr int kDefaultWidth = 720;
inline constexpr int kDefaultHeight = 1280;

int width();
int height();
// The host calls this when the window or surface changes size (after the world exists; each new
// world starts at 720 x 1280). Sizes below one pixel are refused and logged.
void SetSize(int width, int height);
}  // namespace Screen

}  // namespace engine
