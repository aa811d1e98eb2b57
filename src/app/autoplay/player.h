// The autoplay bot's players: each knows one kind of screen (an ad, the end window, a mini-game
// board, one chapter's taps...) and, given a look at the scene, either acts on it through the
// host's finger, waits for it, or says it is not its screen. Players register themselves; the
// bot asks them in their order every look, and the first that is not `None` wins that look.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"

namespace app {
class HeadlessHost;
}

namespace app::autoplay {

enum class Outcome {
    None,     // not this player's screen
    Waiting,  // its screen, but nothing to do yet
    Acted,    // touched something that moves the game on
};

struct Context {
    HeadlessHost& host;
    AutoplayGoal goal;
    // Why the current screen cannot be played, for the stuck report; players set it.
    std::string failure;
};

class Player {
public:
    virtual ~Player() = default;
    virtual Outcome Play(Context& context) = 0;
};

// Lower orders are asked first: what covers the screen comes before what lies under it.
namespace order {
constexpr int Ads = 100;
constexpr int Prompts = 200;
constexpr int EndWindow = 300;
constexpr int Decor = 400;
constexpr int Bubbles = 500;
constexpr int MiniGames = 600;
constexpr int Chapters = 700;
constexpr int Puzzles = 800;
constexpr int Shop = 850;
constexpr int House = 900;
}  // namespace order

struct PlayerEntry {
    const char* name;
    int order;
    std::function<std::unique_ptr<Player>()> make;
};

// Called from a static initialiser; see WH_AUTOPLAY_PLAYER.
bool RegisterPlayer(PlayerEntry entry);
// A fresh set of every registered player, in order (then by name), for one run.
std::vector<std::unique_ptr<Player>> MakePlayers();

}  // namespace app::autoplay

// Registers a default-constructible Player class at the given order.
#define WH_AUTOPLAY_PLAYER(Class, Order)                                                  \
    [[maybe_unused]] static const bool wh_autoplay_registered_##Class =                   \
        ::app::autoplay::RegisterPlayer({#Class, (Order), [] {                            \
            return std::unique_ptr<::app::autoplay::Player>(std::make_unique<Class>()); \
        }})
