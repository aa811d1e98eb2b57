// Trick puzzles 15-20: the bot reads where things are and solves each with the finger alone —
// a press on the man and a drag to the bull, the mask turned by its bow, the smoke led over the
// germs in their order, the soap, the meat and the word dragged home, the wolf tapped.
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "house/level_manager.h"
#include "puzzles/level25_controller_.h"
#include "puzzles/level28_controller_.h"
#include "puzzles/level30_controller_.h"
#include "puzzles/level31_controller_.h"
#include "puzzles/level35_controller_.h"
#include "puzzles/level_drag_one_step.h"

namespace app::autoplay {
namespace {

using engine::Vector2;

Vector2 PointOf(const engine::Transform* t) {
    return LevelBaseController::PointOf(t);
}

// Moves a held finger from `from` to `to`, a frame per step of at most `stepPixels`.
void Slide(HeadlessHost& host, Vector2 from, Vector2 to, float stepPixels = 20) {
    Vector2 d = to - from;
    int steps = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / stepPixels)));
    for (int i = 1; i <= steps; ++i) host.MoveTo(Vector2::Lerp(from, to, float(i) / float(steps)));
}

void DragBetween(HeadlessHost& host, const engine::GameObject* meant, Vector2 from, Vector2 to) {
    if (!host.Press(meant, from)) return;
    Slide(host, from, to);
    host.StepFrames(3);
    host.Release(to);
}

class Tricks15To20Player : public Player {
public:
    Outcome Play(Context& c) override {
        LevelManager* lm = LevelManager::Existing();
        if (!lm || !lm->isGameplaying || !lm->currentLevel) return Outcome::None;
        engine::GameObject* level = lm->currentLevel.Get();
        if (!level->activeInHierarchy()) return Outcome::None;
        HeadlessHost& host = c.host;
        if (auto* p = level->GetComponent<Level25Controller_>()) return Bull(host, c, p);
        if (auto* p = level->GetComponent<Level28Controller_>()) return Mask(host, p);
        if (auto* p = level->GetComponent<Level30Controller_>()) return Germs(host, c, p);
        if (auto* p = level->GetComponent<Level35Controller_>()) return Wolf(host, c, p);
        if (auto* p = level->GetComponent<Level31Controller_>()) return DragHome(host, c, p);
        auto* plain = level->GetComponent<LevelDragOneStep>();
        if (plain && typeid(*plain) == typeid(LevelDragOneStep)) return DragHome(host, c, plain);
        return Outcome::None;
    }

private:
    // Lets the ending play out so the next look sees the result, not the same puzzle.
    Outcome Settle(HeadlessHost& host) {
        host.StepSeconds(0.7);
        return Outcome::Acted;
    }

    Outcome Bull(HeadlessHost& host, Context& c, Level25Controller_* p) {
        if (!Shown(p->manSkel.Get()) || !p->to) {
            c.failure = "trick puzzle: no man to undress";
            return Outcome::Waiting;
        }
        Vector2 man = PointOf(p->manSkel->transform()), bull = PointOf(p->to.Get());
        // The press on the man takes the shirt off; the same finger carries it.
        if (!host.Press(p->manSkel.Get(), man)) return Outcome::Waiting;
        Slide(host, man, bull);
        host.StepFrames(3);
        host.Release(bull);
        return Settle(host);
    }

    Outcome Mask(HeadlessHost& host, Level28Controller_* p) {
        if (p->isBackToStart || p->isComplete) return Outcome::Waiting;
        Vector2 centre = PointOf(p->transform());
        auto finger = [&](float degrees) {
            float a = degrees * 3.14159265f / 180;
            return centre + Vector2{std::cos(a), std::sin(a)} * 200;
        };
        // The finger's angle plus the offset is the mask's turn: start where it is, end at the fit.
        float start = p->MaskAngle() - p->rotationOffset;
        float fit =
            (Level28Controller_::FIT_MIN + Level28Controller_::FIT_MAX) / 2 - p->rotationOffset;
        while (fit - start > 180) fit -= 360;
        while (start - fit > 180) fit += 360;
        // The mask turns to a finger anywhere on the puzzle's own screen, its backdrop.
        engine::Transform* backdrop = p->transform()->Find("Backdrop");
        if (!backdrop || !host.Press(backdrop->gameObject(), finger(start))) return Outcome::Waiting;
        int steps = std::max(1, int(std::ceil(std::fabs(fit - start))));
        for (int i = 1; i <= steps && !p->isComplete; ++i)
            host.MoveTo(finger(start + (fit - start) * float(i) / float(steps)));
        host.Release(finger(fit));
        return Settle(host);
    }

    Outcome Germs(HeadlessHost& host, Context& c, Level30Controller_* p) {
        if (!p->smoke || p->isCorrect) return Outcome::Waiting;
        Vector2 at = PointOf(p->smoke.Get());
        if (!host.Press(p->smoke->gameObject(), at)) return Outcome::Waiting;
        engine::Ref<Level30Controller_> self(p);
        while (self && self->currentEnemyCorrect) {
            int index = self->index;
            Vector2 enemy = PointOf(self->currentEnemyCorrect.Get());
            Slide(host, at, enemy);
            at = enemy;
            // Held over the germ until it has fallen and shrunk away.
            bool fell = host.StepUntil(
                [&] { return !self || (self->index > index && !self->isCorrect); }, 3);
            if (!fell) {
                c.failure = "trick puzzle: a germ did not fall to the smoke";
                break;
            }
        }
        host.Release(at);
        return Settle(host);
    }

    Outcome Wolf(HeadlessHost& host, Context& c, Level35Controller_* p) {
        if (Shown(p->wolf.Get())) return Outcome::Waiting;
        if (Shown(p->sheepMlem.Get())) {
            TapAt(host, p->sheepMlem.Get());
            return Settle(host);
        }
        if (!Shown(p->meat.Get()) || !Shown(p->fakeSheep.Get())) {
            c.failure = "trick puzzle: no meat or no sheep";
            return Outcome::Waiting;
        }
        DragBetween(host, p->meat.Get(), PointOf(p->meat->transform()),
                    PointOf(p->fakeSheep->transform()));
        host.StepSeconds(0.6);  // the meat goes back to its plate
        return Outcome::Acted;
    }

    Outcome DragHome(HeadlessHost& host, Context& c, LevelDragOneStep* p) {
        if (!p->from || !p->to || !Shown(p->from->gameObject())) {
            c.failure = "trick puzzle: nothing to drag";
            return Outcome::Waiting;
        }
        DragBetween(host, p->from->gameObject(), PointOf(p->from.Get()), PointOf(p->to.Get()));
        return Settle(host);
    }
};
WH_AUTOPLAY_PLAYER(Tricks15To20Player, order::Puzzles);

}  // namespace
}  // namespace app::autoplay
