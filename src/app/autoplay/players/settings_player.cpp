// The settings window, opened by a stray tap on its gear: closed again with its close button.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "ui/settings_window.h"

namespace app::autoplay {
namespace {

class SettingsPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        SettingsWindow* window = FindActive<SettingsWindow>(c.host);
        if (!window) return Outcome::None;
        return TapButton(c.host, window->closeButton) ? Outcome::Acted : Outcome::Waiting;
    }
};
WH_AUTOPLAY_PLAYER(SettingsPlayer, order::Prompts + 10);

}  // namespace
}  // namespace app::autoplay
