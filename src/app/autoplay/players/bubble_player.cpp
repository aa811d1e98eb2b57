// The story's speech bubbles: a fully typed bubble is tapped closed; the "find the cat" bubble
// ignores taps and is answered through its button. A bubble still typing is waited for, as a
// player reads along.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "house/bubble_controller.h"
#include "platform/ui.h"

namespace app::autoplay {
namespace {

class BubblePlayer : public Player {
public:
    Outcome Play(Context& c) override {
        BubbleController* bubbles = BubbleController::Instance();
        if (!bubbles || bubbles->curentType == BubbleType::None) return Outcome::None;
        if (!bubbles->fullText) return Outcome::Waiting;
        if (bubbles->curentType == BubbleType::FindCatBubble) {
            engine::GameObject* button = bubbles->findCatButton.Get();
            if (!Shown(button)) return Outcome::Waiting;
            engine::Button* b = button->GetComponent<engine::Button>();
            bool tapped =
                b ? TapButton(c.host, engine::Ref<engine::Button>(b)) : TapAt(c.host, button);
            if (!tapped) {
                c.failure = "the find-cat button cannot be tapped";
                return Outcome::Waiting;
            }
            return Outcome::Acted;
        }
        // The whole layer takes the tap once its tap area is on; a player taps the bubble itself.
        engine::Collider2D* area = bubbles->collider.Get();
        engine::Text* text = bubbles->currentText.Get();
        auto at = area && area->isActiveAndEnabled() && text
                      ? HeadlessHost::ScreenPointOf(text->gameObject())
                      : std::nullopt;
        if (!at || !c.host.Tap(bubbles->gameObject(), *at)) {
            c.failure = "the bubble's tap area is off";
            return Outcome::Waiting;
        }
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(BubblePlayer, order::Bubbles);

}  // namespace
}  // namespace app::autoplay
