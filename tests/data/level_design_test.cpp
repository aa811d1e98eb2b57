/*
 * Follows level data from a table row to the game: a row fills a LevelDesign, a CSV text becomes a
 * LevelDesignData in file order, the loader fetches a table for a segment, and the segment keeps
 * it and lists its level templates. Most tests write small tables and templates into temporary
 * assets, while the shipped table is read as it is. Bad input is reported through a cause or the
 * log.
 */
#include "data/level_design.h"

#include <gtest/gtest.h>

#include "data/load_resources_controller.h"
#include "data/segment.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

// Has five hint columns although a row may use up to fifteen; hint columns are optional, the six
// before them are not.
const char* kHeader =
    "level,level_id_origin,start_question,mid_question,end_question,text_congratulation,"
    "hint_0,hint_1,hint_2,hint_3,hint_4\n";

// A row with the six required columns and no hints; the tests add or remove what they are about.
CSVReader::Row FullRow() {
    return {{"level", "21"},           {"level_id_origin", "101"}, {"start_question", "q_start"},
            {"mid_question", "q_mid"}, {"end_question", "q_end"},  {"text_congratulation", "yay"}};
}

TEST(LevelDesign, FillsEveryField) {
    TestWorld w;
    TempAssets assets;
    // The template is found through level_id_origin, not level: 101 leads to Level101 although the
    // level is 21. The path it reports has no file extension.
    assets.Write("Prefabs/Levels/Level101.json", R"({"name": "Puzzle"})");
    CSVReader::Row row = FullRow();
    row["hint_0"] = "h0";
    LevelDesign design;
    std::string cause;
    ASSERT_TRUE(design.FillData(row, &cause)) << cause;
    EXPECT_EQ(design.level, 21);
    EXPECT_EQ(design.levelIdOrigin, 101);
    ASSERT_TRUE(design.prefabLevel);
    EXPECT_EQ(design.prefabLevel->path(), "Prefabs/Levels/Level101");
    EXPECT_EQ(design.startQuestion, "q_start");
    EXPECT_EQ(design.midQuestion, "q_mid");
    EXPECT_EQ(design.endQuestion, "q_end");
    EXPECT_EQ(design.congratulation, "yay");
    EXPECT_EQ(design.hints, (std::vector<std::string>{"h0"}));
}

TEST(LevelDesign, EmptyAndMissingHintsAreSkipped) {
    TestWorld w;
    TempAssets assets;
    CSVReader::Row row = FullRow();
    row["hint_0"] = "a";
    row["hint_1"] = "b";
    row["hint_2"] = "c";
    row["hint_3"] = "";
    row["hint_4"] = "e";
    // Hints are read from hint_0 to hint_14, and gaps close up. With hint_3 empty, the text of
    // hint_4 lands at index 3, so an index in the list is not a column number.
    row["hint_14"] = "last";
    row["hint_15"] = "beyond the fifteen columns";
    LevelDesign design;
    design.FillData(row);
    EXPECT_EQ(design.hints, (std::vector<std::string>{"a", "b", "c", "e", "last"}));
}

TEST(LevelDesign, RequiredColumnsAndIntegers) {
    TestWorld w;
    TempAssets assets;
    struct Case {
        const char* column;
        const char* value;  // nullptr: the column is removed
        const char* cause;
    };
    // An empty cell and a missing column give different causes. "3.5" is refused here, whereas the
    // Kelvo reader would round it to 4.
    for (Case c : {Case{"level", nullptr, "missing column \"level\""},
                   Case{"text_congratulation", nullptr, "missing column \"text_congratulation\""},
                   Case{"mid_question", nullptr, "missing column \"mid_question\""},
                   Case{"level", "twelve", "\"level\" is not an integer: \"twelve\""},
                   Case{"level", "3.5", "\"level\" is not an integer: \"3.5\""},
                   Case{"level_id_origin", "", "\"level_id_origin\" is not an integer: \"\""}}) {
        CSVReader::Row row = FullRow();
        if (c.value)
            row[c.column] = c.value;
        else
            row.erase(c.column);
        LevelDesign design;
        std::string cause;
        EXPECT_FALSE(design.FillData(row, &cause)) << c.column;
        EXPECT_EQ(cause, c.cause);
    }
}

TEST(LevelDesignData, ImportKeepsFileOrderAndABadRowsPlace) {
    TestWorld w;
    TempAssets assets;
    LogCapture log;
    LevelDesignData table;
    // The load succeeds despite the bad second row. That row keeps its place, because a level is
    // found by its position and dropping it would move the later levels up by one. The blank line
    // takes no place.
    ASSERT_TRUE(table.LoadTextAsset(std::string(kHeader) + "1,1,,,,c1,a\n"
                                                           "x,2,,,,c2\n"
                                                           "\n"
                                                           "3,3,,,,c3\n",
                                    "Configuration/Test.csv"));
    ASSERT_EQ(table.hintLevels.size(), 3u);
    EXPECT_EQ(table.hintLevels[0].congratulation, "c1");
    EXPECT_EQ(table.hintLevels[1].congratulation, "c2");  // still the second level
    EXPECT_EQ(table.hintLevels[2].level, 3);
    EXPECT_TRUE(log.Contains("Configuration/Test.csv:3: \"level\" is not an integer: \"x\""));
}

