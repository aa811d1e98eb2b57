/*
 * Fetches URLs with libcurl on one background thread, started by the first Send, and hands answers
 * back on the main thread. Send queues a request and wakes the thread; Run empties the queue,
 * Begin turns requests into curl transfers, and Finish passes ended ones to Deliver, which posts
 * the callback. The mutex guards the queue and the stop flag, while running transfers are touched
 * by the worker thread alone. Stopping drops queued and running requests without calling back.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/application.h"
#include "platform/http_text.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace engine {

namespace {

using http_text::Trim;

// Global setup must run once before other curl calls; call_once keeps it so even with several Http
// objects.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// ---- the worker ----

struct Http::Worker {
    struct Request {
        std::string url;
        Callback callback;
        long timeoutSeconds = 5;
    };
    // Curl holds raw pointers to this object and its error buffer, so it must stay at one address
    // and outlive its easy handle.
    struct Transfer {
        CURL* easy = nullptr;
        Callback callback;
        HttpResponse response;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    World* world = nullptr;
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::deque<Request> queue;  // guarded by mutex
    bool stopping = false;      // guarded by mutex
    // Raised when a request is queued and lowered on the main thread just before its callback, so
    // a callback reading the count does not see itself.
    std::atomic<int> pending{0};
    std::string userAgent;
    std::vector<Transfer*> inFlight;  // worker thread only

    ~Worker() {
        // The thread must be joined before the multi handle is freed, because Run uses it until it
        // leaves its loop.
        Stop();
        if (multi) curl_multi_cleanup(multi);
    }

    // May be called again, as shutdown and the destructor both do: the second call finds nothing
    // to join. The lock is released before the join, since Run needs it to see the flag.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->response.body.append(data, size * count);
        // Curl takes any other count as a write error and aborts the transfer.
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        // Every answer in a redirect chain (and an interim 100) starts with its status line;
        // only the last answer's headers are kept.
        if (line.starts_with("HTTP/")) {
            t->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                             std::string(Trim(line.substr(colon + 1))));
        }
        return size * count;
    }

    void Begin(Request& request) {
        auto* t = new Transfer;
        t->callback = std::move(request.callback);
        CURL* e = curl_easy_init();
        if (!e) {
            // Failures to start also go through Deliver, so the caller still gets its callback on
            // the main thread and the pending count comes down.
            t->response.isNetworkError = true;
            t->response.error = "cannot start a transfer";
            Deliver(t);
            return;
        }
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        // Lets Finish get from curl's handle back to this Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
        // Keeps curl from using signals for timeouts, which is not sound in a program with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Limits both the first address and later redirects to http and https, out of the many
        // schemes curl can speak.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
        // This limit covers the whole transfer, connecting and redirects included, so a slow but
        // steady download also ends when it runs out.
        curl_easy_setopt(e, CURLOPT_TIMEOUT, request.timeoutSeconds);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            t->response.isNetworkError = true;
            t->response.error = "cannot queue the transfer";
            curl_easy_cleanup(e);
            t->easy = nullptr;
            Deliver(t);
            return;
        }
        inFlight.push_back(t);
    }

    // Must read the private pointer before the easy handle is cleaned up. The Transfer leaves
    // inFlight here, so the shutdown loop in Run will not delete what Deliver now owns.
    void Finish(CURL* e, CURLcode result) {
        Transfer* t = nullptr;
        curl_easy_getinfo(e, CURLINFO_PRIVATE, &t);
        curl_multi_remove_handle(multi, e);
        inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), t), inFlight.end());
        if (result != CURLE_OK) {
            t->response.isNetworkError = true;
            // The buffer holds curl's detailed message when there is one; otherwise the general
            // text for the code is used.
            t->response.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
        } else {
            long code = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
            t->response.responseCode = code;
            // A 404 is a completed transfer: isHttpError is set, isNetworkError stays false, and
            // the body is still delivered.
            t->response.isHttpError = code >= 400;
        }
        curl_easy_cleanup(e);
        t->easy = nullptr;
        Deliver(t);
    }

    // Hands the answer to the main thread; the world outlives this thread (it joins it first).
    void Deliver(Transfer* t) {
        // The closure shares ownership, so the Transfer is freed with its last copy, whether or
        // not the callback ran.
        std::shared_ptr<Transfer> owned(t);
        std::atomic<int>* counter = &pending;
        world->PostToMainThread([owned, counter] {
            counter->fetch_sub(1);
            if (!owned->callback) return;
            // An exception from a callback is logged here and does not reach the code that runs
            // posted tasks.
            try {
                owned->callback(owned->response);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("http callback failed: ") + ex.what());
            } catch (...) {
                Debug::LogError("http callback failed");
            }
        });
    }

    void Run() {
        for (;;) {
            std::deque<Request> incoming;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Swapping empties the queue in one short step, so Send is not held up while
                // transfers are being set up.
                incoming.swap(queue);
            }
            for (auto& r : incoming) Begin(r);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // The handle and result are passed by value because Finish removes the handle from the
            // multi, after which msg is no longer valid.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            // Sleeps until a socket is ready, a timer of curl's is due, or Send/Stop wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: drop what is in flight without calling back.
        for (Transfer* t : inFlight) {
            // A handle must leave the multi before it is cleaned up. Entries here have a live one,
            // since Begin lists a Transfer only after adding it and Finish unlists it first.
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            delete t;
        }
        inFlight.clear();
    }
};

Http::Http() = default;

Http::~Http() {
    if (worker_) worker_->Stop();
}

void Http::OnShutdown() {
    if (worker_) worker_->Stop();
}

int Http::pendingCount() const {
    return worker_ ? worker_->pending.load() : 0;
}

void Http::Send(World& world, std::string url, Callback callback) {
    if (!worker_) {
        GlobalInit();
        auto w = std::make_shared<Worker>();
        w->world = &world;
        w->multi = curl_multi_init();
        w->userAgent = "WhiskerHouse/" + Application::version();
        if (!w->multi) {
            Debug::LogError("Http: cannot start the network worker");
            return;
        }
        // The thread keeps a raw pointer to the Worker, which stays put when the shared_ptr moves
        // into worker_. If curl_multi_init fails, worker_ stays empty and the next Send tries
        // again.
        w->thread = std::thread([raw = w.get()] { raw->Run(); });
        worker_ = std::move(w);
    }
    Worker::Request request;
    request.url = std::move(url);
    request.callback = std::move(callback);
    request.timeoutSeconds = Settings::GetInt("httpTimeoutSeconds", 5, 1, 600);
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->stopping) return;  // the world is ending: nobody is left to answer
        worker_->queue.push_back(std::move(request));
        // Counted under the lock, so the worker cannot take and answer the request before it is
        // counted.
        worker_->pending.fetch_add(1);
    }
    // A wake sent before the worker reaches its poll is not lost: that poll then returns at once.
    curl_multi_wakeup(worker_->multi);
}

}  // namespace engine
