// A throw-away assets folder for tests that need content files; the real root comes back after.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/resources.h"

namespace testing_support {

class TempAssets {
public:
    TempAssets() : previous_(engine::Resources::Root()) {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("wh_assets_" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Resources::SetRoot(root_);
    }
    ~TempAssets() {
        engine::Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Writes `text` at a path relative to the assets root.
    void Write(const std::string& relative, const std::string& text) {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        engine::Resources::ClearCache();
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path previous_, root_;
};

}  // namespace testing_support
