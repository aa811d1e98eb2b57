#include "services/dump_tools.h"

#include <filesystem>
#include <iostream>

#include "platform/analytics.h"
#include "platform/prefs.h"

namespace app_tools {

int DumpPrefs(std::ostream& out) {
    std::error_code ec;
    // A folder with no store yet holds no keys; looking must not make one.
    if (!std::filesystem::exists(engine::PlayerPrefs::DefaultFile(), ec)) {
        out << "{}\n";
        return 0;
    }
    out << engine::PlayerPrefs::Store().ToJson().dump() << '\n';
    return out ? 0 : 1;
}

int DumpPrefs() {
    return DumpPrefs(std::cout);
}

int DumpAnalytics(std::ostream& out) {
    return engine::Analytics::DumpJsonLines(engine::Analytics::Service().file(), out) ? 0 : 1;
}

int DumpAnalytics() {
    return DumpAnalytics(std::cout);
}

}  // namespace app_tools
