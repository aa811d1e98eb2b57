// Fuzz target for the simple CSV reader of the content tables.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "data/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto rows = CSVReader::ReadNumbered(text);

    // Every row holds only columns of the header, and comes from a later line than the last.
    auto lines = CSVReader::SplitLines(text);
    std::set<std::string> header;
    for (size_t start = 0;;) {
        size_t comma = lines[0].find(',', start);
        header.emplace(lines[0].substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    int lastLine = 1;
    for (const auto& row : rows) {
        if (row.line <= lastLine || row.line > int(lines.size())) __builtin_trap();
        lastLine = row.line;
        for (const auto& [column, value] : row.row) {
            if (!header.count(column)) __builtin_trap();
            if (value.find('|') != std::string::npos) __builtin_trap();
        }
    }
    return 0;
}
