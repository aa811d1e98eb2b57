/*
 * Drives a headless game towards numbered goals by looping over single looks at the screen until a
 * progress counter is high enough or a limit runs out. RunAutoplay parses the goals, builds the
 * host and turns the result into an exit code; Autoplay holds the loop, and PlayScreen is the same
 * loop ended by a caller's condition instead of a counter. Both loops hand each look to Look,
 * which asks the players in order and moves the host's clock on when none of them acted. Limits
 * are measured on that host clock, so they count played time. Progress is read back from the
 * game's own data, never inferred from what a player reported.
 */
#include "app/autoplay/autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "app/autoplay/shots.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"

namespace app {

// Splits at the first colon, so "vl:12" gives the kind "vl" and the number "12". The kind must
// match exactly, and a second colon fails the digit check below.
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
    // Six digits at most keeps the value within int for atoi, which reports no overflow. The digit
    // loop then rules out signs, spaces and trailing text that atoi would let through.
    if (number.empty() || number.size() > 6) return std::nullopt;
    for (char c : number)
        if (c < '0' || c > '9') return std::nullopt;
    goal.level = std::atoi(number.c_str());
    // Zero passes the digit check, as in "story:0", so it is turned away here.
    if (goal.level < 1) return std::nullopt;
    return goal;
}

namespace {

// The counters the goals are measured on, as the record and the preferences hold them.
struct Progress {
    // Equality covers all three counters, so a change in one that is not the goal's still counts
    // as progress.
    int story = 1, vl = 1, mm = 1;
    bool operator==(const Progress&) const = default;
};

Progress ReadProgress(HeadlessHost& host) {
    Progress p;
    // Before the manager wakes the story counter is unknown; 0 reaches no goal.
    GameManager* gm = autoplay::FindActive<GameManager>(host);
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
    if (autoplay::FindActive<MarshmallowGameplay>(host)) s += ", marshmallow board";
    return s;
}

}  // namespace

namespace {

// One look at the screen: the first player whose screen it is acts or waits; nothing acting
// lets a tenth of a second of play go by.
autoplay::Outcome Look(std::vector<std::unique_ptr<autoplay::Player>>& players, HeadlessHost& host,
                       const AutoplayGoal& goal, std::string& failure) {
    // Built anew for each look, so a failure text left by an earlier look cannot turn up in a
    // later stuck report.
    autoplay::Context context{host, goal, {}};
    autoplay::Outcome o = autoplay::Outcome::None;
    for (auto& player : players) {
        o = player->Play(context);
        // Waiting ends the search as well as Acted: a player that owns the screen keeps those
        // after it from touching what lies underneath.
        if (o != autoplay::Outcome::None) break;
    }
    failure = context.failure;
    // This step also lets the idle limit come due, since looks that do nothing would otherwise
    // leave the clock where it was.
    if (o != autoplay::Outcome::Acted) host.StepSeconds(0.1);
    return o;
}

}  // namespace

AutoplayResult Autoplay(HeadlessHost& host, const AutoplayGoal& goal,
                        const std::function<void(const std::string&)>& print,
                        const AutoplayLimits& limits) {
    return Autoplay(host, std::vector<AutoplayGoal>{goal}, print, limits);
}

AutoplayResult Autoplay(HeadlessHost& host, const std::vector<AutoplayGoal>& goals,
                        const std::function<void(const std::string&)>& print,
                        const AutoplayLimits& limits) {
    std::vector<std::unique_ptr<autoplay::Player>> players = autoplay::MakePlayers();
    // The starting counters are the baseline, so levels finished before this run are not printed.
    Progress last = ReadProgress(host);
    double lastAction = host.clock().RealSeconds();
    double levelStart = lastAction;
    // The range is half open: a counter going from 3 to 5 prints levels 3 and 4, both with the
    // same time. A counter that went down prints nothing.
    auto report = [&](const char* kind, int from, int to, double now) {
        for (int level = from; level < to; ++level) {
            char line[96];
            std::snprintf(line, sizeof line, "%s level %d finished after %.1f s", kind, level,
                          now - levelStart);
            print(line);
        }
    };
    for (const AutoplayGoal& goal : goals) {
        for (;;) {
            double now = host.clock().RealSeconds();
            Progress p = ReadProgress(host);
            if (!(p == last)) {
                // Zero means the manager was not awake at the last reading. Without this check,
                // its first real value, say 5, would print levels 0 to 4 as finished.
                if (last.story > 0) report("story", last.story, p.story, now);
                report("vl", last.vl, p.vl, now);
                report("mm", last.mm, p.mm, now);
                last = p;
                levelStart = now;
                lastAction = now;
            }
            // Tested before any look, so a goal the saved state already meets is passed without a
            // tap.
            if (CounterOf(p, goal.kind) >= goal.level) break;
            if (limits.stop && limits.stop()) return {false, "stopped"};

            std::string failure;
            // The count before the look doubles as the index of the first refusal the look adds,
            // which is the one reported.
            size_t refused = host.refusals().size();
            autoplay::Outcome o = Look(players, host, goal, failure);
            // Read again because the look itself can take game time.
            now = host.clock().RealSeconds();
            if (host.refusals().size() > refused)
                return {false, "the finger was refused: " + host.refusals()[refused] + " (" +
                                   std::string(KindName(goal.kind)) + " goal " +
                                   std::to_string(goal.level) + "; " + DescribeScreen(host) + ")"};
            if (limits.stopOnFramingBreach && host.watcher().breach())
                return {false, *host.watcher().breach()};
            // Only an action restarts the idle time; a player that keeps waiting still runs into
            // the limit.
            if (o == autoplay::Outcome::Acted) lastAction = now;
            auto where = [&] {
                return std::string(KindName(goal.kind)) + " goal " + std::to_string(goal.level) +
                       " at " + std::to_string(CounterOf(p, goal.kind)) + "; " +
                       DescribeScreen(host);
            };
            if (now - lastAction >= limits.idleSeconds)
                return {false, "nothing to do for " + std::to_string(int(limits.idleSeconds)) +
                                   " s (" + where() + (failure.empty() ? "" : "; " + failure) +
                                   ")"};
            // Actions do not restart this time, only a counter change does, so a bot that keeps
            // tapping without getting anywhere is stopped too.
            if (now - levelStart >= limits.levelSeconds)
                return {false, "one level took over " + std::to_string(int(limits.levelSeconds)) +
                                   " s (" + where() + ")"};
        }
    }
    return {true, ""};
}

