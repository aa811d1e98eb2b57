// The whiskerhouse command line: parses the options and runs the desktop or the headless host.
#pragma once

#include <string>

#include "app/options.h"

namespace app {
// False with `error` set on an unknown option or a bad value.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);
int RunFromCommandLine(int argc, char** argv);
}  // namespace app
