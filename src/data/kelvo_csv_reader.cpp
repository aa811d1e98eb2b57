/*
 * Fills C++ records from CSV text by way of tables that describe their fields. ParseCsv makes rows
 * of text; DeserializeInto then reads one record per starting row and lets Build descend into
 * nested records and lists, while DeserializeIdValueInto fills a single object from an id column
 * and a value column. Nested types are looked up by full name in a registry shared by the whole
 * process behind a mutex, so they must be registered before a read needs them. Errors travel as
 * text, with an empty string for success, and the first one stops the read.
 */
#include "data/kelvo_csv_reader.h"

#include "data/csv_reader.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/log.h"

namespace Kelvo::CsvTools {

namespace detail {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}
// A function-local static is built on first use, so a registration made during static
// initialisation finds it ready. The transparent comparator lets FindTable search by string_view
// without building a string.
std::map<std::string, RecordTable, std::less<>>& Registry() {
    static std::map<std::string, RecordTable, std::less<>> registry;
    return registry;
}
}  // namespace

bool ParseFloating(std::string_view cell, double& out) {
    std::string_view s = Trim(cell);
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The whole cell must be consumed: "12abc" fails, although out has by then been set to 12.
    return ec == std::errc() && ptr == end;
}

bool ParseInteger(std::string_view cell, long long minValue, long long maxValue, long long& out) {
    std::string_view s = Trim(cell);
    if (s.find('.') != std::string_view::npos) {
        // Read as a float, then rounded to the nearest integer with halves to the even one.
        double d = 0;
        if (!ParseFloating(s, d)) return false;
        float f = static_cast<float>(d);
        if (!std::isfinite(d) || !std::isfinite(f)) return false;
        // Halves go to the even neighbour under the default rounding mode: "2.5" gives 2 and "3.5"
        // gives 4. Going through float also limits precision, so "16777217.0" gives 16777216.
        double r = std::nearbyint(double(f));
        if (r < double(minValue) || r > double(maxValue)) return false;
        out = static_cast<long long>(r);
        return true;
    }
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    long long v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || ptr != end || v < minValue || v > maxValue) return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view cell, bool& out) {
    std::string_view s = Trim(cell);
    // Lowers just the first argument, so the second must already be in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsNoCase(s, "true")) {
        out = true;
        return true;
    }
    if (equalsNoCase(s, "false")) {
        out = false;
        return true;
    }
    return false;
}

