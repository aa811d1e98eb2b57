// The simple CSV reader of the content tables: the first line names the columns, every later
// line becomes a map from column name to text. There is no quoting: a comma always separates,
// a value that needs a comma writes "|" instead, and double quotes are dropped at the ends of
// a value.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CSVReader {
public:
    using Row = std::map<std::string, std::string>;

    // Lines end at CR LF, LF CR, LF or CR. Lines whose every field is empty are skipped; short
    // lines give maps without their missing columns; a text of fewer than two lines gives none.
    static std::vector<Row> Read(std::string_view text);

    // The same rows with the 1-based line each came from, for messages about content.
    struct NumberedRow {
        int line = 0;
        Row row;
    };
    static std::vector<NumberedRow> ReadNumbered(std::string_view text);

    // The text split at each line end, as the reader sees it (empty lines kept).
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The text after a UTF-8 byte-order mark at its start, if it has one.
    static std::string_view WithoutByteOrderMark(std::string_view text);
};
