/*
 * Turns the program's arguments into Options and starts the run they ask for. One table holds the
 * options, with a function per row that checks and stores the value; both the parser and the help
 * text read it. A run passes through fixed stages: parse, apply the environment, check values
 * against the game's content, seed the random draws, then hand over to the bot, the headless run
 * or the window. Arguments refused along the way end the program with code 2.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/desktop_host.h"
#include "app/framing_watcher.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "core/rand_number.h"
#include "core/utils.h"
#include "platform/resources.h"
#include "services/dump_tools.h"
#include "app/options.h"

namespace app {

namespace {

// One row of the option table. A non-null `argument` makes the parser take the next word as the
// value, and its text also serves the help and the "needs" message. `apply` may store a value
// before refusing it, so Options should not be used after a failure.
struct OptionSpec {
    const char* name;
    const char* argument;  // nullptr for a flag
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;  // false: bad argument
};

// The longest run a command line may ask for: a week of game time.
constexpr double kLongestSeconds = 7 * 24 * 3600.0;

bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12s" leaves `end` on the "s" and is
    // refused. It also reads "inf" and "nan", which isfinite turns away. `out` is written even
    // when the answer is false.
    return !s.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0;
}

// A scene is named by a plain word: the name becomes a path in the game's content.
bool IsSceneName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    // Neither a slash nor a dot passes, so the name stays a single path component under "Scenes/".
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// "yyyy-MM-ddTHH:mm:ss" (a trailing Z is allowed; a space may stand for the T) or "yyyy-MM-dd"
// for midnight, always UTC.
std::optional<engine::DateTime> ParseClock(const std::string& s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    char sep = 0;
    // %n stores how many characters were read and is not counted in the result, so 3 means year,
    // month and day. "2026-03-01" gives used = 10, its whole size; "2026-03-01T08:00:00" also
    // gives 10 but is 19 long, and goes on to the full form.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 && used == int(s.size()))
        return engine::DateTime::FromCivil(y, mo, d, 0, 0, 0, engine::DateTimeKind::Utc);
    used = 0;
    // Seven counted fields, again without %n. %c takes any character, so the separator has to be
    // checked separately.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &sec,
                    &used) != 7 ||
        (sep != 'T' && sep != ' '))
        return std::nullopt;
    std::string_view rest = std::string_view(s).substr(size_t(used));
    if (!rest.empty() && rest != "Z") return std::nullopt;
    return engine::DateTime::FromCivil(y, mo, d, h, mi, sec, engine::DateTimeKind::Utc);
}

bool ParseSize(const std::string& s, int& w, int& h) {
    // Both sides must lie in 1 to 8192. w and h are filled in as they are read, so a refused size
    // can still have changed them.
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

const std::vector<OptionSpec>& Specs() {
    // Built once, on the first call, and kept for the whole run, so the parser may hold a pointer
    // to a row. The row order is the order in the help. Flag rows return the result of an
    // assignment, which both sets the field and reports success.
    static const std::vector<OptionSpec> specs = {
        {"--headless", nullptr, "run without a window, in fixed 1/60 s steps",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--seconds", "S", "stop after S seconds of game time",
         [](Options& o, const std::string& a) {
             double v;
             // Zero is accepted, and so is exactly a week, 604800; the option is set only after
             // both checks pass.
             if (!ParseDouble(a, v) || v > kLongestSeconds) return false;
             o.seconds = v;
             return true;
         }},
        {"--screenshot", "FILE", "draw the last frame into the PNG FILE (also headless)",
         [](Options& o, const std::string& a) { o.screenshot = a; return !a.empty(); }},
        {"--size", "WxH", "the screen (default 720x1280): the window, or the headless phone and its screenshot",
         [](Options& o, const std::string& a) {
             // The parse result doubles as the mark that a size was given.
             return o.sizeSet = ParseSize(a, o.width, o.height);
         }},
        {"--scene", "NAME", "start in scene NAME instead of \"Home\"",
         [](Options& o, const std::string& a) { o.scene = a; return IsSceneName(a); }},
        {"--data-dir", "DIR", "keep the player's data in DIR",
         [](Options& o, const std::string& a) { o.dataDir = a; return !a.empty(); }},
        {"--data-root", "DIR", "read the shipped assets/ and config/ from DIR (or WH_DATA_ROOT)",
         [](Options& o, const std::string& a) { o.dataRoot = a; return !a.empty(); }},
        {"--settings", "FILE", "read settings from FILE over the shipped and the player's own",
         [](Options& o, const std::string& a) { o.settingsFile = a; return !a.empty(); }},
        {"--test-segment", "N", "QA: put the player in test segment N (e.g. 1711) before start",
         [](Options& o, const std::string& a) {
             double v;
             // Whole numbers only: 1711.5 becomes 1711 as an int, no longer equals itself and is
             // refused.
             if (!ParseDouble(a, v) || v != double(int(v)) || v > 1e9) return false;
             o.testSegment = int(v);
             return true;
         }},
        {"--clock", "UTC", "QA: start the headless device clock at UTC (2026-03-01T08:00:00)",
         [](Options& o, const std::string& a) { return (o.clockStart = ParseClock(a)).has_value(); }},
        {"--seed", "N", "QA: seed the random draws with N (headless runs log the seed they use)",
         [](Options& o, const std::string& a) {
             char* end = nullptr;
             unsigned long long v = std::strtoull(a.c_str(), &end, 10);
             // strtoull accepts a minus sign and wraps the value round, so "-18446744073709551615"
             // would read as 1 without the first-character test. A number too large for it comes
             // back as the largest 64-bit value and fails the 32-bit bound. The highest seed
             // accepted is 4294967295.
             if (a.empty() || a[0] == '-' || *end != '\0' || v > 0xFFFFFFFFull) return false;
             o.seed = uint32_t(v);
             return true;
         }},
        {"--autoplay", nullptr, "a bot plays headless until --until's goal (default story:21)",
         [](Options& o, const std::string&) { return o.autoplay = o.headless = true; }},
        {"--until", "GOAL", "the bot's goal: story:N, vl:N or mm:N (that counter reaches N)",
         [](Options& o, const std::string& a) {
             // The text itself is kept; parsing it here just reports a bad goal at once. A second
             // --until replaces the first.
             o.autoplayUntil = a;
             return app::ParseAutoplayGoal(a).has_value();
         }},
        {"--then", "GOAL", "after the goal before it, the bot plays on to GOAL (repeatable)",
         [](Options& o, const std::string& a) {
             // Goals are appended, so they keep their order on the command line.
             o.autoplayThen.push_back(a);
             return app::ParseAutoplayGoal(a).has_value();
         }},
        {"--shots", "DIR", "QA, with --autoplay: a PNG of each chapter's puzzle and the free house in DIR",
         [](Options& o, const std::string& a) { o.shotsDir = a; return !a.empty(); }},
        {"--framing-survey", nullptr,
         "the bot plays on past framing breaches and lists them all at the end (still fails)",
         [](Options& o, const std::string&) { return o.framingSurvey = true; }},
        {"--framing-waivers", "FILE",
         "framing breaches listed in FILE (known, awaiting a mend) fail nothing",
         [](Options& o, const std::string& a) { o.framingWaivers = a; return !a.empty(); }},
        {"--dump-prefs", nullptr, "print every stored preference as one JSON object and exit",
         [](Options& o, const std::string&) { return o.dumpPrefs = true; }},
        {"--dump-analytics", nullptr, "print the stored analytics events as JSON lines and exit",
         [](Options& o, const std::string&) { return o.dumpAnalytics = true; }},
        {"--help", nullptr, "list the options",
         [](Options& o, const std::string&) { return o.help = true; }},
    };
    return specs;
}

void PrintHelp() {
    std::puts("usage: whiskerhouse [options]\n\n"
              "With no options the game opens its window; --seconds and --screenshot work\n"
              "there too.\n");
    for (auto& s : Specs()) {
        std::string left = std::string(s.name) + (s.argument ? std::string(" ") + s.argument : "");
        // The left column is 22 characters wide, which "--framing-waivers FILE" fills exactly; a
        // longer row would push its help text out of line.
        std::printf("  %-22s %s\n", left.c_str(), s.help);
    }
}

}  // namespace

// Stops at the first bad argument with `error` set, leaving in `options` whatever was stored
// before it. Options may come in any order, and repeating one overwrites its value, except for
// --then.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const OptionSpec* spec = nullptr;
        // Names must match in full, so "--seconds=5" is an unknown option.
        for (auto& s : Specs())
            if (arg == s.name) spec = &s;
        if (!spec) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        std::string value;
        if (spec->argument) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + spec->argument;
                return false;
            }
            // The next word is taken whatever it looks like: "--scene --headless" tries
            // "--headless" as the scene name, which IsSceneName then refuses.
            value = argv[++i];
        }
        if (!spec->apply(options, value)) {
            error = "bad value for " + std::string(arg) + ": " + value;
            return false;
        }
    }
    // Options that only mean something beside another one.
    if (!options.autoplay && (!options.autoplayUntil.empty() || !options.autoplayThen.empty())) {
        // Tested after the loop so that --until may stand before --autoplay. When both goal
        // options were given, the message names --until.
        error = std::string(options.autoplayUntil.empty() ? "--then" : "--until") +
                " sets the bot's goal; add --autoplay";
        return false;
    }
    return true;
}

// Call this after ApplyEnvironment, since the segments and scenes it compares with come from the
// game's settings and content.
bool CheckAgainstTheGame(const Options& options, std::string& error) {
    if (options.testSegment) {
        std::vector<int> segments;
        // The message below prints these three entries by index, so a change to the count must be
        // made there too.
        for (int n = 0; n < 3; ++n) segments.push_back(Utils::GetSegmentId(n));
        if (std::find(segments.begin(), segments.end(), *options.testSegment) == segments.end()) {
            error = "--test-segment " + std::to_string(*options.testSegment) +
                    " is not a test segment of this version: " + std::to_string(segments[0]) +
                    ", " + std::to_string(segments[1]) + " or " + std::to_string(segments[2]);
            return false;
        }
    }
    // The scene is looked up even without --scene, so the default one has to exist as well.
    if (!engine::Resources::Locate("Scenes/" + options.scene, {".json"})) {
        error = "--scene " + options.scene + ": the game has no such scene";
        return false;
    }
    return true;
}

// Returns the process exit code: 2 for refused arguments, 0 after the help, otherwise what the
// dump or the run returned.
int RunFromCommandLine(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "whiskerhouse: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        PrintHelp();
        return 0;
    }
    // The dumps need the environment but not the scene or segment checks, so they leave before
    // those.
    if (options.dumpPrefs || options.dumpAnalytics) {
        ApplyEnvironment(options);
        int rc = options.dumpPrefs ? app_tools::DumpPrefs() : 0;
        // With both dumps asked for, preferences come first and a failure there skips the
        // analytics.
        if (rc == 0 && options.dumpAnalytics) rc = app_tools::DumpAnalytics();
        return rc;
    }
    // What needs the game's settings and content to check (the session reads them again).
    ApplyEnvironment(options);
    if (!CheckAgainstTheGame(options, error)) {
        std::fprintf(stderr, "whiskerhouse: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.testSegment) GameManager::qaTestSegment = options.testSegment;
    // Checked here rather than in the option's own row because --headless or --autoplay may follow
    // --clock on the command line.
    if (options.clockStart && !options.headless) {
        std::fprintf(stderr, "whiskerhouse: --clock sets the headless clock; add --headless\n");
        return 2;
    }
    // A windowed run is seeded here only on request; the headless case below makes sure there is a
    // seed.
    if (options.seed && !options.headless) RandNumber::Seed(*options.seed);
    if (options.headless) {
        // The simulated clock starts at the same moment every run, so it cannot seed the
        // draws (every fresh install drew the same segment): a run without --seed takes one
        // from the system and names it, so the run can be repeated.
        if (!options.seed) {
            // Stored back into the options, so the run started below receives the seed that was
            // printed.
            options.seed = std::random_device{}();
            std::fprintf(stderr, "whiskerhouse: random seed %u\n", unsigned(*options.seed));
        }
        RandNumber::Seed(*options.seed);
    }
    if (!options.framingWaivers.empty() && !FramingWatcher::LoadWaivers(options.framingWaivers))
        return 2;
    // Must come before the headless test: --autoplay also sets headless, so the other order would
    // never start the bot.
    if (options.autoplay) return RunAutoplay(options);
    if (options.headless) return RunHeadless(options);
    return RunDesktop(options);
}

}  // namespace app
