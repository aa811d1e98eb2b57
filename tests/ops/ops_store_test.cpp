// Both stores keep a batch sent again once, keep values as data, and report per day, segment
// and level. ClickHouse runs against a real server: CI starts one on a port of its own and names
// it in WH_TEST_CLICKHOUSE_PORT (see .ci/run); without it that test is skipped, not passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "batch.h"
#include "clickhouse_store.h"
#include "sqlite_store.h"
#include "support/temp_data_dir.h"

namespace {

// Gives 0 when the variable is unset, and atoi also gives 0 for text that is not a number, so the
// caller's test for a port above 0 covers both.
int ClickHousePort() {
    const char* p = std::getenv("WH_TEST_CLICKHOUSE_PORT");
    return p ? std::atoi(p) : 0;
}

ops::Row MakeRow(const std::string& install, uint64_t seq, std::string kind, std::string name,
                 std::string value = "", std::string params = "") {
    ops::Row r;
    r.install = install;
    r.seq = seq;
    // The last digit of the sequence number fills the seconds: 3 gives 09:00:03.000Z. The
    // remainder keeps the field two digits wide, so 13 would give 03 again.
    r.time = "2026-01-05T09:00:0" + std::to_string(seq % 10) + ".000Z";
    r.day = "2026-01-05";
    r.kind = std::move(kind);
    r.name = std::move(name);
    r.value = std::move(value);
    r.params = std::move(params);
    r.appVersion = "1.7.1";
    return r;
}

// A database of its own for one test, dropped when the test ends, also when a failed ASSERT
// returns early. The name must be declared before the store, since members are initialised in that
// order and the store is built from it.
struct Database {
    std::string name = "wh_test_" + std::to_string(std::random_device{}());
    ops::ClickHouseStore store{"127.0.0.1", ClickHousePort(), name};
    ~Database() {
        std::string answer, error;
        store.Query("DROP DATABASE IF EXISTS " + name, answer, error);
    }
};

void CheckStore(ops::Store& store, const std::string& tableName) {
    std::string error;
    const std::string a = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", b = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
    // A value shaped like SQL travels as data and comes back as it went in.
    std::string sneaky = "x'); DROP TABLE " + tableName + "; --";
    // Sequence numbers start at 1 for each install, so a row is told apart by install and number
    // together. A store that went by number alone would keep three of these six rows.
    std::vector<ops::Row> batch = {
        MakeRow(a, 1, "user_property", "test_segment", "1711"),
        MakeRow(a, 2, "event", "level_start", "", R"({"level_id":"01","level_retry":"00"})"),
        MakeRow(a, 3, "event", "purchase_item", "", nlohmann::json{{"purchase_item_id", sneaky}}.dump()),
        MakeRow(b, 1, "user_property", "test_segment", "1710"),
        MakeRow(b, 2, "event", "level_start", "", R"({"level_id":"01","level_retry":"00"})"),
        MakeRow(b, 3, "event", "level_start", "", R"({"level_id":"02","level_retry":"00"})"),
    };
    // Eighteen rows are offered over three rounds, and the export below must still hold six.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.Insert(batch, error)) << error;

    std::ostringstream out;
    ASSERT_TRUE(store.Export(out, error)) << error;
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), batch.size());
    // Index 2 relies on the export order: install a comes before b, and its rows follow by
    // sequence number, so this is the purchase.
    EXPECT_EQ(lines[2]["params"]["purchase_item_id"], sneaky);

    auto report = store.Report(error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->installs, 2);
    // Level 01 was started once by each install, level 02 by the second install alone.
    EXPECT_EQ(report->funnel["01"], 2);
    EXPECT_EQ(report->funnel["02"], 1);
    auto key1711 = std::make_pair(std::string("2026-01-05"), std::string("1711"));
    // The 2 fits the two events this install sent; its user_property row is not counted among
    // them.
    EXPECT_EQ(report->daily[key1711], (std::pair<int64_t, int64_t>{2, 1}));
    auto key1710 = std::make_pair(std::string("2026-01-05"), std::string("1710"));
    EXPECT_EQ(report->daily[key1710], (std::pair<int64_t, int64_t>{2, 1}));
}

}  // namespace

TEST(OpsStore, SqliteKeepsBatchesSentAgainOnceAndReports) {
    testing_support::TempDataDir dir;
    ops::SqliteStore store(dir.dir() / "ops.sqlite");
    ASSERT_TRUE(store.ok()) << store.openError();
    CheckStore(store, "events");
}

TEST(OpsClickHouse, BatchesSentAgainAreReadOnceAndValuesNeverBecomeQueryText) {
    // The skip has to come before Database is built, because its store takes the port as it is
    // constructed.
    if (ClickHousePort() <= 0) GTEST_SKIP() << "no ClickHouse (WH_TEST_CLICKHOUSE_PORT)";
    Database db;
    std::string error;
    ASSERT_TRUE(db.store.Prepare(error)) << error;
    CheckStore(db.store, db.name + ".events");
}
