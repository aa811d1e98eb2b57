/*
 * Prints the stored preferences and the stored analytics events as JSON text, each tool returning
 * 0 or 1 like a process exit code, with an overload for standard output.
 */
#include "services/dump_tools.h"

#include <filesystem>
#include <iostream>

#include "platform/analytics.h"
#include "platform/prefs.h"

namespace app_tools {

int DumpPrefs(std::ostream& out) {
    std::error_code ec;
    std::filesystem::path file = engine::PlayerPrefs::DefaultFile();
    // A folder with no store yet holds no keys; looking must not make one.
    bool exists = std::filesystem::exists(file, ec);
    // A lookup that itself failed (ec set) is not taken for an empty folder; it goes on to the
    // store's own trouble check.
    if (!exists && !ec) {
        out << "{}\n";
        return 0;
    }
    engine::PrefStore& store = engine::PlayerPrefs::Store();
    if (store.trouble() == engine::PrefStore::Trouble::Unreadable) {
        std::cerr << "whiskerhouse: cannot read the preference store " << file.string() << ": "
                  << (ec ? ec.message() : std::string("permission denied")) << '\n';
        return 1;
    }
    out << store.ToJson().dump() << '\n';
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
