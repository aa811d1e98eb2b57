// The autoplay bot: plays from the saved state the way a player does, through taps on the
// headless host only, until a goal counter is reached. It reads the scene to decide what to tap;
// each kind of screen it meets has its own small player.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

class HeadlessHost;

struct AutoplayGoal {
    enum class Kind { Story, VexaLumo, Marshmallow };
    Kind kind = Kind::Story;
    int level = 21;  // reached once the kind's counter is at least this
};

// "story:N", "vl:N" or "mm:N" with N >= 1; nullopt for anything else.
std::optional<AutoplayGoal> ParseAutoplayGoal(const std::string& text);

struct AutoplayLimits {
    double idleSeconds = 60;        // nothing to do for this long: stuck
    double levelSeconds = 20 * 60;  // one level taking this long: stuck
    // Asked before every look; true ends the run there, not reached, with the reason "stopped"
    // (a benchmark's frame budget). Empty: never.
    std::function<bool()> stop;
    bool stopOnFramingBreach = true;  // a framing breach fails the run at once
};

struct AutoplayResult {
    bool reached = false;
    std::string reason;  // why it stopped when not reached
};

// Plays on `host` until the goal holds or the bot is stuck. `print` gets one line per finished
// level.
AutoplayResult Autoplay(HeadlessHost& host, const AutoplayGoal& goal,
                        const std::function<void(const std::string&)>& print,
                        const AutoplayLimits& limits = {});
// The goals in turn, with one set of players (so their habits, such as every second décor
// choice taking the video, run on across goals). Stops at the first goal it is stuck on.
AutoplayResult Autoplay(HeadlessHost& host, const std::vector<AutoplayGoal>& goals,
                        const std::function<void(const std::string&)>& print,
                        const AutoplayLimits& limits = {});
// Plays whatever is on the screen until `done()` holds or nothing moves for the limits' idle
// time; for one screen at a time, such as a mini-game board in a fixture scene.
AutoplayResult PlayScreen(HeadlessHost& host, const std::function<bool()>& done,
                          const AutoplayLimits& limits = {});

// The command line's --autoplay: a headless host from the options, then Autoplay; the exit code.
int RunAutoplay(const Options& options);

}  // namespace app
