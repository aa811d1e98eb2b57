// The embedded store: one SQLite file, WAL, a batch per transaction, (install, seq) its key.
#pragma once

#include <filesystem>
#include <mutex>

#include "store.h"

struct sqlite3;

namespace ops {

class SqliteStore final : public Store {
public:
    // Opens or makes the file; ok() is false (openError() says why) when it cannot.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    bool ok() const { return db_ != nullptr; }
    const std::string& openError() const { return openError_; }

    bool Insert(const std::vector<Row>& rows, std::string& error) override;
    std::optional<ReportData> Report(std::string& error) override;
    bool Export(std::ostream& out, std::string& error) override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string openError_;
};

}  // namespace ops