std::vector<std::string_view> SplitArrayCell(std::string_view cell) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Runs one step past the end so that the last piece is stored too: "1,2~3" gives three pieces,
    // "1," gives "1" and an empty one, and an empty cell gives one empty piece.
    for (size_t i = 0; i <= cell.size(); ++i) {
        if (i == cell.size() || cell[i] == ',' || cell[i] == '~') {
            pieces.push_back(cell.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::string ConversionError(std::string_view cell, std::string_view field) {
    return "Value is not valid: \"" + std::string(cell) + "\" for " + std::string(field);
}

std::string FullNameOf(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && raw ? std::string(raw.get()) : std::string(type.name());
}

void RegisterTable(const RecordTable& table) {
    std::lock_guard lock(RegistryLock());
    // The first type to take a name keeps it.
    if (!Registry().emplace(table.fullName, table).second)
        engine::Debug::LogError("CSV record name taken twice: " + table.fullName);
}

namespace {
const RecordTable* FindTable(std::string_view fullName) {
    std::lock_guard lock(RegistryLock());
    auto it = Registry().find(fullName);
    // The pointer is used after the lock is released. That works because a std::map does not move
    // its elements on insertion, and a taken name is not overwritten.
    return it == Registry().end() ? nullptr : &it->second;
}
}  // namespace

}  // namespace detail

namespace {

// Nested records deeper than this are refused rather than recursing without end (a record type
// that lists records of its own type would otherwise never stop).
constexpr int kMaxDepth = 16;

using Header = std::map<std::string, int>;

// A column of -1 or one past the end of a short row reads as empty, so callers need no range check
// of their own. The view points into the row and lasts as long as it does.
std::string_view Cell(const std::vector<std::string>& row, int column) {
    if (column < 0 || size_t(column) >= row.size()) return {};
    return row[size_t(column)];
}

// The table of a nested field's type, found by full name; a name that another type took is
// not this type's table.
const RecordTable* ResolveType(const FieldInfo& field, std::string& error) {
    if (field.typeName.empty()) {
        error = "Full name is nil";
        return nullptr;
    }
    const RecordTable* table = detail::FindTable(field.typeName);
    if (!table || !table->type || !field.type || *table->type != *field.type) {
        error = "Type is null: " + field.typeName;
        return nullptr;
    }
    return table;
}

// The lowest header column among the fields of a record type: the column that says where one
// of its elements starts.
bool OwnColumn(const RecordTable& table, const Header& header, int& column, std::string& error) {
    // Fields without a header column are passed over. With itemId in column 2 and count in column
    // 3 the result is 2, so a row starts an element when its cell in column 2 is filled.
    column = -1;
    for (const FieldInfo& f : table.fields)
        if (auto it = header.find(f.name); it != header.end())
            if (column < 0 || it->second < column) column = it->second;
    if (column >= 0) return true;
    error = "Key is not exist: " + (table.fields.empty() ? table.fullName : table.fields[0].name);
    return false;
}

// Fills one object starting at row r and calls itself for nested types. parentColumn is the column
// whose filled cell marks the next object of this same level; each nested call receives the nested
// type's own start column in that place. On failure the object stays partly filled.
bool Build(void* object, const RecordTable& table, const CsvReader::Rows& rows, size_t r,
           const Header& header, int parentColumn, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "Records are nested too deep: " + table.fullName;
        return false;
    }
    for (const FieldInfo& field : table.fields) {
        if (field.kind == FieldKind::Simple) {
            // The header must name every simple field, but a row may be too short to reach one,
            // and the member then keeps its value.
            auto it = header.find(field.name);
            if (it == header.end()) {
                error = "Key is not exist: " + field.name;
                return false;
            }
            if (size_t(it->second) < rows[r].size() &&
                !field.set(object, rows[r][size_t(it->second)], error))
                return false;
            continue;
        }
        const RecordTable* element = ResolveType(field, error);
        if (!element) return false;
        int elementColumn = -1;
        if (!OwnColumn(*element, header, elementColumn, error)) return false;
        if (field.kind == FieldKind::Record) {
            if (!Build(field.nested(object), *element, rows, r, header, elementColumn, depth + 1,
                       error))
                return false;
            continue;
        }
        // Example with columns id, item_id, count and the data rows "1,10,2", ",11,3" and
        // "2,12,1": the list of record 1 takes items 10 and 11, then stops at the third row
        // because its id is filled.
        for (size_t k = r; k < rows.size(); ++k) {
            // A later row that starts the parent's next element ends this list, whether or not
            // that row starts an element of its own (else a parent without one on its first row
            // would hand its elements to the one before it).
            if (k > r && !Cell(rows[k], parentColumn).empty()) break;
            // A row with nothing in the element's start column adds no element but does not end
            // the list, since it may carry on a deeper list.
            if (Cell(rows[k], elementColumn).empty()) continue;
            if (!Build(field.nested(object), *element, rows, k, header, elementColumn, depth + 1,
                       error))
                return false;
        }
    }
    return true;
}

std::string TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                          s.back() == '\n' || s.back() == '\v' || s.back() == '\f'))
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

CsvReader::Rows CsvReader::ParseCsv(std::string_view text, char separator) {
    text = CSVReader::WithoutByteOrderMark(text);
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    bool inQuotes = false;
    // Drops an empty last field and a row without fields. Blank lines therefore vanish, the LF of
    // a CR LF pair adds no row, and "a,b," gives two fields. Row indexes need not match line
    // numbers in the text.
    auto endRow = [&] {
        if (!field.empty()) row.push_back(std::move(field));
        field.clear();
        if (!row.empty()) rows.push_back(std::move(row));
        row.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        bool hasNext = i + 1 < text.size();
        if (!inQuotes) {
            if (c == '\r' || c == '\n') {
                endRow();
            } else if (c == separator) {
                row.push_back(std::move(field));
                // A moved-from string has no promised content, so it is cleared before the next
                // field is collected.
                field.clear();
            } else if (c == '"') {
                inQuotes = true;
            } else {
                field += c;
            }
            continue;
        }
        // Within quotes both \" and "" stand for one quote character. This test must come before
        // the closing-quote test, which would otherwise end the field at the first half of "".
        if (hasNext && (c == '\\' || c == '"') && next == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            row.push_back(std::move(field));
            field.clear();
            inQuotes = false;
            // The closing quote has already stored the field, so the separator after it is
            // skipped; handling it as usual would add an empty field.
            if (hasNext && next == separator) ++i;
        } else if (c == '\\' && hasNext && next == 'n') {
            // Escapes count just within quotes: \n becomes a line feed here, while outside quotes
            // the backslash is kept as text. Real line breaks within quotes are kept too.
            field += '\n';
            ++i;
        } else {
            field += c;
        }
    }
    endRow();
    return rows;
}

