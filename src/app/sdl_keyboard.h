// The keyboard as SDL reports it, for the hosts that have one: typed text and the few keys the
// game's text fields use. Shared by the desktop and the browser hosts.
#pragma once

union SDL_Event;

namespace app {

// Hands a text or key event to the game's keyboard; false for any other event.
bool InjectSdlKeyboard(const SDL_Event& e);

}  // namespace app
