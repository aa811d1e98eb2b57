// The still layer of a software target (declared with the render context in render.h).
#include <SDL.h>

#include <chrono>
#include <cstring>

#include "platform/render.h"

namespace engine {

namespace {
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Copies every row of `target` into or out of `pixels` (a tightly packed copy).
void CopyRows(SDL_Surface* target, std::vector<uint32_t>& pixels, bool out) {
    bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    size_t row = size_t(target->w) * 4;
    for (int y = 0; y < target->h; ++y) {
        auto* line = static_cast<uint8_t*>(target->pixels) + size_t(y) * size_t(target->pitch);
        auto* kept = reinterpret_cast<uint8_t*>(pixels.data()) + size_t(y) * row;
        if (out)
            std::memcpy(kept, line, row);
        else
            std::memcpy(line, kept, row);
    }
    if (locked) SDL_UnlockSurface(target);
}
}  // namespace

void StillLayer::Run(size_t index, RenderContext& context) {
    double started = Now();
    context.Execute(current_[index]);
    currentSeconds_[index] = Now() - started;
}

void StillLayer::Issue(DrawOp op, RenderContext& context) {
    size_t index = current_.size();
    if (index == 0) {
        holding_ = keptOps_ > 0;
        restored_ = captured_ = false;
    }
    current_.push_back(std::move(op));
    currentSeconds_.push_back(0);
    if (holding_) {
        if (index < last_.size() && current_[index].Same(last_[index])) {
            currentSeconds_[index] = lastSeconds_[index];
            if (index + 1 == keptOps_) Restore(context);
            return;
        }
        // This frame parts from the kept draws: what was held back is drawn after all.
        holding_ = false;
        keptOps_ = 0;
        for (size_t i = 0; i < index; ++i) Run(i, context);
    }
    Run(index, context);
    if (captureAt_ > 0 && index + 1 == captureAt_) Capture(context);
}

void StillLayer::Finish(RenderContext& context) {
    if (holding_) {  // the frame ended within the kept draws
        holding_ = false;
        keptOps_ = 0;
        for (size_t i = 0; i < current_.size(); ++i) Run(i, context);
    }
    captureAt_ = 0;
    if (!restored_ && !captured_) {
        keptOps_ = 0;
        // The leading draws this frame shares with the last: worth keeping when drawing them
        // costs well over a copy of the target.
        size_t same = 0;
        double cost = 0;
        while (same < current_.size() && same < last_.size() && current_[same].Same(last_[same]))
            cost += currentSeconds_[same++];
        if (same >= 2 && cost > 2 * copySeconds_) captureAt_ = same;

    }
    std::swap(last_, current_);
    std::swap(lastSeconds_, currentSeconds_);
    current_.clear();
    currentSeconds_.clear();
}

void StillLayer::Capture(RenderContext& context) {
    SDL_Surface* target = context.pixels();
    captureAt_ = 0;
    if (!target) return;
    SDL_RenderFlush(context.sdl());
    width_ = target->w;
    height_ = target->h;
    size_t size = size_t(width_) * size_t(height_);
    bool fresh = pixels_.size() != size;
    pixels_.resize(size);
    double started = Now();
    CopyRows(target, pixels_, true);
    if (!fresh) copySeconds_ = Now() - started;  // a first copy also pays for new memory
    keptOps_ = current_.size();
    captured_ = true;
}

void StillLayer::Restore(RenderContext& context) {
    holding_ = false;
    SDL_Surface* target = context.pixels();
    if (!target || target->w != width_ || target->h != height_) {
        keptOps_ = 0;
        for (size_t i = 0; i < current_.size(); ++i) Run(i, context);
        return;
    }
    SDL_RenderFlush(context.sdl());
    double started = Now();
    CopyRows(target, pixels_, false);
    copySeconds_ = Now() - started;
    restored_ = true;
    ++restores_;
}

}  // namespace engine
