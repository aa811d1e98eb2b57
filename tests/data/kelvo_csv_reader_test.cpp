/*
 * Feeds CSV text to the reader and checks the records or the error that come out. For a record
 * type, a CsvRecord specialisation gives a full name and a Describe function that ties field names
 * to members. The text is split into rows, header names turn from snake case to camel case and are
 * matched with the described names, and cells are then converted, with nested records filled from
 * the same rows. Id and value tables take another way in, where a row names the field it sets. A
 * failed read returns an error text and no records.
 */
#include "data/kelvo_csv_reader.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

// The numbers matter as well as the names, because a cell may hold either: 0 reads as Coin.
enum class Kind { Coin = 0, Gem = 1, Ticket = 2 };
const Kelvo::CsvTools::EnumNames<Kind> kKindNames = {
    {"Coin", Kind::Coin}, {"Gem", Kind::Gem}, {"Ticket", Kind::Ticket}};

struct Step {
    int stepId = 0;
    std::string note;
};

struct Bonus {
    int bonusCount = 0;
};

// Has a member for each kind of value the reader converts, plus a nested record and a list of
// records.
struct Reward {
    std::string id;
    // Starts at -1, so a cell that was skipped can be told from one that was read as 0.
    int amount = -1;
    short small = 0;
    long long big = 0;
    float weight = 0;
    bool daily = false;
    Kind kind = Kind::Coin;
    std::vector<int> days;
    std::vector<Kind> kinds;
    Bonus bonus;
    std::vector<Step> steps;
};

// A nested type the reader was never told about.
struct Unknown {
    int x = 0;
};
struct HasUnknown {
    std::string id;
    Unknown unknown;
};

// A nested type without a full name.
struct Nameless {
    int y = 0;
};
struct HasNameless {
    std::string id;
    std::vector<Nameless> items;
};

struct Plain {
    std::string name;
    int level = 0;
};

// No default is zero or empty, so a field that the table leaves alone can be recognised.
struct Settings {
    int speed = 1;
    std::string title = "none";
    float scale = 1;
};

}  // namespace

namespace Kelvo::CsvTools {
// A specialisation has to be declared in the namespace of its template, and before the first read
// that uses it.
template <>
struct CsvRecord<Step> {
    static constexpr std::string_view fullName = "Tests.Step";
    static void Describe(Fields<Step>& f) {
        // The row's step_id decides whether it gives a Step: in the nesting test a row with a note
        // but no step_id is passed over.
        f.Field("stepId", &Step::stepId);
        f.Field("note", &Step::note);
    }
};
template <>
struct CsvRecord<Bonus> {
    static constexpr std::string_view fullName = "Tests.Bonus";
    static void Describe(Fields<Bonus>& f) { f.Field("bonusCount", &Bonus::bonusCount); }
};
template <>
struct CsvRecord<Reward> {
    static constexpr std::string_view fullName = "Tests.Reward";
    static void Describe(Fields<Reward>& f) {
        f.Field("id", &Reward::id);
        f.Field("amount", &Reward::amount);
        f.Field("small", &Reward::small);
        f.Field("big", &Reward::big);
        f.Field("weight", &Reward::weight);
        f.Field("daily", &Reward::daily);
        // Enumerations need the table of names as a third argument, for a single value and for a
        // list alike.
        f.Field("kind", &Reward::kind, kKindNames);
        f.Field("days", &Reward::days);
        f.Field("kinds", &Reward::kinds, kKindNames);
        // Contributes no column called "bonus": the members of Bonus are looked up in the same
        // header, as bonus_count.
        f.Record("bonus", &Reward::bonus);
        // Unlike Record, this gathers entries from several rows, from the parent's own row down to
        // the next parent.
        f.RecordArray("steps", &Reward::steps);
    }
};
template <>
struct CsvRecord<HasUnknown> {
    static constexpr std::string_view fullName = "Tests.HasUnknown";
    static void Describe(Fields<HasUnknown>& f) {
        f.Field("id", &HasUnknown::id);
        // Unknown has no CsvRecord, yet this has to compile: the reader reports the gap as an
        // error when it runs.
        f.Record("unknown", &HasUnknown::unknown);
    }
};
template <>
struct CsvRecord<Nameless> {
    static constexpr std::string_view fullName = "";
    static void Describe(Fields<Nameless>& f) { f.Field("y", &Nameless::y); }
};
template <>
struct CsvRecord<HasNameless> {
    static constexpr std::string_view fullName = "Tests.HasNameless";
    static void Describe(Fields<HasNameless>& f) {
        f.Field("id", &HasNameless::id);
        f.RecordArray("items", &HasNameless::items);
    }
};
template <>
struct CsvRecord<Plain> {
    static constexpr std::string_view fullName = "Tests.Plain";
    static void Describe(Fields<Plain>& f) {
        f.Field("name", &Plain::name);
        f.Field("level", &Plain::level);
    }
};
template <>
struct CsvRecord<Settings> {
    static constexpr std::string_view fullName = "Tests.Settings";
    static void Describe(Fields<Settings>& f) {
        f.Field("speed", &Settings::speed);
        f.Field("title", &Settings::title);
        f.Field("scale", &Settings::scale);
    }
};
}  // namespace Kelvo::CsvTools

