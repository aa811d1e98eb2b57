// A throw-away data folder: the preference store and the analytics store of the test live in it
// and are reopened there; the default folder comes back after.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "platform/analytics.h"
#include "platform/prefs.h"
#include "platform/storage.h"

namespace testing_support {

class TempDataDir {
public:
    TempDataDir() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("wh_data_" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        engine::Storage::SetDataDirectory(dir_);
        engine::PlayerPrefs::Reopen();
        engine::Analytics::Service().Close();
    }
    ~TempDataDir() {
        engine::PlayerPrefs::Reopen();
        engine::Analytics::Service().Close();
        engine::Storage::SetDataDirectory({});  // the default folder again, found on next use
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A restart of the app: what was not flushed is lost, the files are read again.
    void Restart() {
        engine::PlayerPrefs::Reopen();
        engine::Analytics::Service().Close();
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
