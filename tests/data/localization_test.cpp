/*
 * Checks how a text is found from a category and a key, and how a system language becomes the
 * culture that picks the table. The fixture writes small tables, then Localization turns its
 * culture into a table path, loads that table at the first Get and keeps it until the culture
 * changes. That state sits in one shared instance, so the order of writing a file, looking up and
 * switching language decides what a test sees. The later tests need no fixture: they cover the
 * culture mapping, the stored language names, the menu list and the parsing of table text.
 */
#include "data/localization.h"

#include <gtest/gtest.h>

#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using Kelvo::Localization::CultureInfo;
using Kelvo::Localization::LanguageData;
using Kelvo::Localization::LocalizeProvider;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

// Each test runs in a new world: the shared instance is back in "en" with no tables loaded.
class LocalizationTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the new world stands before loc
    // takes its reference to the shared instance.
    TestWorld w;
    TempAssets assets;
    Localization& loc = Localization::Current();

    // The tables differ in their texts, so the answer to "play" tells which one was read. They are
    // written before a lookup because a table is read at its first use.
    void SetUp() override {
        assets.Write("Localization/en/localize.json", R"({"play": "Play", "level": "Level"})");
        assets.Write("Localization/fr/localize.json", R"({"play": "Jouer"})");
        assets.Write("Localization/zhtw/localize.json", R"({"play": "開始"})");
    }
};

TEST_F(LocalizationTest, StartsInEnglishAndLooksUpByCategoryAndKey) {
    EXPECT_EQ(loc.cultureInfo().Name(), "en");
    EXPECT_EQ(loc.Get("localize", "play"), "Play");
    EXPECT_EQ(loc.Get("localize", "level"), "Level");
    // Nothing called Load here: the lookups above brought the table in.
    EXPECT_TRUE(loc.localizeProvider.IsContain("localize"));
}

// The culture's own spelling stays "zh-TW", only the folder name becomes "zhtw". The path has no
// ".json", though the files written by the fixture do.
TEST_F(LocalizationTest, TableLocationUsesTheCodeInLowerCaseWithoutDash) {
    EXPECT_EQ(LocalizeProvider::TablePath(CultureInfo("zh-TW"), "localize"),
              "Localization/zhtw/localize");
    EXPECT_EQ(LocalizeProvider::TablePath(CultureInfo("zh-CN"), "localize"),
              "Localization/zhcn/localize");
    EXPECT_EQ(LocalizeProvider::TablePath(CultureInfo("vi"), "localize"),
              "Localization/vi/localize");
}

// Follows a saved setting all the way: the stored name gives the enum value, that gives the
// culture "zh-TW", and that gives the folder "zhtw".
TEST_F(LocalizationTest, StoredChineseTraditionalReadsTheZhtwTable) {
    auto language = ParseSystemLanguage("ChineseTraditional");
    ASSERT_TRUE(language);
    loc.SetLocalCultureInfo(Locale::GetCultureInfoByLanguage(*language));
    EXPECT_EQ(loc.Get("localize", "play"), "開始");
}

TEST_F(LocalizationTest, MissingKeyLogsAndGivesEmpty) {
    LogCapture log;
    EXPECT_EQ(loc.Get("localize", "nope"), "");
    // The blank after the key belongs to the message. When the table itself is the trouble, a
    // reason follows it, as the tests below expect.
    EXPECT_TRUE(log.Contains("Key is not exist: localize-nope "));
}

// A miss is kept like a loaded table, so repeated lookups do not search for the file again. A file
// that appears later is seen only after a change of culture has dropped what was remembered.
TEST_F(LocalizationTest, MissingTableIsRememberedUntilTheLanguageChanges) {
    LogCapture log;
    EXPECT_EQ(loc.Get("other", "play"), "");
    EXPECT_TRUE(log.Contains("Key is not exist: other-play no table at Localization/en/other"));
    assets.Write("Localization/en/other.json", R"({"play": "Found"})");
    EXPECT_EQ(loc.Get("other", "play"), "");  // still the remembered miss
    // Going to another language and back is needed, because setting the culture already in use is
    // ignored and would keep the miss.
    loc.SetLocalCultureInfo(CultureInfo("fr"));
    loc.SetLocalCultureInfo(CultureInfo("en"));
    EXPECT_EQ(loc.Get("other", "play"), "Found");
}

