// Trick puzzles 1 to 14: the bot reads the screen (which object answers, where the targets are,
// how fast the runners go) and answers with the finger only: taps, drags, holds and the number
// buttons.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/players/house_floor.h"
#include "app/autoplay/screen.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/room_access.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/light2d.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "puzzles/level11_controller_.h"
#include "puzzles/level12_controller_.h"
#include "puzzles/level13_controller_.h"
#include "puzzles/level14_controller_.h"
#include "puzzles/level15_controller_.h"
#include "puzzles/level16_controller_.h"
#include "puzzles/level17_controller_.h"
#include "puzzles/level18_controller_.h"
#include "puzzles/level19_controller_.h"
#include "puzzles/level20_controller_.h"
#include "puzzles/level21_controller.h"
#include "puzzles/level22_controller_.h"
#include "puzzles/level23_controller_.h"
#include "puzzles/level29_controller_.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/ui_handle_number.h"

namespace app::autoplay {
namespace {

using engine::Vector2;

Vector2 PointOf(const engine::Transform* t) {
    return LevelBaseController::PointOf(t);
}

// Walks from the object hit up through its parents, so a press on a nested part counts as a press
// on the target. A null hit skips the loop and gives false.
bool Covers(engine::GameObject* hit, const engine::GameObject* target) {
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

// A point where a press lands on `target` (or one of its parts) and not on something drawn over
// it: its middle when that is free, else the first free point of a grid over its rect.
std::optional<Vector2> PressPointOn(const engine::GameObject* target) {
    // Without a screen point for the target there is nothing to search around, so the result is
    // empty before any raycast.
    auto middle = HeadlessHost::ScreenPointOf(target);
    if (!middle) return std::nullopt;
    auto& events = engine::EventSystem::Current();
    if (Covers(events.Raycast(*middle).gameObject, target)) return middle;
    // Searches square rings outwards in steps of 18 pixels, so a nearer ring wins over a farther
    // one. Ring 1 tests 8 points around the middle; ring 4 reaches 72 pixels to each side, and a
    // part that is free only beyond that is not found.
    for (int ring = 1; ring <= 4; ++ring)
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                // Keeps just the border of the square, because the inner points were tested by
                // smaller rings: ring 2 spans 25 points but raycasts 16.
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                Vector2 p = *middle + Vector2{dx * 18.0f, dy * 18.0f};
                if (Covers(events.Raycast(p).gameObject, target)) return p;
            }
    return std::nullopt;
}

bool TapOn(HeadlessHost& host, const engine::GameObject* target) {
    auto p = PressPointOn(target);
    if (!p) return false;
    return host.Tap(target, *p);
}

bool DragOn(HeadlessHost& host, const engine::GameObject* target, Vector2 to, double seconds) {
    auto p = PressPointOn(target);
    if (!p) return false;
    // The press point keeps its offset from the object's middle, so the middle lands on `to`.
    Vector2 middle = PointOf(target->transform());
    return host.Drag(target, *p, to + (*p - middle), seconds);
}

// A screen point at least `distance` from `anchor`, as near the direction of `towards` as the
// screen allows (kept clear of the question at the top and the buttons at the bottom).
std::optional<Vector2> PointAway(Vector2 anchor, Vector2 towards, float distance) {
    float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    Vector2 d = towards - anchor;
    float base = std::atan2(d.y, d.x);
    // Two coinciding points give no direction, so the search starts straight down, at minus 90
    // degrees.
    if (d.x == 0 && d.y == 0) base = -1.5708f;
    // Fans out from the wanted direction, alternating sides: 0, then 15 and -15 degrees, then 30
    // and -30. Twelve steps reach 180 degrees, so the whole circle is tried before giving up.
    for (int step = 0; step <= 12; ++step)
        for (int sign : {1, -1}) {
            float a = base + sign * step * 0.2618f;  // 15 degrees a step
            Vector2 p = anchor + Vector2{std::cos(a), std::sin(a)} * distance;
            // y grows upwards here: the lower fifth of the screen is kept for the buttons and the
            // top 22 percent for the question. The 50 pixel side margin keeps the goal off the
            // edges.
            if (p.x > 50 && p.x < w - 50 && p.y > h * 0.2f && p.y < h * 0.78f) return p;
        }
    return std::nullopt;
}

// Clears the number entry and types `number` with its buttons.
template <class Button, class Action>
bool EnterNumber(HeadlessHost& host, engine::GameObject* level, int number, Action actionOf) {
    // The action names come in two spellings because two kinds of button share this template;
    // actionOf reads the name from whichever type is passed in. If several buttons match one role,
    // the last one found is used.
    engine::GameObject *clear = nullptr, *plus = nullptr, *accept = nullptr;
    for (Button* b : level->GetComponentsInChildren<Button>(false)) {
        std::string a = actionOf(b);
        if (a == "Delete" || a == "ClickDelete") clear = b->gameObject();
        if (a == "Increase" || a == "ClickIncrease") plus = b->gameObject();
        if (a == "Accept" || a == "ClickAccept") accept = b->gameObject();
    }
    // All three buttons must be found before the first tap, so an incomplete set leaves the entry
    // as it was.
    if (!clear || !plus || !accept) return false;
    if (!TapOn(host, clear)) return false;
    // Counts up from the cleared entry, one tap per unit: 7 takes seven taps, and 0 goes straight
    // from clear to accept. The press point is looked up again for each tap, and a tap that finds
    // no free point stops the typing before accept.
    for (int i = 0; i < number; ++i)
        if (!TapOn(host, plus)) return false;
    return TapOn(host, accept);
}

bool EnterOnEntry(HeadlessHost& host, engine::GameObject* level, int number) {
    return EnterNumber<UIHandleNumberButton>(host, level, number,
                                             [](UIHandleNumberButton* b) { return b->action; });
}

bool EnterOnTaps(HeadlessHost& host, engine::GameObject* level, int number) {
    return EnterNumber<VLTapBinding>(host, level, number,
                                     [](VLTapBinding* b) { return b->action; });
}

// The first shown object bound to `action`.
engine::GameObject* Bound(engine::GameObject* level, const std::string& action) {
    // Null when no binding carries the action; Tap then reports its failure text.
    for (VLTapBinding* b : level->GetComponentsInChildren<VLTapBinding>(false))
        if (b->action == action) return b->gameObject();
    return nullptr;
}

class TrickPuzzlesPlayer : public Player {
public:
    // Makes one move per call and reads the puzzle afresh on the next, so a puzzle of several
    // steps is solved over several calls without remembering its progress here.
    Outcome Play(Context& c) override {
        LevelManager* lm = LevelManager::Existing();
        if (!lm || LevelManager::currentGameType != GameType::VexaLumo || !lm->currentLevel)
            return Outcome::None;
        engine::GameObject* level = lm->currentLevel.Get();
        auto* puzzle = level->GetComponent<LevelBaseController>();
        if (!puzzle || !puzzle->isActiveAndEnabled()) return Outcome::None;
        // Won or lost: the result and its window are on their way.
        if (!lm->isGameplaying) return Outcome::Waiting;
        HeadlessHost& host = c.host;
        bool acted = Solve(host, *lm, level, puzzle, c);
        // A puzzle that was recognised but could not be acted on gives Waiting, while an unknown
        // one gives None. Both come back from Solve as false, so handled_ is what separates them.
        if (handled_) return acted ? Outcome::Acted : Outcome::Waiting;
        return Outcome::None;
    }

private:
    // Written by each Solve call and read right after it; it carries nothing from one Play to the
    // next.
    bool handled_ = false;

