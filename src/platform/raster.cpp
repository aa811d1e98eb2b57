#include "platform/raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/render.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {
// Allocations made while one of these lives are not reported as leaks (sanitizer builds only).
struct LibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    LibraryLeaksIgnored() { __lsan_disable(); }
    ~LibraryLeaksIgnored() { __lsan_enable(); }
#endif
};
}  // namespace

SDL_Surface* RasterSvg(const std::string& svg, Vector2 natural, int width, int height,
                       const RasterLook& look, const RunTogether* together, int bands) {
    if (width < 1 || height < 1) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    // The rasteriser keeps the aspect and fits inside the box it is given, so ask for the
    // aspect-kept size that covers the whole box; the other axis is then scaled down here, once.
    // Art stretched far out of its aspect (a small square drawn as a screen-sized dim) would
    // cover many times the box: it is made at the size that fits and scaled up instead.
    float s = std::max(width / natural.x, height / natural.y);
    float fit = std::min(width / natural.x, height / natural.y);
    if (s > fit * 1.25f) s = fit;
    int coverW = std::max(1, int(std::ceil(natural.x * s - 0.01f)));
    int coverH = std::max(1, int(std::ceil(natural.y * s - 0.01f)));
    SDL_Surface* raw = nullptr;
    if (together && size_t(coverW) * size_t(coverH) >= size_t(kBandedPixels))
        raw = RasterSvgInBands(svg, coverW, coverH, bands, *together);
    if (!raw) {
        // SDL_image 2.6 leaks the parsed picture of an SVG it finds to have no size (a
        // damaged file); that is the library's, and must not fail our leak checks.
        [[maybe_unused]] LibraryLeaksIgnored ignore;
        raw = IMG_LoadSizedSVG_RW(rw, coverW, coverH);
    }
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* out = raw->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? raw
                           : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (out != raw) SDL_FreeSurface(raw);
    if (!out) return nullptr;
    if (out->w != width || out->h != height) {
        SDL_Surface* exact =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!exact || SDL_SoftStretchLinear(out, nullptr, exact, nullptr) != 0) {
            if (exact) SDL_FreeSurface(exact);
            return out;  // drawn scaled instead
        }
        SDL_FreeSurface(out);
        out = exact;
    }
    if (!look.plain()) {
        // As the renderer tints: each channel times the tint's, over 255.
        auto mul = [](Uint32 c, Uint32 m) { return (c * m + 127) / 255; };
        for (int y = 0; y < out->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x) {
                Uint32 p = row[x];
                row[x] = mul(p >> 24, look.a) << 24 | mul((p >> 16) & 0xFF, look.r) << 16 |
                         mul((p >> 8) & 0xFF, look.g) << 8 | mul(p & 0xFF, look.b);
            }
            if (look.flipX) std::reverse(row, row + out->w);
        }
        if (look.flipY) {
            std::vector<Uint32> swap(size_t(out->w));
            for (int y = 0; y < out->h / 2; ++y) {
                auto* a = static_cast<Uint8*>(out->pixels) + y * out->pitch;
                auto* b = static_cast<Uint8*>(out->pixels) + (out->h - 1 - y) * out->pitch;
                std::memcpy(swap.data(), a, size_t(out->w) * 4);
                std::memcpy(a, b, size_t(out->w) * 4);
                std::memcpy(b, swap.data(), size_t(out->w) * 4);
            }
        }
    }
    return out;
}

bool FullyOpaque(const SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                    y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

bool UniformColor(const SDL_Surface* surface, uint32_t& argb) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->w < 1 || surface->h < 1)
        return false;
    argb = *static_cast<const Uint32*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                    y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] != argb) return false;
    }
    return true;
}

RasterTraits TraitsOf(const SDL_Surface* surface) {
    RasterTraits t;
    if (!surface) return t;
    t.opaque = FullyOpaque(surface);
    t.uniform = UniformColor(surface, t.color);
    return t;
}

// ---- RasterWorkers ----

