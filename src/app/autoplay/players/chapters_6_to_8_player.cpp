// Chapter 6's hand at the living-room door: once the chapter is playable, the hand it shows is
// the next tap. The add buttons of chapters 7 and 8 and the test room's bed, the bubbles, the
// find-cat button and the boards are the generic players'.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "story/level6_controller.h"

namespace app::autoplay {
namespace {

class Chapter6HandPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        Level6Controller* level = FindActive<Level6Controller>(c.host);
        if (!level) return Outcome::None;
        engine::GameObject* hand = level->hand.Get();
        if (!level->isPlayable || !Shown(hand)) return Outcome::None;
        if (!TapCollider(c.host, hand)) {
            c.failure = "chapter 6's hand cannot be tapped";
            return Outcome::Waiting;
        }
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(Chapter6HandPlayer, order::Chapters + 6);

}  // namespace
}  // namespace app::autoplay
