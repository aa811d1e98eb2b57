/*
 * Connects the HTTP routes to configuration files, the rate limiter and the store. The constructor
 * registers the handlers; Bind must then succeed before Listen, which blocks until Stop. An event
 * batch is parsed first, then charged to its install, then stored, so malformed batches cost no
 * tokens and refused ones never reach the store.
 */
#include "server.h"

#include <httplib.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "remote_config_files.h"

namespace ops {

namespace {
void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}
}  // namespace

Server::Server(ServerConfig config, Store& store)
    : config_(std::move(config)),
      store_(store),
      limiter_(config_.batchesPerSecond, config_.burst),
      http_(std::make_unique<httplib::Server>()) {
    http_->set_payload_max_length(config_.maxBodyBytes);

    http_->Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok\n", "text/plain");
    });

    http_->Get("/v1/config", [this](const httplib::Request& req, httplib::Response& res) {
        std::string version = req.get_param_value("app_version");
        std::string install = req.get_param_value("install");
        // An empty install is allowed and gets only the keys rolled out to everyone.
        if (!install.empty() && !IsInstallId(install)) {
            Answer(res, 400, {{"error", "install: 32 lowercase hexadecimal digits expected"}});
            return;
        }
        int status = 0;
        std::string error;
        auto served = ConfigFor(config_.configDir, version, install, status, error);
        if (!served) {
            Answer(res, status, {{"error", error}});
            return;
        }
        res.set_header("ETag", served->etag);
        // Caches may keep the answer but must ask again before using it, which is what the ETag
        // serves.
        res.set_header("Cache-Control", "no-cache");
        if (EtagMatches(req.get_header_value("If-None-Match"), served->etag)) {
            res.status = 304;
            return;
        }
        res.set_content(served->body, "application/json");
    });

    http_->Post("/v1/events", [this](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        auto rows = ParseBatch(req.body, config_.limits, error);
        if (!rows) {
            // The status depends on how ParseBatch words its error: a text not starting with "too
            // many" answers 400.
            bool tooMany = error.rfind("too many", 0) == 0;
            Answer(res, tooMany ? 413 : 400, {{"error", error}});
            return;
        }
        if (!rows->empty()) {
            double wait = 0;
            // The whole batch costs one token, charged to the install of its first row.
            if (!limiter_.Take(rows->front().install, wait)) {
                // Rounded up, since 0.025 seconds cut to 0 would invite an immediate retry.
                res.set_header("Retry-After", std::to_string(int(std::ceil(wait))));
                Answer(res, 429, {{"error", "too many batches; try again later"}});
                return;
            }
        }
        if (!store_.Insert(*rows, error)) {
            std::fprintf(stderr, "whiskerhouse-ops: store: %s\n", error.c_str());
            Answer(res, 503, {{"error", "the store is not available"}});
            return;
        }
        // Counts the rows of the batch, including those the store already had.
        Answer(res, 200, {{"stored", rows->size()}});
    });
}

// Defined here, where httplib::Server is a complete type, as the unique_ptr needs to delete it.
Server::~Server() = default;

int Server::Bind() {
    if (config_.port == 0) return http_->bind_to_any_port("127.0.0.1");
    return http_->bind_to_port("127.0.0.1", config_.port) ? config_.port : -1;
}

bool Server::Listen() { return http_->listen_after_bind(); }

void Server::Stop() { http_->stop(); }

}  // namespace ops
