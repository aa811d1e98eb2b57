/*
 * Checks HTTP requests against servers run by the tests: what an answer holds, how failures are
 * told apart, and what happens to requests that outlive the world. Http::Get starts a request, and
 * its callback runs when a later world step hands the answer over, so tests step until it arrives.
 * Servers are created before the world and so are destroyed after it. Their handlers run on other
 * threads, which is why flags shared with them are atomic or locked.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "support/local_http_server.h"
#include "support/test_world.h"

using engine::Http;
using engine::HttpResponse;
using testing_support::LocalHttpServer;
using testing_support::RefusingPort;
using testing_support::ScopedSetting;
using testing_support::StepUntil;
using testing_support::TestWorld;

namespace {
// Sends one GET and steps the world until its answer is handed over.
std::optional<HttpResponse> Fetch(TestWorld& t, const std::string& url) {
    std::optional<HttpResponse> answer;
    Http::Get(url, [&](const HttpResponse& r) { answer = r; });
    // ASSERT cannot be used in a function that returns a value, so a timeout is recorded and an
    // empty answer returned; callers check it before reading.
    EXPECT_TRUE(StepUntil(t, [&] { return answer.has_value(); })) << url;
    return answer;
}
}  // namespace

TEST(Http, DeliversStatusHeadersAndBodyOnTheMainThread) {
    LocalHttpServer srv;
    srv.server.Get("/cat", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Cat-Name", "Mochi");
        res.set_content("meow", "text/plain");
    });
    srv.Start();
    TestWorld t;
    std::optional<HttpResponse> answer;
    std::thread::id callbackThread;
    Http::Get(srv.Url("/cat"), [&](const HttpResponse& r) {
        answer = r;
        callbackThread = std::this_thread::get_id();
    });
    EXPECT_FALSE(answer) << "answers come in a later frame, never inside Get";
    ASSERT_TRUE(StepUntil(t, [&] { return answer.has_value(); }));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_FALSE(answer->isNetworkError);
    EXPECT_FALSE(answer->isHttpError);
    EXPECT_EQ(answer->responseCode, 200);
    EXPECT_EQ(answer->body, "meow");
    EXPECT_EQ(answer->GetResponseHeader("x-cat-name"), "Mochi");
    EXPECT_EQ(answer->GetResponseHeader("X-CAT-NAME"), "Mochi");
    EXPECT_EQ(answer->GetResponseHeader("X-Dog-Name"), std::nullopt);
    EXPECT_EQ(t.world.GetSubsystem<Http>().pendingCount(), 0);
}

TEST(Http, StatusFromFourHundredIsAnHttpError) {
    struct Case {
        int status;
        bool httpError;
    };
    // The line runs at 400: 304 counts as an ordinary answer, 400 already as an error, and both
    // report their status in responseCode.
    const Case cases[] = {{200, false}, {204, false}, {304, false},
                          {400, true},  {404, true},  {500, true}};
    LocalHttpServer srv;
    srv.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // 204 and 304 carry no body; sending one would poison the reused connection.
        if (res.status != 204 && res.status != 304)
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
    });
    srv.Start();
    TestWorld t;
    for (const Case& c : cases) {
        auto answer = Fetch(t, srv.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->isNetworkError) << c.status << " " << answer->error;
        EXPECT_EQ(answer->isHttpError, c.httpError) << c.status;
        EXPECT_EQ(answer->responseCode, c.status);
    }
    auto error = Fetch(t, srv.Url("/status/500"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->body, "body of 500") << "an error answer keeps its body";
    auto missing = Fetch(t, srv.Url("/no-such-page"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isHttpError);
    EXPECT_EQ(missing->responseCode, 404);
}

TEST(Http, NoAnswerIsANetworkError) {
    RefusingPort refused;
    TestWorld t;
    // Four ways to get no answer: a refused connection, text that is no URL, an empty string and a
    // scheme other than HTTP. All still come through the callback, with code 0 and an error text.
    const std::string urls[] = {refused.Url("/"), "not a url", "", "file:///etc/hostname"};
    for (const std::string& url : urls) {
        auto answer = Fetch(t, url);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->isNetworkError) << url;
        EXPECT_FALSE(answer->isHttpError) << url;
        EXPECT_EQ(answer->responseCode, 0) << url;
        EXPECT_FALSE(answer->error.empty()) << url;
        EXPECT_TRUE(answer->headers.empty()) << url;
    }
}

TEST(Http, FollowsRedirectsAndKeepsTheLastAnswersHeaders) {
    LocalHttpServer srv;
    srv.server.Get("/old", [](const httplib::Request&, httplib::Response& res) {
        // Both hops send the same header. The result must be "last" alone, not "first, last", so
        // the headers of the redirect have to be dropped before values are joined.
        res.set_header("X-Hop", "first");
        res.set_redirect("/new");
    });
    srv.server.Get("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Hop", "last");
        res.set_content("here", "text/plain");
    });
    srv.Start();
    TestWorld t;
    auto answer = Fetch(t, srv.Url("/old"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->responseCode, 200);
    EXPECT_EQ(answer->body, "here");
    EXPECT_EQ(answer->GetResponseHeader("x-hop"), "last");
}

TEST(Http, RepeatedHeadersAreJoined) {
    HttpResponse r;
    r.headers = {{"Via", "a"}, {"Content-Type", "text/plain"}, {"via", "b"}};
    EXPECT_EQ(r.GetResponseHeader("VIA"), "a, b");
    EXPECT_EQ(r.GetResponseHeader("content-type"), "text/plain");
}

// A server that holds its answer until the test lets it go.
struct HeldServer {
    LocalHttpServer srv;
    std::mutex m;
    std::condition_variable cv;
    // Guarded by m, while the two flags below are atomic because the test reads them without the
    // lock.
    bool released = false;
    std::atomic<bool> answered{false};
    std::atomic<bool> requested{false};

    explicit HeldServer(int holdLimitSeconds) {
        srv.server.Get("/slow", [this, holdLimitSeconds](const httplib::Request&,
                                                         httplib::Response& res) {
            requested = true;
            std::unique_lock lock(m);
            // The condition is tested before sleeping, so a Release that came first is not missed.
            // The limit ends the wait even if no Release comes.
            cv.wait_for(lock, std::chrono::seconds(holdLimitSeconds), [this] { return released; });
            res.set_content("late", "text/plain");
            answered = true;
        });
        srv.Start();
    }
    void Release() {
        {
            std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    }
    // Lets a handler still waiting go on at once, so that shutting the server down need not sit
    // out the hold limit.
    ~HeldServer() { Release(); }
};

TEST(Http, SlowAnswerTimesOutAsANetworkError) {
    // The client gives up after 1 second and the server holds for 10, so the time limit is what
    // ends the request.
    ScopedSetting timeout("httpTimeoutSeconds", "1");
    HeldServer held(10);
    TestWorld t;
    auto answer = Fetch(t, held.srv.Url("/slow"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isNetworkError);
    EXPECT_FALSE(held.answered) << "the client gave up before the server answered";
}

TEST(Http, EndingTheWorldDropsTransfersInFlight) {
    HeldServer held(10);
    bool called = false;
    {
        TestWorld t;
        Http::Get(held.srv.Url("/slow"), [&](const HttpResponse&) { called = true; });
        // Without this the world could end before the request had reached the server, and nothing
        // would be in flight.
        ASSERT_TRUE(StepUntil(t, [&] { return held.requested.load(); }));
    }
    // The world ended without waiting for the held answer, and never called back.
    EXPECT_FALSE(held.answered);
    EXPECT_FALSE(called);
}

TEST(Http, AnAnswerPostedJustBeforeTheWorldEndsIsNeverDelivered) {
    LocalHttpServer srv;
    std::atomic<bool> served{false};
    srv.server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
        served = true;
    });
    srv.Start();
    bool called = false;
    {
        TestWorld t;
        Http::Get(srv.Url("/"), [&](const HttpResponse&) { called = true; });
        // Waits without stepping the world: a step could deliver the answer, and the test needs it
        // posted but not yet handed over. After 2000 rounds of 1 ms, about 2 seconds, it gives up.
        for (int i = 0; i < 2000 && !served; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(served);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the worker post it
    }
    EXPECT_FALSE(called);
}