// As a spreadsheet saves it: with a byte-order mark, with Windows line ends, or both.
TEST(LevelDesignData, ReadsWithAByteOrderMarkAndWithCrLfLineEnds) {
    struct Case {
        const char* what;
        std::string prefix;
        std::string lineEnd;
    };
    const Case cases[] = {
        {"plain", "", "\n"},
        {"byte-order mark", "\xEF\xBB\xBF", "\n"},
        {"CR LF", "", "\r\n"},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        LogCapture log;
        std::string header(kHeader);
        // Removed so that the case's own line end can follow the header.
        header.pop_back();  // its "\n"
        LevelDesignData table;
        // A byte-order mark left in the text would become part of the first column's name, and the
        // required column level would then count as missing.
        ASSERT_TRUE(table.LoadTextAsset(c.prefix + header + c.lineEnd + "1,1,,,,c1,a" + c.lineEnd +
                                            "2,2,,,,c2,b" + c.lineEnd,
                                        "Configuration/Test.csv"));
        ASSERT_EQ(table.hintLevels.size(), 2u);
        EXPECT_EQ(table.hintLevels[0].level, 1);
        EXPECT_EQ(table.hintLevels[1].congratulation, "c2");
        EXPECT_EQ(log.Errors(), 0);
    }
}

TEST(LevelDesignData, HeaderWithoutARequiredColumnIsRejected) {
    TestWorld w;
    TempAssets assets;
    LogCapture log;
    LevelDesignData table;
    EXPECT_FALSE(table.LoadTextAsset("level,level_id_origin,start_question\n1,1,q\n", "T.csv"));
    EXPECT_TRUE(table.hintLevels.empty());
    EXPECT_TRUE(log.Contains("T.csv:1: missing column \"mid_question\""));
}

TEST(LevelDesignData, OnlyAHeaderGivesNoRows) {
    TestWorld w;
    LevelDesignData table;
    // A table without rows is valid: the load reports success, unlike the rejected header above.
    EXPECT_TRUE(table.LoadTextAsset(kHeader));
    EXPECT_TRUE(table.hintLevels.empty());
}

// ---- the shipped table ----

TEST(ShippedLevelDesign, SixtyLevelsInPlayOrder) {
    TestWorld w;
    auto table = LoadResourcesController::Instance()->LoadLevelDesignDataBySegment(0);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->hintLevels.size(), 60u);
    // The rows form three blocks of twenty, each with its own run of template numbers: row 25 is
    // level 26 with template 101 + 5 = 106, and row 45 is level 46 with template 206.
    for (int i = 0; i < 60; ++i) {
        const LevelDesign& row = table->hintLevels[size_t(i)];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(row.level, i + 1);
        EXPECT_FALSE(row.hints.empty());
        if (i < 20) {  // story level n uses Level{n}
            EXPECT_EQ(row.levelIdOrigin, i + 1);
            EXPECT_TRUE(row.startQuestion.empty());
        } else if (i < 40) {  // trick puzzles ask a question
            EXPECT_EQ(row.levelIdOrigin, 101 + (i - 20));
            EXPECT_FALSE(row.startQuestion.empty());
            EXPECT_FALSE(row.congratulation.empty());
            // A trick puzzle has both a mid and an end question or neither; one without the other
            // fails.
            EXPECT_EQ(row.midQuestion.empty(), row.endQuestion.empty());
        } else {
            EXPECT_EQ(row.levelIdOrigin, 201 + (i - 40));
            EXPECT_TRUE(row.startQuestion.empty());
        }
    }
}

TEST(ShippedLevelDesign, TemplatesAreDistinct) {
    TestWorld w;
    auto table = LoadResourcesController::Instance()->LoadLevelDesignDataBySegment(0);
    ASSERT_TRUE(table);
    std::set<int> templates;
    // A set drops repeats, so it reaches 60 entries when no two levels share a template.
    for (const LevelDesign& row : table->hintLevels) templates.insert(row.levelIdOrigin);
    EXPECT_EQ(templates.size(), 60u);
}

// ---- segments ----

TEST(Segment, ReadsTableZeroOnceAndKeepsIt) {
    TestWorld w;
    TempAssets assets;
    // Two levels with templates 7 and 8. A template file is written for 8 alone, to see what
    // becomes of the gap.
    assets.Write("Configuration/LevelDesign0.csv", std::string(kHeader) + "1,7,,,,c\n2,8,,,,c\n");
    assets.Write("Prefabs/Levels/Level8.json", R"({"name": "Eight"})");
    Segment1001 segment;
    EXPECT_FALSE(segment.IsInterstitialStartGame());
    EXPECT_EQ(segment.MySegment(), 0);
    auto table = segment.GetLevelDesignConfig();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->hintLevels.size(), 2u);

    // The loader belongs to the scene; the segment keeps its table past it.
    engine::SceneManager::LoadScene("Other");
    // Steps the world so that the scene change takes effect before the segment is asked again.
    w.Step(2);
    // With the file gone, a second read would fail. Getting the same pointer back shows that the
    // segment still holds the table from its first call.
    std::filesystem::remove(assets.root() / "Configuration/LevelDesign0.csv");
    EXPECT_EQ(segment.GetLevelDesignConfig(), table);

    // The list runs parallel to the table's rows, so its size is 2 even though one template does
    // not exist.
    auto prefabs = segment.GetLevelPrefabConfig();
    ASSERT_EQ(prefabs.size(), 2u);
    EXPECT_FALSE(prefabs[0]);  // no Level7 template: none, in its place
    ASSERT_TRUE(prefabs[1]);
    EXPECT_EQ(prefabs[1]->path(), "Prefabs/Levels/Level8");
}

TEST(Segment, MissingTableGivesNoTemplates) {
    TestWorld w;
    TempAssets assets;
    LogCapture log;
    Segment1001 segment;
    // Without a table the segment returns null here and an empty template list below, so a caller
    // has to test the pointer before using it. The log names the table that was looked for.
    EXPECT_FALSE(segment.GetLevelDesignConfig());
    EXPECT_TRUE(segment.GetLevelPrefabConfig().empty());
    EXPECT_TRUE(log.Contains("Configuration/LevelDesign0"));
}

}  // namespace
