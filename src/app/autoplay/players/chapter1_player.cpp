// Chapter 1's own taps: the continue button once the intro pictures are in, and the hand that
// points at the stained floor.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "story/level1_controller.h"

namespace app::autoplay {
namespace {

class Chapter1Player : public Player {
public:
    Outcome Play(Context& c) override {
        Level1Controller* level = FindActive<Level1Controller>(c.host);
        if (!level) return Outcome::None;
        if (level->stepIndex == 1) {
            // The button answers only after the last picture has faded in.
            if (!level->isPlayable) return Outcome::Waiting;
            return TapCollider(c.host, level->continueButton.Get()) ? Outcome::Acted
                                                                    : Outcome::Waiting;
        }
        if (level->isPlayable && Shown(level->hand.Get()))
            return TapCollider(c.host, level->hand.Get()) ? Outcome::Acted : Outcome::Waiting;
        return Outcome::None;
    }
};
WH_AUTOPLAY_PLAYER(Chapter1Player, order::Chapters);

}  // namespace
}  // namespace app::autoplay
