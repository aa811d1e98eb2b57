// The desktop host: a resizable portrait window on SDL2, the mouse acting as one finger, the
// real clock, SDL_mixer sound. Losing the window's focus pauses the app (the world stops
// stepping and handlers hear OnApplicationPause(true)); regaining it resumes. Closing the window
// quits. Frames are paced to Time::targetFrameRate() (60 when unset).
#pragma once

#include <memory>

#include "app/game_session.h"
#include "app/options.h"

struct SDL_Window;
struct SDL_Renderer;

namespace app {

class DesktopHost {
public:
    explicit DesktopHost(const Options& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // False when the window or renderer could not be made (logged).
    bool ok() const { return window_ && renderer_ && session_; }
    // Runs until the window closes or --seconds of game time have passed; the exit code.
    int Run();

private:
    void HandleEvents(bool& running);
    void UpdateOutputSize();
    void SetPaused(bool paused);
    engine::Vector2 ToScreen(int x, int y) const;

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<GameSession> session_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool paused_ = false;
};

// Opens the game window as the options say; the process exit code.
int RunDesktop(const Options& options);

}  // namespace app
