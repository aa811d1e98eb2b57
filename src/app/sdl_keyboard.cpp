/*
 * Passes typed text on as text, and Backspace, Return and Escape as keys, with keypad Enter
 * counting as Return.
 */
#include "app/sdl_keyboard.h"

#include <SDL.h>

#include "platform/ui.h"

namespace app {

bool InjectSdlKeyboard(const SDL_Event& e) {
    namespace UiKeyboard = engine::UiKeyboard;
    if (e.type == SDL_TEXTINPUT) {
        UiKeyboard::InjectText(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN) return false;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            UiKeyboard::InjectKey(UiKeyboard::Key::Backspace);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            UiKeyboard::InjectKey(UiKeyboard::Key::Return);
            break;
        case SDLK_ESCAPE:
            UiKeyboard::InjectKey(UiKeyboard::Key::Escape);
            break;
        default:
            break;
    }
    // A key press without a mapping is dropped yet still reported as handled; false is left for
    // other event types.
    return true;
}

}  // namespace app
