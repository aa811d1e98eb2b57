#include "app/game_session.h"

#include <filesystem>

#include "platform/application.h"
#include "platform/data_root.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/storage.h"

namespace app {

void ApplyEnvironment(const Options& options) {
    if (!options.dataRoot.empty())
        engine::DataRoot::Use(engine::DataRoot::Locate({}, options.dataRoot));
    engine::Settings::Clear();
    engine::Settings::LoadFile(engine::Settings::DefaultFile());
    // The player's own settings are optional: only a file that is there is read.
    std::error_code ec;
    auto own = engine::DataRoot::UserSettingsFile();
    if (!own.empty() && std::filesystem::exists(own, ec)) engine::Settings::LoadFile(own);
    if (!options.settingsFile.empty()) engine::Settings::LoadFile(options.settingsFile);
    engine::Resources::SetRoot(options.assetsDir.empty() ? engine::DataRoot::Get() / "assets"
                                                         : std::filesystem::path(options.assetsDir));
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
    // Set before the world goes, so code run during teardown can see that the application is
    // quitting.
    engine::Application::SetQuitting(true);
    world_.reset();
}

}  // namespace app