namespace {

using Kelvo::CsvTools::CsvReader;
using Rows = CsvReader::Rows;

// ---- parsing ----

struct ParseCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces, and must not repeat.
    const char* name;
    std::string text;
    char separator;
    Rows expected;
};

class KelvoParseCsv : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KelvoParseCsv, SplitsRowsAndFields) {
    EXPECT_EQ(CsvReader::ParseCsv(GetParam().text, GetParam().separator), GetParam().expected);
}

// An empty field is dropped at the end of a row but kept in the middle, and an empty pair of
// quotes counts as a field. A line ends at CR, LF or both, and blank lines give no row. Inside
// quotes, separators and line breaks are plain text, a quote is written doubled or after a
// backslash, and a backslash with n gives a line break.
INSTANTIATE_TEST_SUITE_P(
    KelvoCsvReader, KelvoParseCsv,
    ::testing::Values(
        ParseCase{
            "DoubledQuotesAndQuotedComma", "a,\"b,\"\"c\"\"\",d", ',', {{"a", "b,\"c\"", "d"}}},
        ParseCase{"TrailingCommaDropsEmptyField", "a,b,\nc", ',', {{"a", "b"}, {"c"}}},
        ParseCase{"EmptyMiddleFieldKept", "a,,b", ',', {{"a", "", "b"}}},
        ParseCase{"EmptyLinesGiveNoRow", "a\r\n\r\n\nb\r", ',', {{"a"}, {"b"}}},
        ParseCase{"BackslashQuoteAndNewline", "\"x\\\"y\\nz\"", ',', {{"x\"y\nz"}}},
        ParseCase{"LineBreaksInsideQuotesKept", "\"one\r\ntwo\",3", ',', {{"one\r\ntwo", "3"}}},
        ParseCase{"EmptyQuotedFieldAdded", "\"\",x", ',', {{"", "x"}}},
        ParseCase{"OtherSeparator", "a;\"b;c\";d", ';', {{"a", "b;c", "d"}}},
        ParseCase{"UnclosedQuoteRunsToTheEnd", "a,\"b\nc", ',', {{"a", "b\nc"}}},
        ParseCase{"ByteOrderMarkIsNotPartOfTheFirstField", "\xEF\xBB\xBFid,name\r\n1,a\r\n", ',',
                  {{"id", "name"}, {"1", "a"}}},
        ParseCase{"Nothing", "", ',', {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- header ----

TEST(KelvoCsvReader, HeaderMustBeLowerCase) {
    // The column level is missing as well, but the bad spelling is what gets reported: header
    // names are checked before fields are matched.
    auto result = CsvReader::Deserialize<Plain>("name,Level\nx,1");
    EXPECT_EQ(result.error, "Key is not valid: Level");
    EXPECT_TRUE(result.value.empty());
}

TEST(KelvoCsvReader, HeaderNamesThatMeetAreDuplicates) {
    // Both names turn into "aB", so they would fill the same field. The message gives the second
    // one as it stands in the header.
    auto result = CsvReader::Deserialize<Plain>("a_b,a__b\nx,1");
    EXPECT_EQ(result.error, "Key is duplicate: a__b");
}

TEST(KelvoCsvReader, SnakeCaseBecomesCamelCase) {
    EXPECT_EQ(CsvReader::SnakeToCamel("level_id_origin"), "levelIdOrigin");
    EXPECT_EQ(CsvReader::SnakeToCamel("a__b"), "aB");
    // A leading underscore is dropped without a capital after it, and a digit has no capital, so
    // "_hint_0" gives "hint0".
    EXPECT_EQ(CsvReader::SnakeToCamel("_hint_0"), "hint0");
    EXPECT_EQ(CsvReader::SnakeToCamel("plain"), "plain");
}

TEST(KelvoCsvReader, MissingColumnIsReported) {
    testing_support::LogCapture log;
    auto result = CsvReader::Deserialize<Plain>("name\nx");
    EXPECT_EQ(result.error, "Key is not exist: level");
    EXPECT_TRUE(log.Contains("Key is not exist: level"));
}

// ---- values ----

TEST(KelvoCsvReader, ConvertsEveryKindOfValue) {
    // The days cell is quoted because it holds a comma, and both the comma and "~" separate list
    // items. "Ticket~0" mixes a name and a number. The last two columns belong to a Step taken
    // from the parent's own row.
    auto result = CsvReader::Deserialize<Reward>(
        "id,amount,small,big,weight,daily,kind,days,kinds,bonus_count,step_id,note\n"
        "r1,2.5,-7,9000000000,0.25,True,Gem,\"1,2~3\",Ticket~0,4,1,first\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.value.size(), 1u);
    const Reward& r = result.value[0];
    EXPECT_EQ(r.id, "r1");
    EXPECT_EQ(r.amount, 2);  // halves go to the even integer
    EXPECT_EQ(r.small, -7);
    EXPECT_EQ(r.big, 9000000000LL);
    EXPECT_FLOAT_EQ(r.weight, 0.25f);
    EXPECT_TRUE(r.daily);
    EXPECT_EQ(r.kind, Kind::Gem);
    EXPECT_EQ(r.days, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.kinds, (std::vector<Kind>{Kind::Ticket, Kind::Coin}));
    EXPECT_EQ(r.bonus.bonusCount, 4);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].note, "first");
}

TEST(KelvoCsvReader, IntegerCellsWithAPointRoundHalfToEven) {
    struct Case {
        const char* cell;
        int expected;
    };
    // A value midway between two integers goes to the even one: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2. 2.6 is no tie and gives 3. Spaces around the number and a plus sign are accepted.
    for (Case c : {Case{"0.5", 0}, Case{"1.5", 2}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2},
                   Case{"2.6", 3}, Case{" 12 ", 12}, Case{"+4", 4}}) {
        auto result =
            CsvReader::Deserialize<Plain>(std::string("name,level\nx,\"") + c.cell + "\"");
        ASSERT_TRUE(result.ok()) << c.cell << ": " << result.error;
        EXPECT_EQ(result.value.at(0).level, c.expected) << c.cell;
    }
}

TEST(KelvoCsvReader, EmptyCellsKeepDefaults) {
    // The row has one cell under twelve columns; the cells it lacks count as empty and leave the
    // defaults in place.
    auto result = CsvReader::Deserialize<Reward>(
        "id,amount,small,big,weight,daily,kind,days,kinds,bonus_count,step_id,note\nr1");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value.at(0).amount, -1);
    EXPECT_TRUE(result.value.at(0).days.empty());
}

TEST(KelvoCsvReader, CellsThatDoNotConvertStopTheRead) {
    struct Case {
        const char* row;
        const char* error;
    };
    const char* header =
        "id,amount,small,big,weight,daily,kind,days,kinds,bonus_count,step_id,note\n";
    // Each row ends at the cell that fails, since the missing rest would count as empty. 40000 is
    // beyond the 32767 a short can hold. An empty item within a list is an error, although an
    // empty cell is not.
    for (Case c : {Case{"r,ten", "Value is not valid: \"ten\" for amount"},
                   Case{"r,1,40000", "Value is not valid: \"40000\" for small"},
                   Case{"r,1,1,1,1,yes", "Value is not valid: \"yes\" for daily"},
                   Case{"r,1,1,1,1,true,Diamond", "Value is not valid: \"Diamond\" for kind"},
                   Case{"r,1,1,1,1,true,Gem,\"1,,2\"", "Value is not valid: \"1,,2\" for days"},
                   Case{"r,1,1,1,heavy", "Value is not valid: \"heavy\" for weight"}}) {
        auto result = CsvReader::Deserialize<Reward>(std::string(header) + c.row);
        EXPECT_EQ(result.error, c.error) << c.row;
        // A failed read hands back no records, not even those before the bad cell.
        EXPECT_TRUE(result.value.empty());
    }
}

// ---- nesting ----

TEST(KelvoCsvReader, RecordListsTakeTheRowsUntilTheNextParent) {
    // A row with an id starts a record and closes the list of the one before. Rows without an id
    // add to the record above them: "a" collects steps 1 and 2, and "b" ends that list.
    auto result = CsvReader::Deserialize<Reward>(
        "id,amount,small,big,weight,daily,kind,days,kinds,bonus_count,step_id,note\n"
        "a,1,,,,,,,,,1,a-one\n"
        ",,,,,,,,,,2,a-two\n"
        ",,,,,,,,,,,skipped: no step id\n"
        "b,2,,,,,,,,,3,b-one\n"
        "c,3\n"
        ",,,,,,,,,,4,c-one\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.value.size(), 3u);
    auto notes = [](const Reward& r) {
        std::vector<std::string> n;
        for (const Step& s : r.steps) n.push_back(s.note);
        return n;
    };
    EXPECT_EQ(notes(result.value[0]), (std::vector<std::string>{"a-one", "a-two"}));
    EXPECT_EQ(notes(result.value[1]), (std::vector<std::string>{"b-one"}));
    // "c" has no step on its own row; the list starts below it.
    EXPECT_EQ(notes(result.value[2]), (std::vector<std::string>{"c-one"}));
}

TEST(KelvoCsvReader, NestedTypeUnknownToTheReader) {
    // The column x is there, so the undescribed type is what stops the read, not the header.
    auto result = CsvReader::Deserialize<HasUnknown>("id,x\na,1");
    // rfind from position 0 tests for a prefix. The rest of the message is searched for the type's
    // name, because its exact form is left open.
    EXPECT_EQ(result.error.rfind("Type is null: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("Unknown"), std::string::npos) << result.error;
}

TEST(KelvoCsvReader, NestedTypeWithoutFullName) {
    auto result = CsvReader::Deserialize<HasNameless>("id,y\na,1");
    EXPECT_EQ(result.error, "Full name is nil");
}

TEST(KelvoCsvReader, RowsWhoseFirstCellIsEmptyStartNothing) {
    // The first data row has no name, so it is passed over together with its 5, and this is not an
    // error.
    auto result = CsvReader::Deserialize<Plain>("name,level\n,5\nx,6\n");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.value.size(), 1u);
    EXPECT_EQ(result.value[0].level, 6);
}

// ---- id / value tables ----

TEST(KelvoCsvReader, IdValueTableSetsNamedFields) {
    testing_support::LogCapture log;
    // The 0 and 1 are the columns of the id and the value. Spaces after an id are ignored, and an
    // id that matches no field, such as "unused", does not fail the read.
    auto result = CsvReader::DeserializeIdValue<Settings>(
        "key,value\nspeed  ,3\ntitle,Cats\nunused,1\n", 0, 1);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value.speed, 3);
    EXPECT_EQ(result.value.title, "Cats");
    EXPECT_FLOAT_EQ(result.value.scale, 1);  // not in the table: left alone
    // A field that the table lacks is logged by name, while the read still succeeds.
    EXPECT_TRUE(log.Contains("Miss scale"));
    EXPECT_FALSE(log.Contains("Miss speed"));
}

TEST(KelvoCsvReader, IdValueRowWithoutValueColumnLeavesField) {
    auto result = CsvReader::DeserializeIdValue<Settings>("key,value\nspeed\n", 0, 1);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value.speed, 1);
}

TEST(KelvoCsvReader, IdValueRepeatedIdFails) {
    // The second id has a trailing space. It is trimmed before the comparison, so both rows name
    // "speed" and the read fails instead of letting the later value win.
    auto result = CsvReader::DeserializeIdValue<Settings>("key,value\nspeed,1\nspeed ,2\n", 0, 1);
    EXPECT_EQ(result.error, "Id is duplicate: speed");
}

}  // namespace