TEST_F(LocalizationTest, BrokenTableIsLoggedWithItsFile) {
    // Replaces the fixture's French table before it is first read. The text ends after a comma
    // with no closing brace, so it does not parse.
    assets.Write("Localization/fr/localize.json", R"({"play": "Jouer",)");
    loc.SetLocalCultureInfo(CultureInfo("fr"));
    LogCapture log;
    EXPECT_EQ(loc.Get("localize", "play"), "");
    // Two messages are expected: the parser's names the file with its extension, the lookup's
    // names the key and the path without it.
    EXPECT_TRUE(log.Contains("fr/localize.json: not valid JSON"));
    EXPECT_TRUE(
        log.Contains("Key is not exist: localize-play broken table at Localization/fr/localize"));
}

// One bad entry costs only itself: "next" still reads, while "play" is then a missing key and
// gives the empty text.
TEST_F(LocalizationTest, EntriesThatAreNotTextsAreSkipped) {
    assets.Write("Localization/fr/localize.json", R"({"play": 5, "next": "Suivant"})");
    loc.SetLocalCultureInfo(CultureInfo("fr"));
    LogCapture log;
    EXPECT_EQ(loc.Get("localize", "next"), "Suivant");
    EXPECT_EQ(loc.Get("localize", "play"), "");
    EXPECT_TRUE(log.Contains("/play: expected a text, skipped"));
}

TEST_F(LocalizationTest, ChangingTheLanguageDropsTablesAndAnnounces) {
    EXPECT_EQ(loc.Get("localize", "play"), "Play");
    int announced = 0;
    // The callback refers to a local counter, so it has to be removed by its id before the test
    // returns.
    int id = loc.AddCultureInfoChanged([&] { ++announced; });
    LogCapture log;
    loc.SetLocalCultureInfo(CultureInfo("fr"));
    EXPECT_TRUE(log.Contains("language: fr"));
    EXPECT_EQ(announced, 1);
    // A change only drops the old tables. The French one is loaded by the next Get, not by the
    // switch.
    EXPECT_FALSE(loc.localizeProvider.IsContain("localize"));
    EXPECT_EQ(loc.Get("localize", "play"), "Jouer");

    // The same culture again, or none, changes nothing.
    loc.SetLocalCultureInfo(CultureInfo("fr"));
    // A culture built without a name stands for none. That the table is still loaded afterwards
    // shows that neither call dropped anything.
    loc.SetLocalCultureInfo(CultureInfo());
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(loc.localizeProvider.IsContain("localize"));
    loc.RemoveCultureInfoChanged(id);
    // The language does change here, from "fr" to "en", so a count still at 1 proves the callback
    // is gone.
    loc.SetLocalCultureInfo(CultureInfo("en"));
    EXPECT_EQ(announced, 1);
}

TEST_F(LocalizationTest, LoadRefusesEmptyAndLoadedCategories) {
    LogCapture log;
    auto& provider = loc.localizeProvider;
    EXPECT_FALSE(provider.Load(""));
    EXPECT_TRUE(log.Contains("category is empty"));
    EXPECT_EQ(loc.Get("", "play"), "");
    EXPECT_TRUE(log.Contains("Key is not exist: -play category is empty"));
    // This lookup loads the table, which is why the Load below is refused. After ClearData the
    // same call succeeds.
    loc.Get("localize", "play");
    EXPECT_FALSE(provider.Load("localize"));
    EXPECT_TRUE(log.Contains("category is exist: localize"));
    provider.ClearData();
    EXPECT_TRUE(provider.Load("localize"));
}

