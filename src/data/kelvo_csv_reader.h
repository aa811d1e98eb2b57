// The studio's typed CSV reader: maps the columns of a CSV text onto the fields of a record type
// by name. Header cells are snake case ("level_id_origin") and name the camel-case fields
// ("levelIdOrigin"). A record type lists its fields once, in declaration order:
//
//   template <> struct Kelvo::CsvTools::CsvRecord<Reward> {
//       static constexpr std::string_view fullName = "Game.Reward";
//       static void Describe(Fields<Reward>& f) {
//           f.Field("id", &Reward::id);                     // string, number, bool, or a list
//           f.Field("kind", &Reward::kind, kRewardKindNames);  // enumeration, parsed by name
//           f.Record("bonus", &Reward::bonus);              // one nested record, same row
//           f.RecordArray("steps", &Reward::steps);         // nested records on the next rows
//       }
//   };
//
// Errors stop the read; the result then carries the message and the reader logs it.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kelvo::CsvTools {

template <class T>
struct CsvResult {
    T value{};
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

enum class FieldKind { Simple, Record, RecordArray };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Simple;
    // Simple fields: convert `cell` and store it; false with `error` set when it does not convert.
    std::function<bool(void* object, std::string_view cell, std::string& error)> set;
    // Record fields: the element type's full name, and the member (Record) or a new element
    // appended to the member list (RecordArray).
    std::string typeName;
    const std::type_info* type = nullptr;
    std::function<void*(void* object)> nested;
};

struct RecordTable {
    std::string fullName;
    const std::type_info* type = nullptr;
    std::vector<FieldInfo> fields;
};

template <class E>
using EnumNames = std::vector<std::pair<std::string, E>>;

template <class T>
struct CsvRecord;  // specialised by each record type: fullName and Describe(Fields<T>&)

namespace detail {
bool ParseInteger(std::string_view cell, long long minValue, long long maxValue, long long& out);
bool ParseFloating(std::string_view cell, double& out);
bool ParseBool(std::string_view cell, bool& out);
std::vector<std::string_view> SplitArrayCell(std::string_view cell);
std::string ConversionError(std::string_view cell, std::string_view field);
std::string FullNameOf(const std::type_info& type);
void RegisterTable(const RecordTable& table);

template <class T>
concept Described = requires {
    &CsvRecord<T>::Describe;
};

template <class V>
bool Convert(std::string_view cell, V& out) {
    if constexpr (std::is_same_v<V, std::string>) {
        out = std::string(cell);
        return true;
    } else if constexpr (std::is_same_v<V, bool>) {
        return ParseBool(cell, out);
    } else if constexpr (std::is_integral_v<V>) {
        long long v = 0;
        if (!ParseInteger(cell, (long long)std::numeric_limits<V>::min(),
                          (long long)std::numeric_limits<V>::max(), v))
            return false;
        out = static_cast<V>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        double v = 0;
        if (!ParseFloating(cell, v)) return false;
        out = static_cast<V>(v);
        return true;
    } else {
        static_assert(sizeof(V) == 0, "not a simple CSV field type");
    }
}

template <class E>
bool ConvertEnum(std::string_view cell, const EnumNames<E>& names, E& out) {
    for (const auto& [name, value] : names)
        if (name == cell) {
            out = value;
            return true;
        }
    // Like a parse by name, the number of an enumerator is accepted too.
    long long v = 0;
    if (!ParseInteger(cell, (long long)std::numeric_limits<std::underlying_type_t<E>>::min(),
                      (long long)std::numeric_limits<std::underlying_type_t<E>>::max(), v))
        return false;
    out = static_cast<E>(v);
    return true;
}

template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};
}  // namespace detail

template <class T>
const RecordTable& TableOf();

// Collects the fields of a record type, in declaration order.
template <class T>
class Fields {
public:
    // A string, number or bool, or a list of them (a cell "1,2~3" gives three entries).
    template <class V>
    void Field(std::string name, V T::*member) {
        static_assert(!std::is_enum_v<V>, "an enumeration field needs its names");
        Add(std::move(name), member,
            [](std::string_view cell, auto& out) { return detail::Convert(cell, out); });
    }
    // An enumeration, or a list of one, with the names it is parsed by.
    template <class V, class E>
    void Field(std::string name, V T::*member, EnumNames<E> names) {
        Add(std::move(name), member, [names = std::move(names)](std::string_view cell, E& out) {
            return detail::ConvertEnum(cell, names, out);
        });
    }
    // One nested record, built from the same row.
    template <class R>
    void Record(std::string name, R T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Record;
        f.typeName = NestedTypeName<R>();
        f.type = &typeid(R);
        f.nested = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        table.fields.push_back(std::move(f));
    }
    // A list of nested records, one per row from the parent's row on.
    template <class R>
    void RecordArray(std::string name, std::vector<R> T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::RecordArray;
        f.typeName = NestedTypeName<R>();
        f.type = &typeid(R);
        f.nested = [member](void* object) -> void* {
            auto& list = static_cast<T*>(object)->*member;
            list.emplace_back();
            return &list.back();
        };
        table.fields.push_back(std::move(f));
    }

