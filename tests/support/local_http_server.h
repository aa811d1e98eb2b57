// An HTTP server on 127.0.0.1 at an ephemeral port, run by the test itself, and a world loop
// that waits for answers from the real socket.
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/settings.h"
#include "support/test_world.h"

namespace testing_support {

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    // Add handlers to `server` first, then start it.
    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

// A local port that refuses connections: bound, never listening, held while alive.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Sets a setting for one test and puts the old value back.
class ScopedSetting {
public:
    ScopedSetting(std::string key, std::string value)
        : key_(std::move(key)), previous_(engine::Settings::Find(key_)) {
        engine::Settings::Set(key_, std::move(value));
    }
    ~ScopedSetting() { engine::Settings::Set(key_, previous_.value_or("")); }

private:
    std::string key_;
    std::optional<std::string> previous_;
};

// Steps game time until `done`, pausing briefly between frames only so that the worker thread
// can talk to the socket. False when it never happens within the bound.
template <class Done>
bool StepUntil(TestWorld& t, Done done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        t.Step();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace testing_support