    bool Solve(HeadlessHost& host, LevelManager& lm, engine::GameObject* level,
               LevelBaseController* puzzle, Context& c) {
        // Set before the checks so that each branch can return directly; falling past them all
        // resets it.
        handled_ = true;
        // Taps on the one right object.
        if (dynamic_cast<Level13Controller_*>(puzzle) ||
            dynamic_cast<Level12Controller_*>(puzzle) || dynamic_cast<Level14Controller_*>(puzzle))
            return Tap(host, Bound(level, "ClickTrue"), c, "no right figure to tap");
        // Two stages: while the figure is not shown the clock is tapped, and a later call taps the
        // figure once it appears.
        if (auto* p = dynamic_cast<Level15Controller_*>(puzzle)) {
            if (!Shown(p->cinderella.Get()))
                return Tap(host, Bound(level, "ClickClock"), c, "no clock to tap");
            return Tap(host, p->cinderella.Get(), c, "no Cinderella to tap");
        }
        if (auto* p = dynamic_cast<Level11Controller_*>(puzzle))
            return Tap(host, p->hulk ? p->hulk->gameObject() : nullptr, c, "no giant to tap");
        // Drags onto a target.
        if (auto* p = dynamic_cast<Level18Controller_*>(puzzle))
            return DragTo(host, p->textDog.Get(), p->bone.Get(), c);
        if (auto* p = dynamic_cast<Level21Controller*>(puzzle))
            return DragTo(host, p->milk.Get(), p->target.Get(), c);
        // Drags apart.
        if (auto* p = dynamic_cast<Level29Controller_*>(puzzle))
            return DragAway(host, p->girl.Get(), p->boy.Get(), p->deltaDistance, c);
        // Moves at most one cloud per call. A cloud at exactly deltaDistance still counts as too
        // near, hence the <=; once neither qualifies, the call just lets time pass.
        if (auto* p = dynamic_cast<Level17Controller_*>(puzzle)) {
            // The cloud drawn on top first, so the other is free to grab afterwards.
            for (engine::Transform* cloud : {p->cloud2.Get(), p->cloud1.Get()})
                if (cloud && p->sunlight &&
                    LevelBaseController::Distance(cloud, p->sunlight.Get()) <= p->deltaDistance)
                    return DragAway(host, cloud, p->sunlight.Get(), p->deltaDistance, c);
            host.StepSeconds(0.5);  // both away: the ice is melting
            return true;
        }
        // Numbers.
        if (dynamic_cast<Level22Controller_*>(puzzle))
            return Enter(EnterOnEntry(host, level, Level22Controller_::ANSWER), c);
        if (dynamic_cast<Level19Controller_*>(puzzle))
            return Enter(EnterOnEntry(host, level, Level19Controller_::ANSWER), c);
        // The suit has to be out of the way before the count, so the first call drags it and a
        // later one, finding it at deltaDistance or more, counts and types.
        if (auto* p = dynamic_cast<Level16Controller_*>(puzzle)) {
            if (p->suit && p->tube &&
                LevelBaseController::Distance(p->suit.Get(), p->tube.Get()) < p->deltaDistance)
                return DragAway(host, p->suit.Get(), p->tube.Get(), p->deltaDistance, c);
            return Enter(EnterOnTaps(host, level, CountFish(p)), c);
        }
        // The sweep is an argument, so the whole sky is scanned and the finger lifted before the
        // first button is tapped.
        if (auto* p = dynamic_cast<Level23Controller_*>(puzzle))
            return Enter(EnterOnEntry(host, level, SweepTheSky(host, lm, p)), c);
        if (auto* p = dynamic_cast<Level20Controller_*>(puzzle)) return Race(host, lm, p, c);
        handled_ = false;
        return false;
    }