RasterWorkers::RasterWorkers(int threads) {
    threadCount_ = std::max(1, threads);
    for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
}

bool RasterWorkers::RunBand(std::unique_lock<std::mutex>& lock, bool urgentOnly) {
    auto it = bands_.begin();
    if (urgentOnly)
        it = std::find_if(bands_.begin(), bands_.end(), [](const Band& b) { return b.urgent; });
    if (it == bands_.end()) return false;
    std::function<void()> band = std::move(it->run);
    bands_.erase(it);
    lock.unlock();
    band();
    lock.lock();
    return true;
}

void RasterWorkers::Together(std::vector<std::function<void()>>& tasks, Job& job) {
    if (tasks.empty()) return;
    auto left = std::make_shared<int>(int(tasks.size()) - 1);
    {
        std::lock_guard lock(mutex_);
        bool urgent = job.urgent;
        for (size_t i = 1; i < tasks.size(); ++i) {
            Band band{urgent,
                      [this, &task = tasks[i], left] {
                          task();
                          std::lock_guard done(mutex_);
                          --*left;
                          idle_.notify_all();
                      },
                      &job};
            // Bands of a raster the frame waits for go before those made ahead.
            if (urgent)
                bands_.push_front(std::move(band));
            else
                bands_.push_back(std::move(band));
        }
    }
    wake_.notify_all();
    idle_.notify_all();  // the main thread waiting for urgent rasters lends a hand too
    tasks[0]();
    std::unique_lock lock(mutex_);
    // Help with whatever bands are queued (ours or another raster's) until ours are all done;
    // a band never waits, so this always ends.
    while (*left > 0)
        if (!RunBand(lock)) idle_.wait(lock, [&] { return *left == 0 || !bands_.empty(); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    for (auto& job : finished_)
        if (job->surface) SDL_FreeSurface(job->surface);
}

void RasterWorkers::Submit(std::unique_ptr<Job> job) {
    {
        std::lock_guard lock(mutex_);
        if (job->urgent) {
            ++urgent_;
            queue_.push_front(std::move(job));
        } else {
            queue_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

std::vector<std::unique_ptr<RasterWorkers::Job>> RasterWorkers::TakeFinished(size_t aheadBytes) {
    std::vector<std::unique_ptr<Job>> taken;
    {
        std::lock_guard lock(mutex_);
        std::vector<std::unique_ptr<Job>> left;
        size_t ahead = 0;
        bool anyAhead = false;
        for (auto& job : finished_) {
            size_t bytes = job->surface ? size_t(job->surface->h) * size_t(job->surface->pitch) : 0;
            bool fits = aheadBytes > 0 && (!anyAhead || ahead + bytes <= aheadBytes);
            if (job->urgent) {
                taken.push_back(std::move(job));
            } else if (fits) {
                anyAhead = true;
                ahead += bytes;
                taken.push_back(std::move(job));
            } else {
                left.push_back(std::move(job));
            }
        }
        finished_ = std::move(left);
        waitingBytes_ = 0;
        for (auto& job : finished_)
            if (job->surface) waitingBytes_ += size_t(job->surface->h) * size_t(job->surface->pitch);
    }
    wake_.notify_all();  // workers held back by the finished pile go on
    return taken;
}

void RasterWorkers::WaitIdle() {
    std::unique_lock lock(mutex_);
    ++draining_;  // nothing is held back while someone waits for all of it
    wake_.notify_all();
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
    --draining_;
}

bool RasterWorkers::HeldBack() const {
    return !queue_.front()->urgent && draining_ == 0 && waitingBytes_ >= kWaitingBytes;
}

void RasterWorkers::WaitSettled() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && (queue_.empty() || HeldBack()); });
}

int RasterWorkers::urgentCount() const {
    std::lock_guard lock(mutex_);
    return urgent_ + int(std::count_if(finished_.begin(), finished_.end(),
                                       [](const std::unique_ptr<Job>& j) { return j->urgent; }));
}

size_t RasterWorkers::waitingBytes() const {
    std::lock_guard lock(mutex_);
    return waitingBytes_;
}

bool RasterWorkers::WorkOnUrgent() {
    std::unique_ptr<Job> job;
    {
        std::unique_lock lock(mutex_);
        if (urgent_ == 0) return false;
        if (queue_.empty() || !queue_.front()->urgent) {
            // The rest are being made on the workers; their bands are made here too (never
            // those of a raster made ahead, which this frame does not wait for).
            if (RunBand(lock, true)) return true;
            auto urgentBand = [this] {
                return std::any_of(bands_.begin(), bands_.end(),
                                   [](const Band& b) { return b.urgent; });
            };
            // Woken too when an urgent one is finished, so the caller takes it in at once.
            auto urgentDone = [this] {
                return std::any_of(finished_.begin(), finished_.end(),
                                   [](const std::unique_ptr<Job>& j) { return j->urgent; });
            };
            idle_.wait(lock, [&] { return urgent_ == 0 || urgentBand() || urgentDone(); });
            return urgent_ > 0;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        runningJobs_.push_back(job.get());
    }
    Make(std::move(job));
    return true;
}

bool RasterWorkers::Promote(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(),
                               [&](const std::unique_ptr<Job>& j) { return j->key == key; });
    if (queued != queue_.end()) {
        if (!(*queued)->urgent) {
            std::unique_ptr<Job> job = std::move(*queued);
            queue_.erase(queued);
            job->urgent = true;
            ++urgent_;
            queue_.push_front(std::move(job));
        }
    } else if (auto done = std::find_if(finished_.begin(), finished_.end(),
                                        [&](const std::unique_ptr<Job>& j) { return j->key == key; });
               done != finished_.end()) {
        (*done)->urgent = true;  // taken with the urgent ones, nothing left to wait for
    } else {
        auto running = std::find_if(runningJobs_.begin(), runningJobs_.end(),
                                    [&](const Job* j) { return j->key == key; });
        if (running == runningJobs_.end()) return false;
        Job* job = *running;
        if (!job->urgent) {
            job->urgent = true;
            ++urgent_;
            // Its bands not yet begun go first, for anyone waiting on urgent work to take.
            std::stable_partition(bands_.begin(), bands_.end(), [&](Band& b) {
                if (b.job == job) b.urgent = true;
                return b.job == job;
            });
        }
    }
    idle_.notify_all();
    return true;
}

void RasterWorkers::Make(std::unique_ptr<Job> job) {
    RasterLook look{job->r, job->g, job->b, job->a, job->flipX, job->flipY};
    auto started = std::chrono::steady_clock::now();
    Job& made = *job;
    RunTogether together = [this, &made](std::vector<std::function<void()>>& tasks) {
        Together(tasks, made);
    };
    job->surface = RasterSvg(job->svg, job->natural, job->width, job->height, look, &together,
                             threadCount_ + 1);
    // Looked over here rather than on the main thread as it takes the raster in.
    job->traits = TraitsOf(job->surface);
    job->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    {
        std::lock_guard lock(mutex_);
        --running_;
        runningJobs_.erase(std::find(runningJobs_.begin(), runningJobs_.end(), job.get()));
        if (job->urgent) --urgent_;
        if (job->surface) waitingBytes_ += size_t(job->surface->h) * size_t(job->surface->pitch);
        finished_.push_back(std::move(job));
    }
    idle_.notify_all();
}

void RasterWorkers::Run() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            // Ahead of need, a worker waits while the finished pile is big: the main thread
            // takes it in once a frame, and until then it sits beside the cache's budget. The
            // bands of a raster being made are always run.
            wake_.wait(lock, [this] {
                return stop_ || !bands_.empty() || (!queue_.empty() && !HeldBack());
            });
            if (stop_) return;
            if (RunBand(lock)) continue;
            job = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
            runningJobs_.push_back(job.get());
        }
        Make(std::move(job));
    }
}

}  // namespace engine
