// A bucket per install: `burst` batches at once, refilled at `perSecond`. Buckets of installs
// quiet for a while are forgotten so the map does not grow without end.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ops {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // True when the install may send now (and takes one from its bucket); otherwise false with
    // the seconds until it may.
    bool Take(const std::string& install, double& retryAfterSeconds, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace ops
