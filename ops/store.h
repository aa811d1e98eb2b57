// Where the collected rows are kept: SQLite on one machine, ClickHouse past it. Either keeps
// each (install, seq) once, however often a batch is sent again.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "batch.h"

namespace ops {

// What the report is made of.
struct ReportData {
    // (day, segment) -> events that day from installs of that segment, and those installs.
    std::map<std::pair<std::string, std::string>, std::pair<int64_t, int64_t>> daily;
    // level id -> installs that started it.
    std::map<std::string, int64_t> funnel;
    int64_t installs = 0;
};

class Store {
public:
    virtual ~Store() = default;
    // Keeps the rows; true once they are safely stored (then the batch may be confirmed).
    virtual bool Insert(const std::vector<Row>& rows, std::string& error) = 0;
    virtual std::optional<ReportData> Report(std::string& error) = 0;
    // Every stored row, each (install, seq) once, as JSON lines ordered by install and seq:
    //   {"install":"...","seq":1,"time":"...","kind":"event","name":"...","value":"","params":{...}}
    virtual bool Export(std::ostream& out, std::string& error) = 0;
};

// "sqlite:PATH" or "clickhouse:http://HOST:PORT/DATABASE"; nullptr (with `error`) otherwise.
std::unique_ptr<Store> OpenStore(const std::string& spec, std::string& error);

// The rows of a report query turned into a report: the last test_segment of each install, its
// events per day, and the installs per started level.
struct InstallDay {
    std::string day, install;
    int64_t events = 0;
};
ReportData MakeReport(const std::map<std::string, std::string>& segmentOf,
                      const std::vector<InstallDay>& days,
                      const std::map<std::string, int64_t>& funnel, int64_t installs);

}  // namespace ops
