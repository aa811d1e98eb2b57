// whiskerhouse-ops: the operator's service for Whisker House. See README ("Running the
// operator's service") and docs/ops-*.md.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "report.h"
#include "server.h"
#include "store.h"

namespace {

// A signal handler gets no context of its own, so main leaves the running server here for it; null
// before serving starts and after it ends.
ops::Server* gServer = nullptr;

void OnSignal(int) {
    if (gServer) gServer->Stop();
}

void Usage() {
    std::puts(
        "usage: whiskerhouse-ops serve  [--port N] [--store STORE] [--config-dir DIR]\n"
        "                               [--rate BATCHES_PER_SECOND] [--burst N]\n"
        "       whiskerhouse-ops report [--store STORE]\n"
        "       whiskerhouse-ops export [--store STORE]\n"
        "\n"
        "STORE is sqlite:PATH (default sqlite:whiskerhouse-ops.sqlite) or\n"
        "clickhouse:http://HOST:PORT/DATABASE. The service listens on 127.0.0.1 only;\n"
        "--port 0 takes a free port. It prints \"listening on 127.0.0.1:PORT\" when ready.");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Asking for help succeeds with 0, while a missing command prints the same text but exits with
    // 2, as other usage mistakes do.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        Usage();
        return args.empty() ? 2 : 0;
    }
    std::string command = args[0];
    std::string storeSpec = "sqlite:whiskerhouse-ops.sqlite";
    ops::ServerConfig config;
    config.configDir = "remote-config";
    for (size_t i = 1; i < args.size(); ++i) {
        // Reads the argument after the current option as a non-negative number and moves `i` onto
        // it. Trailing text fails the check: "20x" stops at the x. After a rejected value `i`
        // already stands on it, so "--port 70000" is reported as bad option 70000.
        auto value = [&](double& out) {
            if (i + 1 >= args.size()) return false;
            char* end = nullptr;
            out = std::strtod(args[++i].c_str(), &end);
            return *end == '\0' && out >= 0;
        };
        double n = 0;
        if (args[i] == "--store" && i + 1 < args.size()) {
            storeSpec = args[++i];
        } else if (args[i] == "--config-dir" && i + 1 < args.size()) {
            config.configDir = args[++i];
        } else if (args[i] == "--port" && value(n) && n <= 65535) {
            config.port = int(n);
        } else if (args[i] == "--rate" && value(n)) {
            config.batchesPerSecond = n;
        } else if (args[i] == "--burst" && value(n) && n >= 1) {
            config.burst = n;
        } else {
            std::fprintf(stderr, "whiskerhouse-ops: bad option %s (see --help)\n", args[i].c_str());
            return 2;
        }
    }
    // Checked before the store is opened, because opening a SQLite store creates the file when it
    // is missing and a mistyped command should not leave one behind.
    if (command != "serve" && command != "report" && command != "export") {
        std::fprintf(stderr, "whiskerhouse-ops: unknown command %s (see --help)\n", command.c_str());
        return 2;
    }

    std::string error;
    std::unique_ptr<ops::Store> store = ops::OpenStore(storeSpec, error);
    if (!store) {
        std::fprintf(stderr, "whiskerhouse-ops: %s\n", error.c_str());
        return 1;
    }
    if (command == "report") {
        auto report = store->Report(error);
        if (!report) {
            std::fprintf(stderr, "whiskerhouse-ops: %s\n", error.c_str());
            return 1;
        }
        ops::PrintReport(*report, std::cout);
        return 0;
    }
    if (command == "export") {
        if (!store->Export(std::cout, error)) {
            std::fprintf(stderr, "whiskerhouse-ops: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    // The server keeps a reference to the store, so the store must outlive it; being declared
    // earlier, it is destroyed later.
    ops::Server server(config, *store);
    int port = server.Bind();
    if (port <= 0) {
        std::fprintf(stderr, "whiskerhouse-ops: cannot listen on 127.0.0.1:%d\n", config.port);
        return 1;
    }
    // Set before the handlers are installed, so that a signal caught by them finds the server.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Printed only after Bind, with the port really bound, which matters for --port 0. The flush
    // gets the line out at once even when stdout is a pipe, where a waiting script would otherwise
    // see nothing.
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    bool ok = server.Listen();
    // Cleared while the server still exists, so a later signal does not reach a destroyed object.
    gServer = nullptr;
    return ok ? 0 : 1;
}
