// Command-line tools over the player's data folder (the front end wires them to options).
#pragma once

#include <iosfwd>

namespace app_tools {

// --dump-prefs: every stored preference key with its value, as one JSON object (sorted by key)
// on one line. 0 on success.
int DumpPrefs(std::ostream& out);
int DumpPrefs();  // to standard output
// --dump-analytics: the stored analytics events and user properties, one JSON object per line,
// oldest first. 0 on success, 1 when the store cannot be read.
int DumpAnalytics(std::ostream& out);
int DumpAnalytics();

}  // namespace app_tools
