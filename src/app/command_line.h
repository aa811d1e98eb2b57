// The whiskerhouse command line: parses the options and runs the desktop or the headless host.
#pragma once

namespace app {
int RunFromCommandLine(int argc, char** argv);
}
