/*
 * Limits batches with token buckets refilled lazily: each call credits the time since that
 * install's last call, then tries to spend one token.
 */
#include "rate_limit.h"

#include <algorithm>
#include <cmath>

namespace ops {

bool RateLimiter::Take(const std::string& install, double& retryAfterSeconds, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > std::chrono::minutes(10)) {
        // A bucket full again holds nothing worth keeping.
        std::erase_if(buckets_, [&](auto& kv) {
            // Counts as if the bucket were left empty: at 20 a second, a burst of 40 is full after
            // 2 seconds.
            return std::chrono::duration<double>(now - kv.second.at).count() * perSecond_ >= burst_;
        });
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(install, Bucket{burst_, now});
    Bucket& b = it->second;
    double elapsed = std::max(0.0, std::chrono::duration<double>(now - b.at).count());
    b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    b.at = now;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // With 0.5 tokens at 20 a second the wait is 0.025 seconds.
    retryAfterSeconds = perSecond_ > 0 ? (1.0 - b.tokens) / perSecond_ : 60.0;
    return false;
}

}  // namespace ops
