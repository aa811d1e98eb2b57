// What the command line asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<double> seconds;   // stop after this much game time
    std::string screenshot;          // PNG of the last frame
    int width = 720, height = 1280;  // the headless screen and screenshot; the window when `sizeSet`
    bool sizeSet = false;            // --size was given
    std::string scene = "Home";      // first scene
    std::string dataDir;
    std::string dataRoot;   // the shipped data (assets/, config/); found beside the program when empty
    std::string assetsDir;  // tests: content from another folder
    std::string settingsFile;
    bool help = false;
    bool dumpPrefs = false;
    bool dumpAnalytics = false;
    std::optional<int> testSegment;  // QA: the player's segment before start
    std::optional<engine::DateTime> clockStart;  // QA: the headless device clock's UTC start
    std::optional<uint32_t> seed;                // QA: the random draw's seed
    bool autoplay = false;           // the bot plays (headless)
    std::string autoplayUntil;       // its goal: "story:N", "vl:N" or "mm:N"
    std::vector<std::string> autoplayThen;  // goals played in turn after that one
    std::string shotsDir;                   // QA: the bot's pictures of each puzzle and the house
    std::string framingWaivers;      // a file of framing breaches known and awaiting a mend
    bool framingSurvey = false;      // the bot plays on past framing breaches and lists them all
};

}  // namespace app
