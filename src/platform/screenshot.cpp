/*
 * Draws one frame of a world off screen by lending its render system a temporary software
 * renderer, then handing the earlier target back. The screen size is borrowed and restored the
 * same way, and both change only once the surface and renderer exist. SavePng builds on this and
 * frees the surface itself.
 */
#include "platform/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace engine::Screenshot {

SDL_Surface* RenderToSurface(World& world, int width, int height) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        Debug::LogError("screenshot: bad size " + std::to_string(width) + "x" +
                        std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Debug::LogError(std::string("screenshot: no surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Debug::LogError(std::string("screenshot: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    RenderSystem& rs = world.GetSubsystem<RenderSystem>();
    SDL_Renderer* previous = rs.target();
    int previousW = rs.width(), previousH = rs.height();
    int screenW = Screen::width(), screenH = Screen::height();
    Screen::SetSize(width, height);
    rs.SetTarget(renderer, width, height, surface);
    rs.DrawFrame(false);  // a picture of this frame, whatever it waits for
    SDL_RenderPresent(renderer);
    // The old target must return before the renderer is destroyed, or the render system would keep
    // a dangling pointer.
    rs.SetTarget(previous, previousW, previousH);
    Screen::SetSize(screenW, screenH);
    // Destroying a software renderer leaves its surface alive, so the finished pixels can pass to
    // the caller.
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool SavePng(World& world, const std::string& file, int width, int height) {
    SDL_Surface* surface = RenderToSurface(world, width, height);
    if (!surface) return false;
    // IMG_SavePNG returns 0 on success.
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Debug::LogError("screenshot: cannot write " + file + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::Screenshot
