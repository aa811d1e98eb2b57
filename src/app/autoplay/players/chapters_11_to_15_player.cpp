// The hands of the wallpaper, floor and garden-swing chapters: once the chapter is playable, the
// hand it shows is the next tap. Their add buttons, bubbles and boards are the generic players'.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "story/level12_controller.h"
#include "story/level13_controller.h"
#include "story/level14_swap.h"

namespace app::autoplay {
namespace {

template <class Level>
Outcome TapHand(Context& c) {
    Level* level = FindActive<Level>(c.host);
    if (!level) return Outcome::None;
    engine::GameObject* hand = level->hand.Get();
    if (!level->isPlayable || !Shown(hand)) return Outcome::None;
    if (!TapCollider(c.host, hand)) {
        c.failure = "the chapter's hand cannot be tapped";
        return Outcome::Waiting;
    }
    return Outcome::Acted;
}

class HandChaptersPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        for (auto play :
             {&TapHand<Level12Controller>, &TapHand<Level13Controller>, &TapHand<Level14Swap>})
            if (Outcome o = play(c); o != Outcome::None) return o;
        return Outcome::None;
    }
};
WH_AUTOPLAY_PLAYER(HandChaptersPlayer, order::Chapters + 10);

}  // namespace
}  // namespace app::autoplay
