// Loading and saving the player record, the short coin text, the safe string formatter, and
// (from utility_game_clock.h) the server clock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/data_create_player.h"
#include "data/utility_game_clock.h"

namespace UtilityGame {

// The preference key of the record's stored text.
inline constexpr std::string_view kDataCreatePlayerKey = "dataCreatePlayerObscured";
// Where a stored text that cannot be read is kept: this key, then "_2", "_3", ... if taken.
inline constexpr std::string_view kDataCreatePlayerBackupKey =
    "dataCreatePlayerObscured_unreadable";

// The stored record, or a new one (`newData` true) when there is none. A stored text that does
// not read is never lost: it is copied under the backup key and flushed, an error is logged,
// and the game goes on with a new record (`newData` true) or, when only some members were bad,
// with the members that did read (`newData` false).
DataCreatePlayer LoadDataCreatePlayer(bool& newData);
// Writes the stored text; does not flush (GameManager::SaveDataCreatePlayer does).
void SaveUserData(const DataCreatePlayer& userData);

// Coin counts in short form: 9999 -> "9999", 12345 -> "12.3K", 1299999 -> "1.2M"; cut, never
// rounded up, to one decimal of the unit, all in 32-bit float arithmetic.
std::string ConvertKMT(float num);

// One argument of Format, keeping the kind it was given as (it decides the number format).
struct FormatArg {
    enum class Kind { Int32, Int64, UInt64, Float, Double, Text, Bool };
    Kind kind;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string text;

    FormatArg(int v) : kind(Kind::Int32), i(v) {}                       // NOLINT
    FormatArg(long v) : kind(Kind::Int64), i(v) {}                      // NOLINT
    FormatArg(long long v) : kind(Kind::Int64), i(v) {}                 // NOLINT
    FormatArg(unsigned v) : kind(Kind::Int64), i(v) {}                  // NOLINT
    FormatArg(unsigned long v) : kind(Kind::UInt64), u(v) {}            // NOLINT
    FormatArg(unsigned long long v) : kind(Kind::UInt64), u(v) {}       // NOLINT
    FormatArg(float v) : kind(Kind::Float), d(v) {}                     // NOLINT
    FormatArg(double v) : kind(Kind::Double), d(v) {}                   // NOLINT
    FormatArg(bool v) : kind(Kind::Bool), i(v) {}                       // NOLINT
    FormatArg(const char* v) : kind(Kind::Text), text(v ? v : "") {}    // NOLINT
    FormatArg(std::string v) : kind(Kind::Text), text(std::move(v)) {}  // NOLINT
    FormatArg(std::string_view v) : kind(Kind::Text), text(v) {}        // NOLINT
};

// Composite formatting with the invariant culture: "{index[,alignment][:format]}" items,
// "{{" and "}}" for braces; standard number formats (D, N, F, E, G, P, C, X, R with an
// optional precision) and custom patterns ("0.#", "#,##0", "00%", sections split by ';').
// Any error (a bad item, an index past the arguments, a format the value's kind does not
// take) gives "Error Content!".
std::string Format(std::string_view format, const std::vector<FormatArg>& args);
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Format(format, std::vector<FormatArg>(args));
}

}  // namespace UtilityGame
