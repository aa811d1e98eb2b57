// Http for the browser: the page's own fetch (through emscripten's fetch), which runs beside
// the main loop without a thread. The same contract as the desktop's: only http and https,
// the "httpTimeoutSeconds" timeout, answers handed back at the start of a later frame, and
// nothing called back once the world has ended. Certificates are the browser's to check.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <cstring>
#include <set>

#include "platform/application.h"
#include "platform/http.h"
#include "platform/http_text.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace engine {

namespace {

using http_text::SameName;
using http_text::Trim;

bool FetchableAddress(std::string_view url) {
    auto starts = [&](std::string_view p) {
        return url.size() > p.size() && SameName(url.substr(0, p.size()), p);
    };
    return starts("http://") || starts("https://");
}

}  // namespace

// What the world's Http shares with the transfers it started; a transfer that ends after the
// world finds `world` empty and drops its answer.
struct Http::Worker {
    World* world = nullptr;
    int pending = 0;
    std::set<emscripten_fetch_t*> inFlight;

    struct Transfer {
        std::shared_ptr<Worker> owner;
        Callback callback;
    };

    static void Done(emscripten_fetch_t* fetch) {
        std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
        Worker& w = *t->owner;
        w.inFlight.erase(fetch);
        HttpResponse response;
        // Status 0 is no answer at all: refused, unreachable, timed out or blocked by the page's
        // origin rules.
        if (fetch->status == 0) {
            response.isNetworkError = true;
            response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
        } else {
            response.responseCode = fetch->status;
            response.isHttpError = fetch->status >= 400;
            response.body.assign(fetch->data, size_t(fetch->numBytes));
            size_t length = emscripten_fetch_get_response_headers_length(fetch);
            std::string text(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
            text.resize(length);
            std::string_view rest = text;
            while (!rest.empty()) {
                size_t end = rest.find('\n');
                std::string_view line = rest.substr(0, end);
                rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
                if (auto colon = line.find(':'); colon != std::string_view::npos)
                    response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                  std::string(Trim(line.substr(colon + 1))));
            }
        }
        emscripten_fetch_close(fetch);
        if (!w.world) return;  // the world has ended: nobody is left to answer
        w.world->PostToMainThread([owner = t->owner, callback = std::move(t->callback),
                                   response = std::move(response)] {
            --owner->pending;
            if (!callback) return;
            try {
                callback(response);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("http callback failed: ") + ex.what());
            } catch (...) {
                Debug::LogError("http callback failed");
            }
        });
    }

    void Stop() {
        world = nullptr;
        // Closing a transfer in flight cancels it; its callbacks never run.
        for (emscripten_fetch_t* fetch : inFlight) {
            delete static_cast<Transfer*>(fetch->userData);
            emscripten_fetch_close(fetch);
        }
        inFlight.clear();
        pending = 0;
    }
};

Http::Http() = default;

Http::~Http() {
    if (worker_) worker_->Stop();
}

void Http::OnShutdown() {
    if (worker_) worker_->Stop();
}

int Http::pendingCount() const { return worker_ ? worker_->pending : 0; }

void Http::Send(World& world, std::string url, Callback callback) {
    if (!worker_) {
        worker_ = std::make_shared<Worker>();
        worker_->world = &world;
    }
    if (!worker_->world) return;
    ++worker_->pending;
    if (!FetchableAddress(url)) {
        HttpResponse refused;
        refused.isNetworkError = true;
        refused.error = "only http and https addresses are fetched";
        world.PostToMainThread([owner = worker_, callback = std::move(callback), refused] {
            --owner->pending;
            if (callback) callback(refused);
        });
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(std::max(1, Settings::GetInt("httpTimeoutSeconds", 5))) * 1000u;
    attr.onsuccess = &Worker::Done;
    attr.onerror = &Worker::Done;
    attr.userData = new Worker::Transfer{worker_, std::move(callback)};
    if (emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str())) worker_->inFlight.insert(fetch);
}

}  // namespace engine
