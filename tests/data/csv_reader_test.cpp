/*
 * Runs one parameterised test over a table of texts and the rows they must give, then checks line
 * numbers and line splitting with direct calls. Rows are compared by column name, so a column left
 * out of a row and a column holding an empty string count as different results.
 */
#include "data/csv_reader.h"

#include <gtest/gtest.h>

namespace {

using Row = CSVReader::Row;

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and free of
    // spaces and punctuation.
    const char* name;
    std::string text;
    std::vector<Row> expected;
};

class CSVReaderCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CSVReaderCases, ReadsRows) {
    EXPECT_EQ(CSVReader::Read(GetParam().text), GetParam().expected);
}

// Commas split first and quotes are trimmed afterwards, from the ends of each piece. That is why a
// quoted comma still separates, and why a value needing a comma writes a pipe instead.
INSTANTIATE_TEST_SUITE_P(
    CSVReader, CSVReaderCases,
    ::testing::Values(
        ReadCase{"HeaderOnly", "level,hint_0", {}},
        ReadCase{"HeaderAndBareCommas", "a,b,c,d\n,,,", {}}, ReadCase{"EmptyText", "", {}},
        ReadCase{"HeaderWithLineEnd", "a,b\n", {}},
        ReadCase{"PipeStandsForComma", "x\n\"a|b\"", {{{"x", "a,b"}}}},
        ReadCase{"QuotesOnlyTrimmedAtTheEnds",
                 "x,y\n\"\"say \"hi\"\"\",b\"",
                 {{{"x", "say \"hi"}, {"y", "b"}}}},
        ReadCase{"CommaAlwaysSeparates", "x,y\n\"a,b\"", {{{"x", "a"}, {"y", "b"}}}},
        ReadCase{"ShortLineLeavesColumnsOut", "a,b,c\n1,2", {{{"a", "1"}, {"b", "2"}}}},
        ReadCase{"LongLineIgnoresExtraPieces", "a\n1,2,3", {{{"a", "1"}}}},
        ReadCase{"EmptyValuesAreKept", "a,b,c\n,2,", {{{"a", ""}, {"b", "2"}, {"c", ""}}}},
        ReadCase{"LaterDuplicateColumnWins", "a,a\n1,2", {{{"a", "2"}}}},
        ReadCase{"ColumnNamesNotTrimmed", " a ,\"b\"\n1,2", {{{" a ", "1"}, {"\"b\"", "2"}}}},
        ReadCase{"EveryLineEnding",
                 "a\r\n1\n\r2\n3\r4\r\n\r\n5",
                 {{{"a", "1"}}, {{"a", "2"}}, {{"a", "3"}}, {{"a", "4"}}, {{"a", "5"}}}},
        ReadCase{"BlankLinesBetweenRowsSkipped",
                 "a,b\n1,2\n\n,\n3,4",
                 {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVReader, NumberedRowsKeepTheirFileLine) {
    auto rows = CSVReader::ReadNumbered("a\r\n1\r\n\r\n2");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 2);
    // The blank third line gives no row but is still counted.
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[1].row.at("a"), "2");
}

TEST(CSVReader, LfCrIsOneLineEnd) {
    // "\n\r" ends one line, not two, so no blank line sits between the rows.
    EXPECT_EQ(CSVReader::SplitLines("a\n\rb").size(), 2u);
    EXPECT_EQ(CSVReader::SplitLines("a\r\rb").size(), 3u);
}

}  // namespace
