// What the command line takes and refuses, and the exit code a refusal gives.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_data_dir.h"

namespace {

// Builds an argc and argv pair from a list of strings and feeds it to the parser alone, then to
// the full run entry point. The first table checks acceptance and the error text, the second the
// exit code and what is written to stderr. The pointers in argv refer to the buffers of strings,
// so an Args must stay in place and unaltered while it is in use.
struct Args {
    explicit Args(std::vector<std::string> list) : strings(std::move(list)) {
        // The program name goes in before any pointer is taken, since inserting moves the strings
        // and would leave earlier pointers dangling.
        strings.insert(strings.begin(), "whiskerhouse");
        for (auto& s : strings) argv.push_back(s.data());
    }
    int argc() { return int(argv.size()); }
    std::vector<std::string> strings;
    std::vector<char*> argv;
};

}  // namespace

TEST(CommandLine, ValuesMustBeFiniteAndInRangeAndOptionsComeWithWhatTheyNeed) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* error;  // part of the message when refused
    };
    // 604800 passing and 604801 failing pin the upper limit as inclusive. 1e308 is still a finite
    // double, so it takes a range check to refuse it, unlike inf and nan.
    const Case cases[] = {
        {{"--headless", "--seconds", "2.5"}, true, ""},
        {{"--seconds", "inf"}, false, "bad value for --seconds: inf"},
        {{"--seconds", "1e308"}, false, "bad value for --seconds"},
        {{"--seconds", "nan"}, false, "bad value for --seconds"},
        {{"--seconds", "-1"}, false, "bad value for --seconds"},
        {{"--seconds", "604800"}, true, ""},
        {{"--seconds", "604801"}, false, "bad value for --seconds"},
        {{"--test-segment", "1e12"}, false, "bad value for --test-segment"},
        {{"--test-segment", "17.5"}, false, "bad value for --test-segment"},
        {{"--scene", "../../etc/passwd"}, false, "bad value for --scene"},
        {{"--scene", "ModePlay"}, true, ""},
        {{"--until", "story:3"}, false, "--until sets the bot's goal; add --autoplay"},
        {{"--then", "vl:2"}, false, "--then sets the bot's goal; add --autoplay"},
        {{"--autoplay", "--until", "story:3", "--then", "vl:2"}, true, ""},
        {{"--size", "0x100"}, false, "bad value for --size"},
        {{"--seconds"}, false, "--seconds needs S"},
        {{"--windowed"}, false, "unknown option --windowed"},
    };
    for (const Case& c : cases) {
        Args a(c.args);
        // Index 0 is the program name, so the case's own arguments start at 1; a lone option such
        // as --windowed has no index 2 to show.
        SCOPED_TRACE(a.strings[1] + (a.strings.size() > 2 ? " " + a.strings[2] : ""));
        // Fresh options and error text for each case, so nothing parsed earlier can leak into the
        // next result.
        app::Options o;
        std::string error;
        EXPECT_EQ(app::ParseCommandLine(a.argc(), a.argv.data(), o, error), c.ok) << error;
        if (!c.ok) EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Refusals that need the game's content and settings exit 2 before anything runs, as a bad
// command line.
TEST(CommandLine, WhatTheGameDoesNotHaveIsABadCommandLine) {
    testing_support::TempDataDir data;
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* says;
    };
    // The 1711 row is the accepted counterpart of the refused 99: it gets past the segment check
    // and returns 0.
    const Case cases[] = {
        {{"--scene", "Nowhere", "--headless"}, 2, "the game has no such scene"},
        {{"--test-segment", "99", "--headless"}, 2, "not a test segment of this version: 1710"},
        {{"--test-segment", "1711", "--headless", "--seconds", "0"}, 0, ""},
        {{"--until", "story:2", "--headless"}, 2, "add --autoplay"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--data-dir");
        args.push_back(data.dir().string());
        Args a(args);
        SCOPED_TRACE(a.strings[1] + " " + a.strings[2]);
        // Capturing has to start before the run and be collected before the next case, because
        // GoogleTest allows only one stderr capture at a time.
        testing::internal::CaptureStderr();
        int rc = app::RunFromCommandLine(a.argc(), a.argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.rc) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}
