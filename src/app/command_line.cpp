#include "app/command_line.h"

#include <cstdio>

namespace app {
int RunFromCommandLine(int argc, char** argv) {
    std::puts("whiskerhouse");
    return 0;
}
}  // namespace app
