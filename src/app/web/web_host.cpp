#include "app/web/web_host.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "app/sdl_keyboard.h"
#include "platform/app_pause.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/url.h"

extern "C" void wh_next_frame();  // web/library.js

namespace app {

namespace {

// The CSS size the page wants the canvas to have (Module.whCanvasSize), or 0 when unset.
void PageCanvasSize(int& w, int& h) {
    w = EM_ASM_INT({ return Module.whCanvasSize ? Module.whCanvasSize.w | 0 : 0; });
    h = EM_ASM_INT({ return Module.whCanvasSize ? Module.whCanvasSize.h | 0 : 0; });
}

void TellPageAutoplay(bool reached, const std::string& reason) {
    EM_ASM({ Module.whAutoplayFinished($0, UTF8ToString($1)); }, reached, reason.c_str());
}

void MainLoopFrame(void* host) { static_cast<WebHost*>(host)->Frame(); }

}  // namespace

WebHost::WebHost(const Options& options) : options_(options) {
    // Touches are the finger; they should not also arrive as a second, mouse-made pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The browser's main loop paces the frames: SDL must not also hand control back to the
    // page at every present (the bot yields on its own).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Debug::LogError(std::string("page: cannot start SDL video: ") + SDL_GetError());
        return;
    }
    PageCanvasSize(cssWidth_, cssHeight_);
    if (cssWidth_ < 1 || cssHeight_ < 1) {
        cssWidth_ = 360;
        cssHeight_ = 640;
    }
    window_ = SDL_CreateWindow("Whisker House", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               cssWidth_, cssHeight_, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::Debug::LogError(std::string("page: no canvas: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        engine::Debug::LogError(std::string("page: no renderer: ") + SDL_GetError());
        return;
    }
    ApplyOutputSize();
}

WebHost::~WebHost() {
    if (session_) session_->world().GetSubsystem<engine::RenderSystem>().SetTarget(nullptr, 1, 1);
    session_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WebHost::ApplyOutputSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w < 1 || h < 1) return;
    outputWidth_ = w;
    outputHeight_ = h;
    engine::Screen::SetSize(w, h);
    if (session_) session_->world().GetSubsystem<engine::RenderSystem>().SetTarget(renderer_, w, h);
}

bool WebHost::FollowPageSize() {
    int w = 0, h = 0;
    PageCanvasSize(w, h);
    if (w < 1 || h < 1 || (w == cssWidth_ && h == cssHeight_)) return false;
    cssWidth_ = w;
    cssHeight_ = h;
    SDL_SetWindowSize(window_, w, h);
    ApplyOutputSize();
    return true;
}

engine::Vector2 WebHost::FromWindow(float x, float y) const {
    float px = x * float(outputWidth_) / float(std::max(1, cssWidth_));
    float py = y * float(outputHeight_) / float(std::max(1, cssHeight_));
    return {px, float(outputHeight_) - py};  // the game's screen origin is the bottom-left
}

engine::Vector2 WebHost::FromTouch(float nx, float ny) const {
    return {nx * float(outputWidth_), float(outputHeight_) - ny * float(outputHeight_)};
}

void WebHost::SetPaused(bool paused) {
    if (paused == paused_ || !session_) return;
    paused_ = paused;
    engine::SendApplicationPause(session_->world(), paused);
    if (paused) engine::Storage::Persist();
}

void WebHost::HandleEvent(const SDL_Event& e) {
    using engine::Input;
    using engine::PointerPhase;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                SetPaused(true);
            else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                SetPaused(false);
            break;
        case SDL_FINGERDOWN:
            if (finger_ >= 0) break;  // one finger: a second one is ignored until the first lifts
            finger_ = e.tfinger.fingerId;
            Input::InjectPointer(PointerPhase::Down, FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == finger_)
                Input::InjectPointer(PointerPhase::Move, FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId != finger_) break;
            finger_ = -1;
            Input::InjectPointer(PointerPhase::Up, FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                 FromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectPointer(PointerPhase::Move, FromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
            InjectSdlKeyboard(e);
            break;
        default:
            break;
    }
}

void WebHost::Frame() {
    FollowPageSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (!paused_) session_->Step();
    session_->world().Render();
    SDL_RenderPresent(renderer_);
}

void WebHost::RunGame() {
    engine::Audio::SetDevice(std::make_unique<engine::MixerAudioDevice>());
    engine::Url::SetOpensForReal(true);
    session_ = std::make_unique<GameSession>(options_, engine::MakeSystemClock());
    ApplyOutputSize();
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    // The browser calls at its own frame rate; the game's clock measures what really passed.
    emscripten_set_main_loop_arg(&MainLoopFrame, this, 0, 1);
}

void WebHost::RunAutoplay() {
    std::vector<AutoplayGoal> goals;
    for (const std::string& text : [&] {
             std::vector<std::string> all{options_.autoplayUntil};
             all.insert(all.end(), options_.autoplayThen.begin(), options_.autoplayThen.end());
             return all;
         }())
        if (auto goal = ParseAutoplayGoal(text)) goals.push_back(*goal);
    Options o = options_;
    o.headless = true;
    // Lives as long as the page: the last frame stays on screen after the bot stops.
    static std::unique_ptr<HeadlessHost> host;
    host = std::make_unique<HeadlessHost>(o);
    host->world().GetSubsystem<engine::RenderSystem>().SetTarget(renderer_, outputWidth_, outputHeight_);
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    double lastShown = emscripten_get_now();
    auto show = [this] {
        if (FollowPageSize())
            host->world().GetSubsystem<engine::RenderSystem>().SetTarget(renderer_, outputWidth_, outputHeight_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }  // the bot has the finger: the page's own touches are dropped
        host->world().Render();
        SDL_RenderPresent(renderer_);
    };
    // The bot runs on the simulated clock as fast as it can; after about a browser frame's
    // worth of its frames it draws and waits for the browser's next frame, so the page paints
    // and stays responsive.
    host->SetAfterFrame([&](double) {
        double now = emscripten_get_now();
        if (now - lastShown < 12) return;
        show();
        wh_next_frame();
        lastShown = emscripten_get_now();
    });
    AutoplayResult result = Autoplay(*host, goals, [](const std::string& line) {
        std::printf("autoplay: %s\n", line.c_str());
        std::fflush(stdout);
    });
    host->SetAfterFrame(nullptr);
    show();
    engine::Storage::Persist();
    if (result.reached)
        std::printf("autoplay: goal reached\n");
    else
        std::printf("autoplay: stuck: %s\n", result.reason.c_str());
    std::fflush(stdout);
    TellPageAutoplay(result.reached, result.reason);
}

}  // namespace app
