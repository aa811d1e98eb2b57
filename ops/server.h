// The service's HTTP side, on 127.0.0.1 only (a TLS proxy in front serves the world):
//   GET  /v1/config?app_version=1.7.1&install=ID   remote configuration (ETag, If-None-Match)
//   POST /v1/events                                 one analytics batch (JSON, see batch.h)
//   GET  /healthz                                   "ok" while the store answers
// Batch answers: 200 {"stored": n} once the rows are safely kept; 400 malformed, 413 oversized,
// 429 with Retry-After when the install sends faster than its share, 503 when the store fails.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "batch.h"
#include "rate_limit.h"
#include "store.h"

namespace httplib {
class Server;
}

namespace ops {

struct ServerConfig {
    int port = 0;  // 0: any free port
    std::filesystem::path configDir;
    Limits limits;
    size_t maxBodyBytes = 1 << 20;
    double batchesPerSecond = 20;  // per install
    double burst = 40;
};

class Server {
public:
    Server(ServerConfig config, Store& store);
    ~Server();
    // Binds 127.0.0.1; the port bound (the chosen one or a free one), or -1.
    int Bind();
    // Serves until Stop() from another thread (or a signal).
    bool Listen();
    void Stop();

private:
    ServerConfig config_;
    Store& store_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace ops
