// The décor choice: the free variant (then its confirmation), and every second choice the video
// one, as players do. A video that does not pay leaves the choice open; then the free one.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "house/rooms/choose_item_controller.h"
#include "platform/ad_network.h"

namespace app::autoplay {
namespace {

class DecorPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        ChooseItemController* choice = FindActive<ChooseItemController>(c.host);
        bool open = choice && (Shown(choice->confirmOp1Button.Get()) ||
                               Shown(choice->chooseFreeButton.Get()));
        if (!open) {
            if (videoTried_) ++choices_;  // the video paid and closed the choice
            videoTried_ = false;
            return Outcome::None;
        }
        if (Shown(choice->confirmOp1Button.Get())) {
            if (!TapCollider(c.host, choice->confirmOp1Button.Get())) return Outcome::Waiting;
            ++choices_;
            videoTried_ = false;
            return Outcome::Acted;
        }
        if (choices_ % 2 == 1 && !videoTried_ && Shown(choice->chooseAdsButton.Get()) &&
            TapCollider(c.host, choice->chooseAdsButton.Get())) {
            videoTried_ = true;
            // The video comes up over the game, or it failed and the choice stays.
            engine::Ref<engine::GameObject> free = choice->chooseFreeButton;
            c.host.StepUntil(
                [&] {
                    return engine::AdNetwork::Current().IsShowingFullscreen() || !Shown(free.Get());
                },
                3);
            return Outcome::Acted;
        }
        return TapCollider(c.host, choice->chooseFreeButton.Get()) ? Outcome::Acted
                                                                   : Outcome::Waiting;
    }

private:
    int choices_ = 0;
    bool videoTried_ = false;
};
WH_AUTOPLAY_PLAYER(DecorPlayer, order::Decor);

}  // namespace
}  // namespace app::autoplay