    RecordTable table;

private:
    template <class V, class Conv>
    void Add(std::string name, V T::*member, Conv convert) {
        FieldInfo f;
        f.name = name;
        f.set = [member, convert, name](void* object, std::string_view cell, std::string& error) {
            V& field = static_cast<T*>(object)->*member;
            if (cell.empty()) return true;  // an empty cell keeps the default
            bool ok = true;
            if constexpr (detail::IsVector<V>::value) {
                V list;
                for (std::string_view piece : detail::SplitArrayCell(cell)) {
                    typename V::value_type item{};
                    if (!convert(piece, item)) {
                        ok = false;
                        break;
                    }
                    list.push_back(std::move(item));
                }
                if (ok) field = std::move(list);
            } else {
                ok = convert(cell, field);
            }
            if (!ok) error = detail::ConversionError(cell, name);
            return ok;
        };
        table.fields.push_back(std::move(f));
    }

    // Types the reader knows (those with a CsvRecord) go by their declared full name; any other
    // is named after its C++ type and is not found when read.
    template <class R>
    static std::string NestedTypeName() {
        if constexpr (detail::Described<R>) {
            return TableOf<R>().fullName;
        } else {
            return detail::FullNameOf(typeid(R));
        }
    }
};

// The field table of a described type, built once and made known to the reader by full name.
template <class T>
const RecordTable& TableOf() {
    static const RecordTable table = [] {
        Fields<T> fields;
        fields.table.fullName = std::string(CsvRecord<T>::fullName);
        fields.table.type = &typeid(T);
        CsvRecord<T>::Describe(fields);
        detail::RegisterTable(fields.table);
        return fields.table;
    }();
    return table;
}

class CsvReader {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // Splits a text into rows of fields. Quotes group a field ("" or \" inside stand for one
    // quote, \n for a line feed); empty lines give no row and a trailing empty field is dropped.
    static Rows ParseCsv(std::string_view text, char separator = ',');

    // One T per row from row 1 on whose first cell is non-empty.
    template <class T>
    static CsvResult<std::vector<T>> Deserialize(std::string_view text, char separator = ',') {
        return Deserialize<T>(ParseCsv(text, separator));
    }
    template <class T>
    static CsvResult<std::vector<T>> Deserialize(const Rows& rows) {
        CsvResult<std::vector<T>> result;
        result.error = DeserializeInto(rows, TableOf<T>(), [&result]() -> void* {
            result.value.emplace_back();
            return &result.value.back();
        });
        if (!result.ok()) result.value.clear();
        return result;
    }

    // One T whose fields are named in column id_col and valued in column value_col.
    template <class T>
    static CsvResult<T> DeserializeIdValue(std::string_view text, int id_col, int value_col) {
        return DeserializeIdValue<T>(ParseCsv(text, ','), id_col, value_col);
    }
    template <class T>
    static CsvResult<T> DeserializeIdValue(const Rows& rows, int id_col, int value_col) {
        CsvResult<T> result;
        result.error = DeserializeIdValueInto(rows, id_col, value_col, TableOf<T>(), &result.value);
        if (!result.ok()) result.value = T{};
        return result;
    }

    // The header map: field name -> column; "" or the error text in `error`.
    static std::map<std::string, int> ReadHeader(const std::vector<std::string>& header,
                                                 std::string& error);
    // "level_id_origin" -> "levelIdOrigin".
    static std::string SnakeToCamel(std::string_view cell);

private:
    static std::string DeserializeInto(const Rows& rows, const RecordTable& table,
                                       const std::function<void*()>& append);
    static std::string DeserializeIdValueInto(const Rows& rows, int idCol, int valueCol,
                                              const RecordTable& table, void* object);
};

}  // namespace Kelvo::CsvTools
