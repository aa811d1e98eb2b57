// The whiskerhouse command line: parses the options and runs the desktop or the headless host.
#pragma once

#include <string>

#include "app/options.h"

namespace app {
// False with `error` set on an unknown option, a bad value or an option missing the one it needs.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);
// False with `error` set when an option names what the game does not have (a test segment of
// another version, a scene that is not in the content). Needs ApplyEnvironment first.
bool CheckAgainstTheGame(const Options& options, std::string& error);
// Exit codes: 0 the run did what was asked, 1 it failed, 2 the command line is bad.
int RunFromCommandLine(int argc, char** argv);
}  // namespace app
