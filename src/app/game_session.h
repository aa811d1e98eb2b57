// One run of the game: settings, data folder, assets, the world and its first scene. The
// desktop and headless hosts each own one and differ only in clock, input and presentation.
#pragma once

#include <memory>

#include "app/options.h"
#include "platform/clock.h"
#include "platform/world.h"

namespace app {

class GameSession {
public:
    GameSession(const Options& options, std::unique_ptr<engine::ClockSource> clock);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& world() { return *world_; }
    const Options& options() const { return options_; }
    // One frame of the game.
    void Step() { world_->Step(); }

private:
    Options options_;
    std::unique_ptr<engine::World> world_;
};

// Settings, assets and data folder as the options say; shared by hosts and tools.
void ApplyEnvironment(const Options& options);

}  // namespace app
