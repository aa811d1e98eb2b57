/*
 * Holds the screen size in two file-level variables, changed by SetSize and put back to the
 * defaults by a hook registered with World.
 */
#include "platform/screen.h"

#include <string>

#include "platform/log.h"
#include "platform/world.h"

namespace engine {

namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;

void ResetForNewRun() {
    gWidth = Screen::kDefaultWidth;
    gHeight = Screen::kDefaultHeight;
}
// Exists for its initialiser, which registers the hook during static initialisation.
const bool kResetsWithEachRun = (World::AddNewRunHook(&ResetForNewRun), true);
}  // namespace

namespace Screen {
int width() { return gWidth; }
int height() { return gHeight; }

void SetSize(int w, int h) {
    // Both sides are checked before either is stored, so a refused call keeps the old size whole.
    if (w < 1 || h < 1) {
        Debug::LogError("Screen size " + std::to_string(w) + "x" + std::to_string(h) +
                        " refused");
        return;
    }
    gWidth = w;
    gHeight = h;
}
}  // namespace Screen

}  // namespace engine
