/*
 * Reads comma-separated text into one map per data line, with ReadNumbered doing the work and Read
 * dropping its line numbers. SplitLines and SplitFields cut views into the caller's text without
 * copying, so that text must outlive them; the returned rows own their strings.
 */
#include "data/csv_reader.h"

namespace {

// Keeps empty fields, so column positions hold: "a,,b" gives "a", "" and "b", and an empty line
// gives one empty piece.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(line.substr(start));
            return pieces;
        }
        pieces.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Strips the quotes before turning bars into commas: "10|5" in double quotes becomes 10,5 without
// them.
std::string CleanValue(std::string_view piece) {
    while (!piece.empty() && piece.front() == '"') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == '"') piece.remove_suffix(1);
    std::string value(piece);
    for (char& c : value)
        if (c == '|') c = ',';
    return value;
}

}  // namespace

std::string_view CSVReader::WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    // A spreadsheet saving as UTF-8 puts a byte-order mark before the first column's name.
    text = WithoutByteOrderMark(text);
    // The separators are tried in the order CR LF, LF CR, LF, CR at each position.
    std::vector<std::string_view> lines;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // A pair must be two different characters. CR LF is one line end, while LF LF is two and
        // leaves an empty line between them.
        bool pair = i + 1 < text.size() &&
                    ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
        i += pair ? 2 : 1;
        start = i;
    }
    // Runs even when the text ends with a line break, so "a\n" gives "a" and an empty last line.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view text) {
    std::vector<Row> rows;
    for (NumberedRow& r : ReadNumbered(text)) rows.push_back(std::move(r.row));
    return rows;
}

std::vector<CSVReader::NumberedRow> CSVReader::ReadNumbered(std::string_view text) {
    std::vector<NumberedRow> rows;
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return rows;

    std::vector<std::string_view> header = SplitFields(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> pieces = SplitFields(lines[i]);
        bool allEmpty = true;
        // Tests the raw pieces, before quotes are stripped, so a field holding just two double
        // quotes still keeps its line.
        for (std::string_view p : pieces) allEmpty = allEmpty && p.empty();
        if (allEmpty) continue;

        Row row;
        // Header names are used exactly as written, and values beyond the last header column are
        // dropped. If two columns share a name, the later one wins.
        for (size_t k = 0; k < header.size() && k < pieces.size(); ++k)
            row[std::string(header[k])] = CleanValue(pieces[k]);
        rows.push_back({int(i) + 1, std::move(row)});
    }
    return rows;
}
