// HTTP GET off the main thread. Requests run on one worker thread owned by the world; each
// answer is handed back on the main thread at the start of a later frame. When the world ends,
// transfers still in flight are dropped and their callbacks never run.
//
//   engine::Http::Get(url, [](const engine::HttpResponse& r) { if (!r.isNetworkError) ... });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/world.h"

namespace engine {

struct HttpResponse {
    // No answer at all: bad address, refused, unreachable, timed out, TLS failure.
    bool isNetworkError = false;
    // An answer whose status is 400 or above.
    bool isHttpError = false;
    long responseCode = 0;
    std::string body;
    // Why a network error happened (for logs), empty otherwise.
    std::string error;
    // Headers of the final answer (after redirects), in arrival order.
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of a header, its name matched case-insensitively; repeated headers are joined
    // with ", ". nullopt when the answer has no such header.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
};

class Http final : public Subsystem {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Starts a GET of `url` on the current world. Only http:// and https:// are fetched;
    // certificates and host names are always verified. The timeout is the setting
    // "httpTimeoutSeconds" (default 5).
    static void Get(std::string url, Callback callback);

    Http();
    ~Http() override;
    void OnShutdown() override;

    // Requests sent and not yet answered on the main thread.
    int pendingCount() const;

private:
    void Send(World& world, std::string url, Callback callback);
    struct Worker;
    std::shared_ptr<Worker> worker_;
};

}  // namespace engine