    static bool Tap(HeadlessHost& host, engine::GameObject* target, Context& c, const char* why) {
        if (!Shown(target) || !TapOn(host, target)) {
            c.failure = why;
            // Adds the name of whatever a raycast at the target's middle hits, so the failure text
            // helps to explain why the tap was not possible.
            if (auto middle = HeadlessHost::ScreenPointOf(target))
                if (auto hit = engine::EventSystem::Current().Raycast(*middle))
                    c.failure += " (" + hit.gameObject->name + " is over it)";
            return false;
        }
        host.StepFrames(2);
        return true;
    }

    // Passes the result through and turns a false into a failure text, giving the number puzzles
    // one shared message.
    static bool Enter(bool entered, Context& c) {
        if (!entered) c.failure = "no number buttons to type the answer with";
        return entered;
    }

    static bool DragTo(HeadlessHost& host, engine::Transform* what, engine::Transform* onto,
                       Context& c) {
        if (!what || !onto || !DragOn(host, what->gameObject(), PointOf(onto), 0.4)) {
            c.failure = "nothing to drag or nowhere to drag it";
            return false;
        }
        host.StepSeconds(0.3);
        return true;
    }

    static bool DragAway(HeadlessHost& host, engine::Transform* what, engine::Transform* from,
                         float distance, Context& c) {
        if (!what || !from) {
            c.failure = "nothing to pull away";
            return false;
        }
        // Thresholds are in canvas units; the finger moves in screen pixels.
        engine::Canvas* canvas = what->gameObject()->GetComponentInParent<engine::Canvas>();
        // An object outside a canvas is treated as having a scale of 1, so its threshold is taken
        // as pixels.
        float scale = canvas ? canvas->Scale() : 1.0f;
        // The extra 60 units carry the object clearly past the threshold, so the next look does
        // not find it still too near. A distance of 200 at scale 1.5 gives (200 + 60) * 1.5 = 390
        // pixels.
        auto to = PointAway(PointOf(from), PointOf(what), (distance + 60) * scale);
        if (!to || !DragOn(host, what->gameObject(), *to, 0.4)) {
            c.failure = "no room on screen to pull it away";
            return false;
        }
        host.StepSeconds(0.3);
        return true;
    }

