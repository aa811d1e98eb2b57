// The store past one machine: ClickHouse over its HTTP interface. Rows go in as JSONEachRow
// data, never as query text; the table is a ReplacingMergeTree ordered by (install, seq), so a
// batch sent twice collapses to one copy, and it is read with FINAL so reports never count a
// row twice before the merge. Partitioned by month of the row's day.
#pragma once

#include <memory>
#include <string>

#include "store.h"

namespace httplib {
class Client;
}

namespace ops {

class ClickHouseStore final : public Store {
public:
    // `database` must be a plain name (letters, digits, underscores); so is the table's.
    ClickHouseStore(std::string host, int port, std::string database);
    ~ClickHouseStore() override;
    // Makes the database and table when missing; false (with `error`) when the server does not
    // answer or refuses.
    bool Prepare(std::string& error);

    bool Insert(const std::vector<Row>& rows, std::string& error) override;
    std::optional<ReportData> Report(std::string& error) override;
    bool Export(std::ostream& out, std::string& error) override;

    // A query answered as JSON lines; for checks and the benchmark.
    bool Query(const std::string& sql, std::string& answer, std::string& error);

    static bool IsPlainName(const std::string& name);
    std::string table() const { return database_ + ".events"; }

private:
    bool Post(const std::string& path, const std::string& body, std::string& answer,
              std::string& error);
    std::string host_;
    int port_;
    std::string database_;
};

// The rows as ClickHouse JSONEachRow data, one object per line.
std::string ClickHouseRows(const std::vector<Row>& rows);

}  // namespace ops
