// What covers the game: full-screen test ads, the rating prompt and the end-of-level window.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "platform/ad_network.h"
#include "platform/ad_network_card.h"
#include "platform/ui.h"
#include "ui/end_game_window.h"
#include "ui/hud_panel_controller.h"
#include "ui/rate_popup.h"

namespace app::autoplay {
namespace {

// Full-screen test ads: the close button once its countdown has run.
class AdPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        engine::AdNetwork& ads = engine::AdNetwork::Current();
        if (!ads.IsShowingFullscreen()) return Outcome::None;
        engine::TestAdCard* card = ads.showingCard();
        if (!card) return Outcome::Waiting;
        if (card->closeButton && Shown(card->closeButton->gameObject()) &&
            TapButton(c.host, card->closeButton))
            return Outcome::Acted;
        return Outcome::Waiting;
    }
};
WH_AUTOPLAY_PLAYER(AdPlayer, order::Ads);

// The rating prompt, in the HUD or on its own: always "later" / "no".
class RatePromptPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        if (HUDPanelController* hud = HUDPanelController::Instance();
            hud && Shown(hud->rateObject.Get())) {
            return TapButton(c.host, hud->laterBtn) ? Outcome::Acted : Outcome::Waiting;
        }
        if (RatePopup* popup = FindActive<RatePopup>(c.host))
            return TapButton(c.host, popup->nopeBtn) ? Outcome::Acted : Outcome::Waiting;
        return Outcome::None;
    }
};
WH_AUTOPLAY_PLAYER(RatePromptPlayer, order::Prompts);

// The end-of-level window: next after a win, retry after a loss.
class EndWindowPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        EndGameWindow* window = FindActive<EndGameWindow>(c.host);
        if (!window) return Outcome::None;
        if (window->isWin())
            return TapButton(c.host, window->buttonNext) ? Outcome::Acted : Outcome::Waiting;
        return TapButton(c.host, window->retryButton) ? Outcome::Acted : Outcome::Waiting;
    }
};
WH_AUTOPLAY_PLAYER(EndWindowPlayer, order::EndWindow);

}  // namespace
}  // namespace app::autoplay