    // With the suit away every fish in the tank is in sight.
    static int CountFish(Level16Controller_* p) {
        // Looks at the direct children of the suit's parent that are switched on and whose names
        // begin with "Fish": "Fish3" counts, "BigFish" does not. Without a suit or a parent the
        // count is 0.
        int fish = 0;
        if (engine::Transform* tank = p->suit ? p->suit->parent() : nullptr)
            for (auto& child : tank->gameObject()->children())
                fish += child->activeSelf() && child->name.rfind("Fish", 0) == 0;
        return fish;
    }

    // Moves the flashlight over the sky row by row and counts the stars it lights.
    static int SweepTheSky(HeadlessHost& host, LevelManager& lm, Level23Controller_* p) {
        std::vector<engine::GameObject*> stars;
        for (auto& attached : lm.objectAttachs)
            if (attached)
                for (auto& child : attached->children())
                    if (child->name.rfind("Star", 0) == 0) stars.push_back(child.get());
        engine::Transform* sky = p->transform()->Find("Backdrop");
        engine::Canvas* canvas = sky ? LevelBaseController::CanvasOf(sky) : nullptr;
        if (!canvas) return 0;
        // Row by row across the puzzle's own column (a tablet shows the house beside it).
        float h = float(engine::Screen::height());
        float middle = LevelBaseController::PointOf(sky).x;
        float left = std::max(0.0f, middle - 360 * canvas->Scale()) + 60;
        float right = std::min(float(engine::Screen::width()), middle + 360 * canvas->Scale()) - 60;
        std::vector<Vector2> path;
        int row = 0;
        for (float y = h * 0.72f; y >= h * 0.3f; y -= 110, ++row)
            for (float x = left; x <= right; x += 30)
                path.push_back({row % 2 ? left + right - x : x, y});
        std::set<engine::GameObject*> seen;
        if (path.empty() || !host.Press(sky->gameObject(), path.front())) return 0;  // on the sky
        for (const Vector2& at : path) {
            host.MoveTo(at);
            auto* light =
                p->currentBomb ? p->currentBomb->GetComponent<engine::Light2D>() : nullptr;
            if (!light) continue;
            for (engine::GameObject* star : stars) {
                engine::Vector3 s = star->transform()->position();
                if (light->IsLit({s.x, s.y})) seen.insert(star);
            }
        }
        host.Release(path.back());
        return int(seen.size());
    }