// Joins the pieces between underscores and capitalises each but the first: "item_2_id" becomes
// "item2Id". Empty pieces are skipped, so "_id" becomes "id".
std::string CsvReader::SnakeToCamel(std::string_view cell) {
    std::string name;
    bool first = true;
    size_t start = 0;
    for (size_t i = 0; i <= cell.size(); ++i) {
        if (i < cell.size() && cell[i] != '_') continue;
        std::string_view piece = cell.substr(start, i - start);
        start = i + 1;
        if (piece.empty()) continue;
        if (first) {
            name += piece;
            first = false;
        } else {
            char c = piece[0];
            name += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            name += piece.substr(1);
        }
    }
    return name;
}

std::map<std::string, int> CsvReader::ReadHeader(const std::vector<std::string>& header,
                                                 std::string& error) {
    std::map<std::string, int> names;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string& cell = header[i];
        for (char c : cell)
            if (c >= 'A' && c <= 'Z') {
                error = "Key is not valid: " + cell;
                return {};
            }
        // Duplicates are judged after conversion, so "item_id" and "item__id" clash as itemId.
        if (!names.emplace(SnakeToCamel(cell), int(i)).second) {
            error = "Key is duplicate: " + cell;
            return {};
        }
    }
    return names;
}

std::string CsvReader::DeserializeInto(const Rows& rows, const RecordTable& table,
                                       const std::function<void*()>& append) {
    if (rows.empty()) return "";
    std::string error;
    Header header = ReadHeader(rows[0], error);
    for (size_t r = 1; error.empty() && r < rows.size(); ++r) {
        // A row with an empty first cell continues the record above it; Build has already read its
        // list elements from there.
        if (rows[r].empty() || rows[r][0].empty()) continue;
        // The record is appended before it is filled, so a row that fails has already added its
        // record. The error text set here ends the loop.
        Build(append(), table, rows, r, header, 0, 0, error);
    }
    if (!error.empty()) engine::Debug::LogError(error);
    return error;
}

std::string CsvReader::DeserializeIdValueInto(const Rows& rows, int idCol, int valueCol,
                                              const RecordTable& table, void* object) {
    std::string error;
    std::map<std::string, size_t, std::less<>> ids;
    for (size_t r = 1; r < rows.size(); ++r) {
        std::string_view id = Cell(rows[r], idCol);
        if (id.empty()) continue;
        // Just trailing blanks are removed from an id. It is then matched to the field name as it
        // stands, without the snake-to-camel conversion that header cells get.
        std::string key = TrimEnd(id);
        if (!ids.emplace(key, r).second) {
            error = "Id is duplicate: " + key;
            engine::Debug::LogError(error);
            return error;
        }
    }
    for (const FieldInfo& field : table.fields) {
        auto it = ids.find(field.name);
        if (it == ids.end()) {
            // A field without an id row is logged and keeps its value, as does one whose row is
            // too short. Ids that match no field are ignored.
            engine::Debug::Log("Miss " + field.name);
            continue;
        }
        const std::vector<std::string>& row = rows[it->second];
        if (valueCol < 0 || size_t(valueCol) >= row.size()) continue;
        // One cell cannot hold a nested record or list, so such a field counts as a failed
        // conversion when its id is present.
        bool ok = field.kind == FieldKind::Simple ? field.set(object, row[size_t(valueCol)], error)
                                                  : false;
        if (!ok) {
            // Fills in a general message when the failure brought none, so that an error is never
            // returned as the empty string that means success.
            if (error.empty()) error = detail::ConversionError(row[size_t(valueCol)], field.name);
            engine::Debug::LogError(error);
            return error;
        }
    }
    return "";
}

}  // namespace Kelvo::CsvTools
