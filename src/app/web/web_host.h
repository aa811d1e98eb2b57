// The browser host: the game on the page's canvas through SDL2's emscripten back end. The
// browser owns the main loop, so each animation frame runs one step of the game; touches are
// the finger (the first finger down until it lifts), a mouse works the same. The page tells the
// host the size the canvas should have (portrait, inside the safe areas); a hidden page pauses
// the app as a lost focus does on the desktop.
#pragma once

#include <memory>

#include "app/game_session.h"
#include "app/options.h"
#include "platform/math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace app {

class WebHost {
public:
    explicit WebHost(const Options& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    bool ok() const { return window_ && renderer_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Follows the size the page asks for; true when the drawing size changed.
    bool FollowPageSize();
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    // The game on the real clock, one step per browser frame (never returns).
    void RunGame();
    // The autoplay bot on the simulated clock, drawing about once per browser frame; tells the
    // page the result and then leaves the last frame on screen.
    void RunAutoplay();
    // One browser frame of the game: page size, events, a step, the picture.
    void Frame();

private:
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool paused);
    engine::Vector2 FromWindow(float x, float y) const;
    engine::Vector2 FromTouch(float nx, float ny) const;
    void ApplyOutputSize();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<GameSession> session_;
    int outputWidth_ = 0, outputHeight_ = 0;
    int cssWidth_ = 0, cssHeight_ = 0;
    long long finger_ = -1;  // the touch that is the finger, -1 for none
    bool paused_ = false;
};

}  // namespace app
