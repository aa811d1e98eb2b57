// The hand of the cat-food chapter: once the chapter is playable, the hand by the bowl's place is
// the next tap. The other house chapters need only the generic players (bubbles, add buttons,
// boards, the décor choice, the end window).
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "story/level20_controller.h"

namespace app::autoplay {
namespace {

class CatFoodChapterPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        Level20Controller* level = FindActive<Level20Controller>(c.host);
        if (!level) return Outcome::None;
        engine::GameObject* hand = level->hand.Get();
        if (!level->isPlayable || !Shown(hand)) return Outcome::None;
        if (!TapCollider(c.host, hand)) {
            c.failure = "the cat-food chapter's hand cannot be tapped";
            return Outcome::Waiting;
        }
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(CatFoodChapterPlayer, order::Chapters + 20);

}  // namespace
}  // namespace app::autoplay