// Keys and values are paired by position: three keys and two values give two entries, and "c" is
// left out instead of being given an empty text.
TEST(LanguageData, MapIsRebuiltUpToTheShorterList) {
    LanguageData data;
    data.keys = {"a", "b", "c"};
    data.values = {"1", "2"};
    data.RebuildData();
    EXPECT_EQ(data.data.size(), 2u);
    EXPECT_EQ(data.data.at("b"), "2");
    EXPECT_FALSE(data.data.count("c"));
}

// ---- languages and cultures ----

TEST(Locale, CulturesOfLanguages) {
    struct Case {
        SystemLanguage language;
        const char* culture;
    };
    // Two languages may share a culture: Chinese and ChineseSimplified both give "zh-CN", while
    // ChineseTraditional has its own.
    for (Case c : {Case{SystemLanguage::English, "en"}, Case{SystemLanguage::Chinese, "zh-CN"},
                   Case{SystemLanguage::ChineseSimplified, "zh-CN"},
                   Case{SystemLanguage::ChineseTraditional, "zh-TW"},
                   Case{SystemLanguage::SerboCroatian, "hr"}, Case{SystemLanguage::Spanish, "es"},
                   Case{SystemLanguage::Hebrew, "he"}, Case{SystemLanguage::Vietnamese, "vi"},
                   Case{SystemLanguage::Afrikaans, "af"}})
        EXPECT_EQ(Locale::GetCultureInfoByLanguage(c.language).Name(), c.culture);
}

// Unknown gives "en" when no fallback is passed. The number 77 lies outside the 0 to 42 walked by
// the next test and gives the fallback passed in, "fr".
TEST(Locale, UnknownAndUnlistedLanguagesFallBack) {
    LogCapture log;
    EXPECT_EQ(Locale::GetCultureInfoByLanguage(SystemLanguage::Unknown).Name(), "en");
    EXPECT_TRUE(log.Contains("The system language of this application is Unknown"));
    EXPECT_EQ(Locale::GetCultureInfoByLanguage(SystemLanguage(77), CultureInfo("fr")).Name(), "fr");
    EXPECT_TRUE(log.Contains("The system language of this application cannot be found!"));
}

// Writing a language's name and reading it back must give the same value, or a saved choice would
// change on loading. The match is exact: "vietnamese" in lower case is refused.
TEST(Locale, StoredNamesReadBack) {
    for (int i = 0; i <= 42; ++i) {
        auto language = SystemLanguage(i);
        auto name = SystemLanguageName(language);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(ParseSystemLanguage(name), language) << name;
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Vietnamese), "Vietnamese");
    EXPECT_FALSE(ParseSystemLanguage("vietnamese"));
    EXPECT_FALSE(ParseSystemLanguage(""));
}

// The order matters as well as the count: the content tests take entry 0 as the English table that
// the others are compared with.
TEST(Locale, TheTwelveMenuLanguages) {
    const auto& languages = GameLanguages();
    ASSERT_EQ(languages.size(), 12u);
    EXPECT_EQ(languages[0].prefix, "en");
    EXPECT_EQ(languages[5].prefix, "zhtw");
    EXPECT_EQ(languages[5].systemLanguage, SystemLanguage::ChineseTraditional);
    EXPECT_EQ(languages[9].name, "Español");
    EXPECT_EQ(languages[11].name, "ไทย");
}

}  // namespace

// A table saved by an editor that writes a byte-order mark or Windows line ends reads the same.
TEST(LanguageData, ReadsWithAByteOrderMarkAndWithCrLfLineEnds) {
    // Two openings with two line ends make four texts. The three bytes are the UTF-8 byte-order
    // mark, which stands before the brace and must not end up in a key or stop the parse.
    for (const char* prefix : {"", "\xEF\xBB\xBF"})
        for (const char* end : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(prefix).empty() ? "no mark" : "mark");
            std::string text = std::string(prefix) + "{" + end + "  \"play\": \"Jouer\"," + end +
                               "  \"next\": \"Suivant\"" + end + "}" + end;
            std::string error;
            auto table = LanguageData::FromJson(text, &error, nullptr);
            ASSERT_TRUE(table) << error;
            EXPECT_EQ(table->data.at("play"), "Jouer");
            EXPECT_EQ(table->data.at("next"), "Suivant");
        }
}