    // Holds back whichever of the boy and the girl would beat Grandma soonest, a moment at a time.
    static bool Race(HeadlessHost& host, LevelManager& lm, Level20Controller_* p, Context& c) {
        if (!p->isStart) {
            if (!Tap(host, p->buttonRun.Get(), c, "no start button")) return false;
            return true;
        }
        auto timeLeft = [&](engine::Transform* root, engine::Transform* goal, float speed) {
            float d = LevelBaseController::Distance(root, goal) - p->deltaDistance;
            return speed > 0 ? std::max(0.0f, d) / speed : 1e9f;
        };
        const float margin = 0.5f, chunk = 0.25f;
        for (int guard = 0; guard < 400 && lm.isGameplaying; ++guard) {
            float granny =
                timeLeft(p->rootGranny.Get(), p->destinationGranny.Get(), p->speedGranny);
            float boy = timeLeft(p->rootBoy.Get(), p->destinationBoy.Get(), p->speedBoyOrigin);
            float girl = timeLeft(p->rootGirl.Get(), p->destinationGirl.Get(), p->speedGirlOrigin);
            float leadBoy = boy - granny, leadGirl = girl - granny;
            if (std::min(leadBoy, leadGirl) > margin) {
                host.StepSeconds(0.1);
                continue;
            }
            engine::Transform* hold = leadBoy <= leadGirl ? p->rootBoy.Get() : p->rootGirl.Get();
            auto at = hold ? PressPointOn(hold->gameObject()) : std::nullopt;
            if (!at) {
                c.failure = "no runner to hold back";
                return false;
            }
            if (!host.Press(hold->gameObject(), *at)) return false;
            host.StepSeconds(chunk);
            host.Release(*at);
        }
        return true;
    }
};
WH_AUTOPLAY_PLAYER(TrickPuzzlesPlayer, order::Puzzles);

// The TV out of sight: the tap that won a puzzle also walked the MC, and the camera went with
// her. A tap on the floor at the screen's edge on the TV's side walks her back into view.
class TvInSightPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        if (c.goal.kind != AutoplayGoal::Kind::VexaLumo) return Outcome::None;
        LevelManager* lm = LevelManager::Existing();
        if (!lm || lm->isGameplaying || !lm->StoryFinished() ||
            LevelManager::currentHousePosition != HousePosition::LivingRoom)
            return Outcome::None;
        MCController* mc = lm->mcController.Get();
        engine::GameObject* tv = LivingRoomEntrance(lm->livingRoomObj.Get());
        if (!mc || mc->walking || !tv) return Outcome::None;
        std::optional<Vector2> at;
        for (auto* col : tv->GetComponentsInChildren<engine::Collider2D>(false))
            if (col->isActiveAndEnabled() && (at = HeadlessHost::ScreenPointOf(col->gameObject())))
                break;
        float w = float(engine::Screen::width());
        if (!at || (at->x > 40 && at->x < w - 40)) return Outcome::None;
        auto feet = ScreenOfWorld(mc->transform()->position());
        if (!feet) return Outcome::None;
        engine::Collider2D* floor = FloorOf(*lm);
        if (!floor) return Outcome::None;
        c.host.Tap(floor->gameObject(), {at->x < 40 ? 60.0f : w - 60, feet->y});
        bool walked = c.host.StepUntil([&] { return !mc->walking; }, 10);
        return walked ? Outcome::Acted : Outcome::Waiting;
    }
};
WH_AUTOPLAY_PLAYER(TvInSightPlayer, order::House - 10);

}  // namespace
}  // namespace app::autoplay
