#include "app/game_session.h"

#include <filesystem>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/storage.h"

namespace app {

namespace {
std::filesystem::path FindAssets() {
    // Next to the program when installed; else the source tree the program was built from.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside / "Scenes", ec)) return beside;
    }
    return std::filesystem::path(WH_SOURCE_DIR) / "assets";
}
}  // namespace

void ApplyEnvironment(const Options& options) {
    engine::Settings::Clear();
    engine::Settings::LoadFile(engine::Settings::DefaultFile());
    if (!options.settingsFile.empty()) engine::Settings::LoadFile(options.settingsFile);
    engine::Resources::SetRoot(options.assetsDir.empty() ? FindAssets() : std::filesystem::path(options.assetsDir));
    if (!options.dataDir.empty()) engine::Storage::SetDataDirectory(options.dataDir);
    engine::Application::SetQuitting(false);
}

GameSession::GameSession(const Options& options, std::unique_ptr<engine::ClockSource> clock)
    : options_(options) {
    ApplyEnvironment(options_);
    world_ = std::make_unique<engine::World>(std::move(clock));
    // The screen is the size asked for from the first frame: the view and the interface fit it.
    engine::Screen::SetSize(options_.width, options_.height);
    engine::SceneManager::LoadScene(options_.scene);
    world_->ApplySceneLoad();
}

GameSession::~GameSession() {
    engine::Application::SetQuitting(true);
    world_.reset();
}

}  // namespace app
