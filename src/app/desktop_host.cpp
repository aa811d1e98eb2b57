/*
 * Opens an SDL window and drives one GameSession inside it. The constructor builds the window, the
 * renderer and then the session, and a failure on the way leaves ok() false. Run then repeats one
 * cycle: drain the SDL events, step the session unless paused, render, present, and wait for the
 * next frame's deadline. Mouse events go through ToScreen into the game's input, while focus
 * changes go through SetPaused. The output size, refreshed by UpdateOutputSize, is shared by
 * rendering and by the mouse conversion, so both work in the same pixels.
 */
#include "app/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/sdl_keyboard.h"
#include "platform/app_pause.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "platform/ui.h"
#include "platform/url.h"

namespace app {

namespace {
constexpr int kDefaultFrameRate = 60;
constexpr int kPausedFrameRate = 10;  // keep redrawing the window, cheaply
}  // namespace

// Each step needs the one before it, so a failure returns at once and leaves the later members
// null. ok() reads those members, and the destructor checks them before releasing anything.
DesktopHost::DesktopHost(const Options& options) : options_(options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Debug::LogError(std::string("window: cannot start SDL video: ") + SDL_GetError());
        return;
    }
    // With no display SDL falls back to drawing into memory: a window nobody sees is not one,
    // unless that driver was asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        engine::Debug::LogError("window: no display to open the window on");
        return;
    }
    int w = options_.width, h = options_.height;
    if (!options_.sizeSet) {
        // A portrait 9:16 window that fits the display.
        SDL_Rect usable{0, 0, 1280, 1024};
        // If this call fails, the preset rectangle stands and gives an 800 high, 450 wide window.
        // With 720 usable pixels the height is 648 and the width 648 * 9 / 16 = 364, rounded down.
        SDL_GetDisplayUsableBounds(0, &usable);
        h = std::min(800, int(usable.h * 0.9));
        w = h * 9 / 16;
    }
    window_ = SDL_CreateWindow("Whisker House", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::Debug::LogError(std::string("window: cannot open: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // A machine without an accelerated driver still gets a window, drawn by the software renderer.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        engine::Debug::LogError(std::string("window: no renderer: ") + SDL_GetError());
        return;
    }
    engine::Audio::SetDevice(std::make_unique<engine::MixerAudioDevice>());
    engine::Url::SetOpensForReal(true);
    session_ = std::make_unique<GameSession>(options_, engine::MakeSystemClock());
    // Must come last: it uses both the renderer and the session's world.
    UpdateOutputSize();
}

DesktopHost::~DesktopHost() {
    // The render system was handed the raw renderer pointer, so it has to let go of it, and the
    // session has to end, before SDL destroys the renderer below.
    if (session_) session_->world().GetSubsystem<engine::RenderSystem>().SetTarget(nullptr, 1, 1);
    session_.reset();
    engine::Audio::SetDevice(nullptr);
    engine::Url::SetOpensForReal(false);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopHost::UpdateOutputSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A failed query or an empty output keeps the previous size, so ToScreen and the camera go on
    // with usable numbers.
    if (w < 1 || h < 1) return;
    outputWidth_ = w;
    outputHeight_ = h;
    // Screen, camera and interface all work in the renderer's pixels.
    engine::Screen::SetSize(w, h);
    auto& rs = session_->world().GetSubsystem<engine::RenderSystem>();
    rs.SetRasterWorkers(3);  // art is rasterised ahead, off the frame
    rs.SetTarget(renderer_, w, h);
}

// Mouse events arrive in window units, which on a high-DPI display are larger than output pixels.
// In a 450x800 window with a 900x1600 output, the point (225, 200) scales to (450, 400) and flips
// to (450, 1200).
engine::Vector2 DesktopHost::ToScreen(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float px = x * float(outputWidth_) / float(std::max(1, ww));
    float py = y * float(outputHeight_) / float(std::max(1, wh));
    return {px, float(outputHeight_) - py};  // the game's screen origin is the bottom-left
}

void DesktopHost::SetPaused(bool paused) {
    // Minimising can bring both a minimised and a focus-lost event; the world hears only of a real
    // change.
    if (paused == paused_) return;
    paused_ = paused;
    engine::SendApplicationPause(session_->world(), paused);
}

void DesktopHost::HandleEvents(bool& running) {
    SDL_Event e;
    // Empties the whole queue each frame. A quit request does not cut this short; Run looks at the
    // flag afterwards.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateOutputSize();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        running = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // This break leaves the switch, not the loop: other buttons are ignored because
                // only the left one plays the finger.
                if (e.button.button != SDL_BUTTON_LEFT) break;
                engine::Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN
                                                 ? engine::PointerPhase::Down
                                                 : engine::PointerPhase::Up,
                                             ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                engine::Input::InjectPointer(engine::PointerPhase::Move,
                                             ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_TEXTINPUT:
            case SDL_KEYDOWN:
                InjectSdlKeyboard(e);
                break;
            default:
                break;
        }
    }
}

int DesktopHost::Run() {
    if (!ok()) return 1;
    engine::World& world = session_->world();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    bool running = true;
    while (running) {
        HandleEvents(running);
        if (!running) break;
        if (!paused_) session_->Step();
        world.Render();
        // A frame held back while a new scene's art is made leaves the last one on screen.
        if (world.GetSubsystem<engine::RenderSystem>().lastFrameDrawn())
            SDL_RenderPresent(renderer_);
        // Tested after rendering, so the frame that reaches the limit is still drawn.
        if (options_.seconds && world.time().time >= *options_.seconds) break;

        int fps = paused_ ? kPausedFrameRate : world.time().targetFrameRate;
        if (fps <= 0) fps = kDefaultFrameRate;
        // The deadline moves by a whole period from the last deadline, not from now, so small
        // waiting errors do not add up. At 60 frames and a million ticks a second it moves 16666
        // ticks.
        next += frequency / Uint64(fps);
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(Uint32((next - now) * 1000 / frequency));
        } else if (now - next > frequency / 4) {
            // A lag under a quarter of a second keeps its deadline, and the next frames run
            // without delay until they catch up.
            next = now;  // far behind (a stall): do not try to catch up
        }
    }
    int code = 0;
    // Taken while the session is still alive, at the size in the options and not the window's
    // current one. A failed save turns the exit code into 1.
    if (!options_.screenshot.empty() &&
        !engine::Screenshot::SavePng(world, options_.screenshot, options_.width, options_.height))
        code = 1;
    return code;
}

int RunDesktop(const Options& options) {
    DesktopHost host(options);
    if (!host.ok()) {
        engine::Debug::LogError(
            "whiskerhouse: no game window; run with --headless where there is no display");
        return 1;
    }
    return host.Run();
}

}  // namespace app