// No counters are read here, so levelSeconds bounds the whole call from its start.
AutoplayResult PlayScreen(HeadlessHost& host, const std::function<bool()>& done,
                          const AutoplayLimits& limits) {
    std::vector<std::unique_ptr<autoplay::Player>> players = autoplay::MakePlayers();
    double start = host.clock().RealSeconds();
    double lastAction = start;
    // Only fills the players' context; its default level is never tested in this loop.
    AutoplayGoal goal;
    while (!done()) {
        std::string failure;
        size_t refused = host.refusals().size();
        if (Look(players, host, goal, failure) == autoplay::Outcome::Acted)
            lastAction = host.clock().RealSeconds();
        if (host.refusals().size() > refused)
            return {false, "the finger was refused: " + host.refusals()[refused]};
        if (limits.stopOnFramingBreach && host.watcher().breach())
            return {false, *host.watcher().breach()};
        double now = host.clock().RealSeconds();
        if (now - lastAction >= limits.idleSeconds)
            return {false, "nothing to do for " + std::to_string(int(limits.idleSeconds)) + " s" +
                               (failure.empty() ? "" : " (" + failure + ")")};
        if (now - start >= limits.levelSeconds)
            return {false,
                    "the screen took over " + std::to_string(int(limits.levelSeconds)) + " s"};
    }
    return {true, ""};
}

// Exits with 0 when every goal is reached without a breach, 1 when stuck or breached, and 2 for a
// goal that does not parse.
int RunAutoplay(const Options& options) {
    std::vector<std::string> texts{options.autoplayUntil.empty() ? std::string("story:21")
                                                                 : options.autoplayUntil};
    texts.insert(texts.end(), options.autoplayThen.begin(), options.autoplayThen.end());
    std::vector<AutoplayGoal> goals;
    // Every goal is parsed before the host is made, so a typo in the last one fails at once and
    // not after a long run.
    for (const std::string& text : texts) {
        auto parsed = ParseAutoplayGoal(text);
        if (!parsed) {
            std::fprintf(stderr, "whiskerhouse: bad goal %s (story:N, vl:N or mm:N)\n",
                         text.c_str());
            return 2;
        }
        goals.push_back(*parsed);
    }
    Options o = options;
    o.headless = true;
    HeadlessHost host(o);
    std::unique_ptr<Shots> shots;
    if (!o.shotsDir.empty()) {
        shots = std::make_unique<Shots>(o.shotsDir, o.width, o.height);
        // The callback refers to the local shots and host, so both must stay in place while frames
        // run.
        host.SetAfterFrame([&](double) { shots->AfterFrame(host); });
    }
    AutoplayLimits limits;
    // A survey plays on past breaches to collect them all; they are listed below and still make
    // the exit code 1.
    limits.stopOnFramingBreach = !options.framingSurvey;
    AutoplayResult result = Autoplay(
        host, goals,
        [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            // Flushed per line so that progress shows at once even when the output goes to a pipe
            // or file.
            std::fflush(stdout);
        },
        limits);
    // The picture of the free house needs it on screen a while after the last goal.
    if (shots && result.reached) host.StepSeconds(Shots::HOUSE_SECONDS + 0.5);
    for (const std::string& waived : host.watcher().waived())
        std::printf("waived (awaiting its mend): %s\n", waived.c_str());
    if (options.framingSurvey)
        for (const std::string& breach : host.watcher().breaches()) std::printf("%s\n", breach.c_str());
    // Comes before the success branch because the run can be reached and still hold a breach, from
    // a survey or from the extra seconds stepped for the picture.
    if (result.reached && host.watcher().breach()) {
        std::printf("%s\n", host.watcher().Summary().c_str());
        return 1;
    }
    if (result.reached) {
        for (const AutoplayGoal& goal : goals)
            std::printf("autoplay: goal %s:%d reached\n", KindName(goal.kind), goal.level);
        std::printf("%s\n", host.watcher().Summary().c_str());
        return 0;
    }
    std::fprintf(stderr, "autoplay: stuck: %s\n", result.reason.c_str());
    std::printf("%s\n", host.watcher().Summary().c_str());
    return 1;
}

}  // namespace app
