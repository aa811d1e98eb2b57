/*
 * Keeps analytics rows in one ClickHouse table over its HTTP interface and reads them back as a
 * report or an export. Each request goes through Post: Query sends SQL as the body, while Insert
 * puts the SQL in the URL and the rows in the body. The table must exist before rows are inserted
 * or read, which Prepare sees to. A row sent twice counts once, because install and seq together
 * identify it.
 */
#include "clickhouse_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace ops {

namespace {

// Reads a JSONEachRow answer, one object a line. Blank, malformed or non-object lines are skipped,
// so a caller sees fewer entries and no error.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

// ClickHouse writes 64-bit numbers as quoted text by default.
int64_t Number(const nlohmann::json& j) {
    if (j.is_number()) return j.get<int64_t>();
    if (j.is_string()) return std::atoll(j.get<std::string>().c_str());
    // A missing key read with j["n"] arrives here as null and counts as 0.
    return 0;
}

std::string TextOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// Prepare joins the name into SQL text unquoted, so just letters, digits and underscores pass, at
// most 64 and with no leading digit: game_ops passes, 7days and a-b do not.
bool ClickHouseStore::IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// JSONEachRow matches keys to columns by name, so these keys must stay equal to the column names
// in Prepare. dump() escapes line breaks inside values, which keeps each row on its own line.
std::string ClickHouseRows(const std::vector<Row>& rows) {
    std::string out;
    for (const Row& r : rows) {
        nlohmann::json j = {{"install", r.install}, {"seq", r.seq},         {"day", r.day},
                            {"time", r.time},       {"kind", r.kind},       {"name", r.name},
                            {"value", r.value},     {"params", r.params},   {"app_version", r.appVersion}};
        out += j.dump();
        out += '\n';
    }
    return out;
}

ClickHouseStore::ClickHouseStore(std::string host, int port, std::string database)
    : host_(std::move(host)), port_(port), database_(std::move(database)) {}

ClickHouseStore::~ClickHouseStore() = default;

// Uses a new client for each call. answer is written only on success and error only on failure; a
// status other than 200 counts as failure.
bool ClickHouseStore::Post(const std::string& path, const std::string& body, std::string& answer,
                           std::string& error) {
    httplib::Client client(host_, port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(60);
    client.set_write_timeout(60);
    auto res = client.Post(path, body, "text/plain");
    if (!res) {
        error = "ClickHouse at " + host_ + ":" + std::to_string(port_) + " does not answer (" +
                httplib::to_string(res.error()) + ")";
        return false;
    }
    if (res->status != 200) {
        error = "ClickHouse answered " + std::to_string(res->status) + ": " + res->body.substr(0, 300);
        return false;
    }
    answer = res->body;
    return true;
}

bool ClickHouseStore::Query(const std::string& sql, std::string& answer, std::string& error) {
    return Post("/", sql, answer, error);
}

bool ClickHouseStore::Prepare(std::string& error) {
    if (!IsPlainName(database_)) {
        error = "not a plain database name: " + database_;
        return false;
    }
    std::string answer;
    // The && stops at the first failure, so error belongs to the step that failed. ORDER BY
    // (install, seq) is also the key by which ReplacingMergeTree drops duplicates; it does so only
    // when parts merge, hence FINAL in the reads.
    return Query("CREATE DATABASE IF NOT EXISTS " + database_, answer, error) &&
           Query("CREATE TABLE IF NOT EXISTS " + table() +
                     " (install String, seq UInt64, day Date, time String, kind String,"
                     " name String, value String, params String, app_version String)"
                     " ENGINE = ReplacingMergeTree() PARTITION BY toYYYYMM(day)"
                     " ORDER BY (install, seq)",
                 answer, error);
}

bool ClickHouseStore::Insert(const std::vector<Row>& rows, std::string& error) {
    if (rows.empty()) return true;
    // The query names only our own table; every value travels as data.
    std::string path = "/?query=" + httplib::detail::encode_query_param(
                                        "INSERT INTO " + table() + " FORMAT JSONEachRow");
    std::string answer;
    return Post(path, ClickHouseRows(rows), answer, error);
}

// Runs four queries in turn and gives up at the first failure, so a report is never built from
// only some of the answers.
std::optional<ReportData> ClickHouseStore::Report(std::string& error) {
    std::string a;
    std::map<std::string, std::string> segmentOf;
    // argMax takes the value with the highest seq, so the latest assignment wins: 1710 at seq 3
    // and 1711 at seq 8 give 1711.
    if (!Query("SELECT install, argMax(value, seq) AS segment FROM " + table() +
                   " FINAL WHERE kind = 'user_property' AND name = 'test_segment'"
                   " GROUP BY install FORMAT JSONEachRow",
               a, error))
        return std::nullopt;
    for (auto& j : JsonLines(a)) segmentOf[TextOf(j, "install")] = TextOf(j, "segment");
    std::vector<InstallDay> days;
    if (!Query("SELECT toString(day) AS day, install, count() AS n FROM " + table() +
                   " FINAL WHERE kind = 'event' GROUP BY day, install FORMAT JSONEachRow",
               a, error))
        return std::nullopt;
    for (auto& j : JsonLines(a)) days.push_back({TextOf(j, "day"), TextOf(j, "install"), Number(j["n"])});
    std::map<std::string, int64_t> funnel;
    // Counts installs, not starts: an install that starts level 01 three times adds 1. Events
    // without a level_id extract as an empty text, which HAVING drops.
    if (!Query("SELECT visitParamExtractString(params, 'level_id') AS level, uniqExact(install) AS n"
               " FROM " + table() + " FINAL WHERE kind = 'event' AND name = 'level_start'"
               " GROUP BY level HAVING level != '' FORMAT JSONEachRow",
               a, error))
        return std::nullopt;
    for (auto& j : JsonLines(a)) funnel[TextOf(j, "level")] = Number(j["n"]);
    if (!Query("SELECT uniqExact(install) AS n FROM " + table() + " FINAL FORMAT JSONEachRow", a, error))
        return std::nullopt;
    auto total = JsonLines(a);
    int64_t installs = total.empty() ? 0 : Number(total[0]["n"]);
    return MakeReport(segmentOf, days, funnel, installs);
}

// Writes one JSON object a line. The whole answer is held in memory before the first line goes
// out, so a failed query leaves out untouched.
bool ClickHouseStore::Export(std::ostream& out, std::string& error) {
    std::string a;
    if (!Query("SELECT install, seq, time, kind, name, value, params FROM " + table() +
                   " FINAL ORDER BY install, seq FORMAT JSONEachRow",
               a, error))
        return false;
    for (auto& j : JsonLines(a)) {
        std::string params = TextOf(j, "params");
        nlohmann::ordered_json line = {{"install", TextOf(j, "install")}, {"seq", Number(j["seq"])},
                                       {"time", TextOf(j, "time")},       {"kind", TextOf(j, "kind")},
                                       {"name", TextOf(j, "name")},       {"value", TextOf(j, "value")}};
        // Rows stored without params get an empty object, so each exported line has the key.
        line["params"] = params.empty() ? nlohmann::ordered_json::object()
                                        : nlohmann::ordered_json::parse(params, nullptr, false);
        out << line.dump() << '\n';
    }
    return true;
}

}  // namespace ops
