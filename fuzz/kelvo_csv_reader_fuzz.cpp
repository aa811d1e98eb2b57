// Fuzz target for the typed CSV reader: parsing, header checks and mapping onto record types
// with every kind of field (numbers, texts, flags, enumerations, lists, nested records).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/kelvo_csv_reader.h"
#include "platform/log.h"

namespace {

enum class Mood { Calm = 0, Happy = 1, Grumpy = 2 };

struct Toy {
    int toyId = 0;
    std::string toyName;
};

struct Collar {
    std::string color;
    float size = 0;
};

struct Cat {
    std::string id;
    int level = 0;
    short lives = 9;
    long long coins = 0;
    double weight = 0;
    bool indoor = false;
    Mood mood = Mood::Calm;
    std::vector<int> days;
    std::vector<Mood> moods;
    std::vector<std::string> tags;
    Collar collar;
    std::vector<Toy> toys;
};

}  // namespace

namespace Kelvo::CsvTools {
// Each specialisation must be declared before the first use that would instantiate CsvRecord for
// its type, so all three stand above the fuzz entry point, which calls Deserialize<Cat>.
template <>
struct CsvRecord<Toy> {
    static constexpr std::string_view fullName = "Fuzz.Toy";
    static void Describe(Fields<Toy>& f) {
        f.Field("toyId", &Toy::toyId);
        f.Field("toyName", &Toy::toyName);
    }
};
template <>
struct CsvRecord<Collar> {
    static constexpr std::string_view fullName = "Fuzz.Collar";
    static void Describe(Fields<Collar>& f) {
        f.Field("color", &Collar::color);
        f.Field("size", &Collar::size);
    }
};
template <>
struct CsvRecord<Cat> {
    static constexpr std::string_view fullName = "Fuzz.Cat";
    static void Describe(Fields<Cat>& f) {
        // One name table serves both the single mood and the list of moods, so a new enumerator
        // has to be added here once for both fields.
        EnumNames<Mood> moods = {
            {"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Grumpy", Mood::Grumpy}};
        f.Field("id", &Cat::id);
        f.Field("level", &Cat::level);
        f.Field("lives", &Cat::lives);
        f.Field("coins", &Cat::coins);
        f.Field("weight", &Cat::weight);
        f.Field("indoor", &Cat::indoor);
        f.Field("mood", &Cat::mood, moods);
        f.Field("days", &Cat::days);
        f.Field("moods", &Cat::moods, moods);
        f.Field("tags", &Cat::tags);
        f.Record("collar", &Cat::collar);
        f.RecordArray("toys", &Cat::toys);
    }
};
}  // namespace Kelvo::CsvTools

// Replaces the log sink with one that drops its messages, so reports about malformed input do not
// flood the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kelvo::CsvTools::CsvReader;
    // Three selector bytes are read below; an input of exactly three bytes still runs, with an
    // empty text.
    if (size < 3) return 0;
    // The first bytes choose the separator and the id / value columns; the rest is the text.
    const char separators[] = {',', ';', '\t', '|'};
    // The byte is unsigned, so the remainder is 0 to 3 and stays inside the array; a byte of 6
    // gives 2, the tab.
    char separator = separators[data[0] % 4];
    // The two columns may be equal, and may lie beyond the columns the text really has.
    int idCol = data[1] % 4, valueCol = data[2] % 4;
    // The view borrows the fuzzer's buffer and has no terminating zero, so it must not outlive
    // this call.
    std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    CsvReader::Rows rows = CsvReader::ParseCsv(text, separator);
    for (const auto& row : rows)
        if (row.empty()) __builtin_trap();  // empty rows are never made

    auto cats = CsvReader::Deserialize<Cat>(rows);
    // A failed read must hand back no records at all; success with no records is allowed.
    if (!cats.ok() && !cats.value.empty()) __builtin_trap();
    // This path starts from the raw text, not the parsed rows, and is not given the chosen
    // separator. The result is dropped: the call is made just to run the code.
    auto one = CsvReader::DeserializeIdValue<Cat>(text, idCol, valueCol);
    (void)one;
    return 0;
}
