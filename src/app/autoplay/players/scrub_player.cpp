// The scrub: a stain shown in the current step of a playable chapter is mopped row by row, as a
// player sweeps a finger across it, until it is clean.
#include <algorithm>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "platform/destructible.h"
#include "platform/screen.h"
#include "story/level_base.h"

namespace app::autoplay {
namespace {

// The chapters end the scrub below this much stain left.
constexpr float kClean = 0.0001f;

class ScrubPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        LevelBase* level = FindActive<LevelBase>(c.host);
        if (!level || !level->isPlayable) return Outcome::None;
        engine::Ref<engine::DestructibleSprite> stain = level->destructible;
        if (!stain || !Shown(stain->gameObject()) || stain->RemainingAlpha() < kClean)
            return Outcome::None;
        engine::Vector3 centre = stain->transform()->position();
        engine::Vector2 half = stain->DrawSize() * 0.5f;
        float before = stain->RemainingAlpha();
        // One pass over the whole stain, a little past its edges; stops as soon as it is clean.
        for (float y = -half.y - 0.2f; y <= half.y + 0.25f; y += 0.4f) {
            auto from = ScreenOfWorld({centre.x - half.x - 0.8f, centre.y + y, 0});
            auto to = ScreenOfWorld({centre.x + half.x + 0.8f, centre.y + y, 0});
            if (!from || !to) return Outcome::Waiting;
            // A finger sweeps a little past the stain, but no further than the screen's edge.
            float right = float(engine::Screen::width() - 2);
            from->x = std::clamp(from->x, 2.0f, right);
            to->x = std::clamp(to->x, 2.0f, right);
            // The stain reads the finger wherever it sweeps.
            if (!c.host.Drag(nullptr, *from, *to, 0.5)) return Outcome::Waiting;
            // The drag may have ended the chapter's step, or the level with it.
            if (!stain || stain->RemainingAlpha() < kClean) return Outcome::Acted;
        }
        if (stain && stain->RemainingAlpha() >= before) {
            c.failure = "mopping does not clean the stain";
            return Outcome::Waiting;
        }
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(ScrubPlayer, order::Chapters + 40);

}  // namespace
}  // namespace app::autoplay
