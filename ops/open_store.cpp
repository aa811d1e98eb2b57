/*
 * Turns a store specification into an opened store, choosing the backend by its prefix; a null
 * result comes with the reason in `error`.
 */
#include <httplib.h>

#include "clickhouse_store.h"
#include "sqlite_store.h"
#include "store.h"

namespace ops {

std::unique_ptr<Store> OpenStore(const std::string& spec, std::string& error) {
    if (spec.rfind("sqlite:", 0) == 0) {
        auto store = std::make_unique<SqliteStore>(spec.substr(7));
        // The constructor reports failure through its state, so a store that did not open is
        // turned into an error here.
        if (!store->ok()) {
            error = "cannot open " + spec.substr(7) + ": " + store->openError();
            return nullptr;
        }
        return store;
    }
    if (spec.rfind("clickhouse:", 0) == 0) {
        // clickhouse:http://HOST:PORT/DATABASE
        std::string url = spec.substr(11);
        const std::string scheme = "http://";
        if (url.rfind(scheme, 0) != 0) {
            error = "a ClickHouse store is clickhouse:http://HOST:PORT/DATABASE";
            return nullptr;
        }
        std::string rest = url.substr(scheme.size());
        size_t slash = rest.find('/');
        std::string hostPort = rest.substr(0, slash);
        std::string database = slash == std::string::npos ? "whiskerhouse" : rest.substr(slash + 1);
        if (database.empty()) database = "whiskerhouse";
        // With no colon, `colon` is npos and the next line takes the whole text as host.
        // "db:9000/ops" gives db, 9000 and ops; plain "db" gives db, 8123 and whiskerhouse.
        size_t colon = hostPort.rfind(':');
        std::string host = hostPort.substr(0, colon);
        // Text that is not a number becomes 0, which the range check below refuses.
        int port = colon == std::string::npos ? 8123 : std::atoi(hostPort.c_str() + colon + 1);
        if (host.empty() || port <= 0 || port > 65535) {
            error = "bad ClickHouse address: " + url;
            return nullptr;
        }
        auto store = std::make_unique<ClickHouseStore>(host, port, database);
        if (!store->Prepare(error)) return nullptr;
        return store;
    }
    error = "a store is sqlite:PATH or clickhouse:http://HOST:PORT/DATABASE";
    return nullptr;
}

}  // namespace ops
