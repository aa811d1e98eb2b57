#include "app/autoplay/autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/headless_host.h"
#include "core/game_manager.h"
#include "core/game_types.h"
#include "data/player_data_prefabs.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/room_access.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/choose_item_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "platform/ad_network.h"
#include "platform/ad_network_card.h"
#include "platform/collider2d.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/end_game_window.h"
#include "ui/hud_panel_controller.h"
#include "ui/rate_popup.h"

namespace app {

std::optional<AutoplayGoal> ParseAutoplayGoal(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string kind = text.substr(0, colon), number = text.substr(colon + 1);
    AutoplayGoal goal;
    if (kind == "story")
        goal.kind = AutoplayGoal::Kind::Story;
    else if (kind == "vl")
        goal.kind = AutoplayGoal::Kind::VexaLumo;
    else if (kind == "mm")
        goal.kind = AutoplayGoal::Kind::Marshmallow;
    else
        return std::nullopt;
    if (number.empty() || number.size() > 6) return std::nullopt;
    for (char c : number)
        if (c < '0' || c > '9') return std::nullopt;
    goal.level = std::atoi(number.c_str());
    if (goal.level < 1) return std::nullopt;
    return goal;
}

namespace {

// The counters the goals are measured on, as the record and the preferences hold them.
struct Progress {
    int story = 1, vl = 1, mm = 1;
    bool operator==(const Progress&) const = default;
};

template <class T>
T* FindActive(HeadlessHost& host);

Progress ReadProgress(HeadlessHost& host) {
    Progress p;
    // Before the manager wakes the story counter is unknown; 0 reaches no goal.
    GameManager* gm = FindActive<GameManager>(host);
    p.story = gm ? gm->dataCreatePlayer.currentLevel : 0;
    p.vl = PlayerDataPrefabs::VEXALUMO_LEVEL();
    p.mm = PlayerDataPrefabs::MARSHMALLOW_LEVEL();
    return p;
}

int CounterOf(const Progress& p, AutoplayGoal::Kind kind) {
    switch (kind) {
        case AutoplayGoal::Kind::Story:
            return p.story;
        case AutoplayGoal::Kind::VexaLumo:
            return p.vl;
        case AutoplayGoal::Kind::Marshmallow:
            return p.mm;
    }
    return 0;
}

// The first active and enabled component of this type in any loaded scene.
template <class T>
T* FindActive(HeadlessHost& host) {
    T* found = nullptr;
    host.world().ForEachRoot([&](engine::GameObject* root) {
        if (found || !root->activeInHierarchy()) return;
        for (T* c : root->template GetComponentsInChildren<T>(false))
            if (c->isActiveAndEnabled()) {
                found = c;
                return;
            }
    });
    return found;
}

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

bool TapAt(HeadlessHost& host, const engine::GameObject* o) {
    auto point = HeadlessHost::ScreenPointOf(o);
    if (!point) return false;
    host.Tap(*point);
    return true;
}

bool TapButton(HeadlessHost& host, const engine::Ref<engine::Button>& button) {
    if (!button || !button->IsInteractable()) return false;
    return TapAt(host, button->gameObject());
}

// A house object is touched where one of its enabled colliders is (it may sit on a child).
bool TapCollider(HeadlessHost& host, engine::GameObject* o) {
    if (!Shown(o)) return false;
    for (auto* c : o->GetComponentsInChildren<engine::Collider2D>(false))
        if (c->isActiveAndEnabled()) return TapAt(host, c->gameObject());
    return false;
}

// What one look at the screen led to.
enum class Outcome {
    None,     // not this player's screen
    Waiting,  // its screen, but nothing to tap yet
    Acted,    // tapped something that moves the game on
};

// Full-screen test ads: the close button once its countdown has run.
Outcome PlayAd(HeadlessHost& host) {
    engine::AdNetwork& ads = engine::AdNetwork::Current();
    if (!ads.IsShowingFullscreen()) return Outcome::None;
    engine::TestAdCard* card = ads.showingCard();
    if (!card) return Outcome::Waiting;
    if (card->closeButton && Shown(card->closeButton->gameObject()) &&
        TapButton(host, card->closeButton))
        return Outcome::Acted;
    return Outcome::Waiting;
}

// The rating prompt, in the HUD or on its own: always "later" / "no".
Outcome PlayRatePrompt(HeadlessHost& host) {
    if (HUDPanelController* hud = HUDPanelController::Instance();
        hud && Shown(hud->rateObject.Get())) {
        return TapButton(host, hud->laterBtn) ? Outcome::Acted : Outcome::Waiting;
    }
    if (RatePopup* popup = FindActive<RatePopup>(host))
        return TapButton(host, popup->nopeBtn) ? Outcome::Acted : Outcome::Waiting;
    return Outcome::None;
}

// The end-of-level window: next after a win, retry after a loss.
Outcome PlayEndWindow(HeadlessHost& host) {
    EndGameWindow* window = FindActive<EndGameWindow>(host);
    if (!window) return Outcome::None;
    if (window->isWin())
        return TapButton(host, window->buttonNext) ? Outcome::Acted : Outcome::Waiting;
    return TapButton(host, window->retryButton) ? Outcome::Acted : Outcome::Waiting;
}

// The décor choice: the free variant (then its confirmation), and every second choice the video
// one, as players do. A video that does not pay leaves the choice open; then the free one.
class DecorPlayer {
public:
    Outcome Play(HeadlessHost& host) {
        ChooseItemController* choice = FindActive<ChooseItemController>(host);
        bool open = choice && (Shown(choice->confirmOp1Button.Get()) ||
                               Shown(choice->chooseFreeButton.Get()));
        if (!open) {
            if (videoTried_) ++choices_;  // the video paid and closed the choice
            videoTried_ = false;
            return Outcome::None;
        }
        if (Shown(choice->confirmOp1Button.Get())) {
            if (!TapCollider(host, choice->confirmOp1Button.Get())) return Outcome::Waiting;
            ++choices_;
            videoTried_ = false;
            return Outcome::Acted;
        }
        if (choices_ % 2 == 1 && !videoTried_ && Shown(choice->chooseAdsButton.Get()) &&
            TapCollider(host, choice->chooseAdsButton.Get())) {
            videoTried_ = true;
            // The video comes up over the game, or it failed and the choice stays.
            engine::Ref<engine::GameObject> free = choice->chooseFreeButton;
            host.StepUntil(
                [&] {
                    return engine::AdNetwork::Current().IsShowingFullscreen() || !Shown(free.Get());
                },
                3);
            return Outcome::Acted;
        }
        return TapCollider(host, choice->chooseFreeButton.Get()) ? Outcome::Acted
                                                                 : Outcome::Waiting;
    }

private:
    int choices_ = 0;
    bool videoTried_ = false;
};

// The marshmallow board: a solver's plan, replayed one move (two box taps) at a time. The plan
// is made again whenever the board is not the one it expects.
class MarshmallowPlayer {
public:
    Outcome Play(HeadlessHost& host, std::string& failure) {
        MarshmallowGameplay* board = FindActive<MarshmallowGameplay>(host);
        if (!board) return Outcome::None;
        if (!board->idle()) return Outcome::Waiting;
        MarshmallowBoard now = board->CurrentBoard();
        if (MarshmallowSolver::IsSolved(now)) return Outcome::Waiting;
        if (next_ >= plan_.size() || now != expected_) {
            MarshmallowSolution s = MarshmallowSolver::Solve(now, 3);
            if (!s.solved) {
                failure = "the marshmallow board has no solution the solver finds";
                return Outcome::Waiting;
            }
            plan_ = s.moves;
            next_ = 0;
        }
        MarshmallowMove move = plan_[next_];
        if (move.fromBox >= int(board->lstBox.size()) || move.toBox >= int(board->lstBox.size()))
            return Outcome::Waiting;
        engine::Ref<MarshmallowBox> from = board->lstBox[move.fromBox];
        engine::Ref<MarshmallowBox> to = board->lstBox[move.toBox];
        if (!from || !to) return Outcome::Waiting;
        if (!TapAt(host, from->gameObject())) return Outcome::Waiting;
        host.StepFrames(2);
        if (!TapAt(host, to->gameObject())) return Outcome::Waiting;
        expected_ = now;
        MarshmallowSolver::Apply(expected_, move.fromBox, move.toBox);
        ++next_;
        return Outcome::Acted;
    }

private:
    std::vector<MarshmallowMove> plan_;
    size_t next_ = 0;
    MarshmallowBoard expected_;
};

// The free house: walk to the room whose entrance starts the wanted series, then tap it.
class HousePlayer {
public:
    Outcome Play(HeadlessHost& host, AutoplayGoal::Kind kind, std::string& failure) {
        LevelManager* lm = LevelManager::Existing();
        if (!lm || lm->isGameplaying || !lm->StoryFinished()) return Outcome::None;
        MCController* mc = lm->mcController.Get();
        if (mc && mc->walking) return Outcome::Waiting;
        HousePosition want = kind == AutoplayGoal::Kind::Marshmallow ? HousePosition::BedRoom
                                                                     : HousePosition::LivingRoom;
        HousePosition at = LevelManager::currentHousePosition;
        if (at != want) {
            engine::GameObject* door = nullptr;
            if (at == HousePosition::Garden)
                door = RoomDoor(lm->gardenObj.Get(), HousePosition::LivingRoom);
            else if (at == HousePosition::LivingRoom)
                door = RoomDoor(lm->livingRoomObj.Get(), want);
            else
                door = RoomDoor(lm->bedRoomObj.Get(), HousePosition::LivingRoom);
            if (!TapCollider(host, door)) return Outcome::Waiting;
            // A walk through a door counts once it has brought the MC somewhere else.
            bool moved =
                host.StepUntil([&] { return LevelManager::currentHousePosition != at; }, 15);
            return moved ? Outcome::Acted : Outcome::Waiting;
        }
        engine::GameObject* entrance = want == HousePosition::BedRoom
                                           ? BedRoomEntrance(lm->bedRoomObj.Get())
                                           : LivingRoomEntrance(lm->livingRoomObj.Get());
        if (!TapCollider(host, entrance)) {
            failure = want == HousePosition::BedRoom ? "no bedside table to tap" : "no TV to tap";
            return Outcome::Waiting;
        }
        bool started = host.StepUntil(
            [&] {
                LevelManager* now = LevelManager::Existing();
                return now && now->isGameplaying;
            },
            2);
        return started ? Outcome::Acted : Outcome::Waiting;
    }
};

const char* KindName(AutoplayGoal::Kind kind) {
    switch (kind) {
        case AutoplayGoal::Kind::Story:
            return "story";
        case AutoplayGoal::Kind::VexaLumo:
            return "vl";
        case AutoplayGoal::Kind::Marshmallow:
            return "mm";
    }
    return "?";
}

// What the bot sees, for a stuck report.
std::string DescribeScreen(HeadlessHost& host) {
    LevelManager* lm = LevelManager::Existing();
    if (!lm) return "no house loaded";
    std::string s = lm->isGameplaying ? "a level is open" : "in the free house";
    switch (LevelManager::currentHousePosition) {
        case HousePosition::Garden:
            s += ", garden";
            break;
        case HousePosition::LivingRoom:
            s += ", living room";
            break;
        case HousePosition::BedRoom:
            s += ", bedroom";
            break;
    }
    if (!lm->isGameplaying && !lm->StoryFinished()) s += ", story not finished";
    if (FindActive<MarshmallowGameplay>(host)) s += ", marshmallow board";
    return s;
}

}  // namespace

AutoplayResult Autoplay(HeadlessHost& host, const AutoplayGoal& goal,
                        const std::function<void(const std::string&)>& print,
                        const AutoplayLimits& limits) {
    MarshmallowPlayer marshmallow;
    HousePlayer house;
    DecorPlayer decor;
    Progress last = ReadProgress(host);
    double lastAction = host.clock().RealSeconds();
    double levelStart = lastAction;
    auto report = [&](const char* kind, int from, int to, double now) {
        for (int level = from; level < to; ++level) {
            char line[96];
            std::snprintf(line, sizeof line, "%s level %d finished after %.1f s", kind, level,
                          now - levelStart);
            print(line);
        }
    };
    for (;;) {
        double now = host.clock().RealSeconds();
        Progress p = ReadProgress(host);
        if (!(p == last)) {
            if (last.story > 0) report("story", last.story, p.story, now);
            report("vl", last.vl, p.vl, now);
            report("mm", last.mm, p.mm, now);
            last = p;
            levelStart = now;
            lastAction = now;
        }
        if (CounterOf(p, goal.kind) >= goal.level) return {true, ""};

        std::string failure;
        Outcome o = PlayAd(host);
        if (o == Outcome::None) o = PlayRatePrompt(host);
        if (o == Outcome::None) o = PlayEndWindow(host);
        if (o == Outcome::None) o = decor.Play(host);
        if (o == Outcome::None) o = marshmallow.Play(host, failure);
        if (o == Outcome::None) o = house.Play(host, goal.kind, failure);

        now = host.clock().RealSeconds();
        if (o == Outcome::Acted) {
            lastAction = now;
        } else {
            host.StepSeconds(0.1);
            now = host.clock().RealSeconds();
        }
        auto where = [&] {
            return std::string(KindName(goal.kind)) + " goal " + std::to_string(goal.level) +
                   " at " + std::to_string(CounterOf(p, goal.kind)) + "; " + DescribeScreen(host);
        };
        if (now - lastAction >= limits.idleSeconds)
            return {false, "nothing to do for " + std::to_string(int(limits.idleSeconds)) + " s (" +
                               where() + (failure.empty() ? "" : "; " + failure) + ")"};
        if (now - levelStart >= limits.levelSeconds)
            return {false, "one level took over " + std::to_string(int(limits.levelSeconds)) +
                               " s (" + where() + ")"};
    }
}

int RunAutoplay(const Options& options) {
    AutoplayGoal goal;
    if (!options.autoplayUntil.empty()) {
        auto parsed = ParseAutoplayGoal(options.autoplayUntil);
        if (!parsed) {
            std::fprintf(stderr, "whiskerhouse: bad goal %s (story:N, vl:N or mm:N)\n",
                         options.autoplayUntil.c_str());
            return 2;
        }
        goal = *parsed;
    }
    Options o = options;
    o.headless = true;
    HeadlessHost host(o);
    AutoplayResult result = Autoplay(host, goal, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (result.reached) {
        std::printf("autoplay: goal %s:%d reached\n", KindName(goal.kind), goal.level);
        return 0;
    }
    std::fprintf(stderr, "autoplay: stuck: %s\n", result.reason.c_str());
    return 1;
}

}  // namespace app
