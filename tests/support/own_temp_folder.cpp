// Every test program works in a temp folder of its own, removed when it ends: the files the
// tests write there (screenshots, settings, the default data folder) are not met by another
// test program running at the same time, on this checkout or another.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnTempFolder {
public:
    OwnTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wh_test_XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;  // the shared temp folder, as before
        dir_ = pattern;
        setenv("TMPDIR", dir_.c_str(), 1);
        // The player's own folders (saves, analytics, settings) default to places under these.
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }
    ~OwnTempFolder() {
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

const OwnTempFolder gOwnTempFolder;

}  // namespace
