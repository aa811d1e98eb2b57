// The shipped language tables against what the game looks up: every key named by the level
// design rows or listed by the code has a text in each of the twelve languages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "data/level_design.h"
#include "data/load_resources_controller.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/resources.h"
#include "story/story_lines.h"
#include "support/test_world.h"

namespace {

using Kelvo::Localization::LocalizeProvider;
using testing_support::TestWorld;

// The table of a menu language, read straight from its file.
std::map<std::string, std::string> ReadTable(const Language& language) {
    auto culture = Locale::GetCultureInfoByLanguage(language.systemLanguage);
    std::string path = LocalizeProvider::TablePath(culture, LocalizationKeys::CATEGORY);
    // The path carries no file extension, since the loader takes it without one. A missing file is
    // recorded as a failure, and the empty table returned below then makes the callers' own checks
    // fail instead of stopping the run.
    auto text = engine::Resources::LoadText(path);
    EXPECT_TRUE(text) << "no table " << path << " for " << language.name;
    std::map<std::string, std::string> table;
    if (!text) return table;
    // The last argument turns exceptions off: text that is not valid JSON comes back as a
    // discarded value, which is not an object, and is caught by the check below.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    EXPECT_TRUE(json.is_object()) << path;
    if (!json.is_object()) return table;
    // An entry that is not a string is left out, so a key holding a number counts as having no
    // text.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it->is_string()) table[it.key()] = it->get<std::string>();
    return table;
}

// Collects the keys from three places: the list kept by the code, the story lines and the level
// design rows. The set folds repeats together. If the design rows do not load, that is a failure
// and the keys gathered so far are returned.
std::set<std::string> KeysUsedByTheGame() {
    std::set<std::string> keys;
    for (std::string_view k : LocalizationKeys::AllCodeKeys()) keys.emplace(k);
    for (const StoryLine& line : StoryLines::kAll) keys.emplace(line.key);
    auto design = LoadResourcesController::Instance()->LoadLevelDesignDataBySegment(0);
    EXPECT_TRUE(design);
    if (!design) return keys;
    for (const LevelDesign& row : design->hintLevels) {
        // Hints go in unfiltered, so an empty hint would become the key "" and need a text. The
        // four single texts of a row may be blank and are then skipped.
        for (const std::string& hint : row.hints) keys.insert(hint);
        for (const std::string* k :
             {&row.startQuestion, &row.midQuestion, &row.endQuestion, &row.congratulation})
            if (!k->empty()) keys.insert(*k);
    }
    return keys;
}

// Gives the placeholders of a text without their order, so a translation may move them: "{0} of
// {1}" equals "{1} / {0}". Repeats still count: "{0} {0}" does not equal "{0}".
std::multiset<std::string> Placeholders(const std::string& text) {
    // Matches from the number to the closing brace, so a format belongs to the placeholder:
    // "{0:N0}" and "{0}" differ. It is static because building a regex is slow and this runs twice
    // per text.
    static const std::regex placeholder(R"(\{\d+[^}]*\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(LocalizationContent, EveryUsedKeyHasATextInEveryLanguage) {
    TestWorld w;
    std::set<std::string> used = KeysUsedByTheGame();
    // Without a floor on the count, sources that came back nearly empty would let the loops below
    // pass with little checked.
    ASSERT_GT(used.size(), 100u);
    for (const Language& language : GameLanguages()) {
        auto table = ReadTable(language);
        for (const std::string& key : used) {
            auto it = table.find(key);
            EXPECT_TRUE(it != table.end() && !it->second.empty())
                << language.prefix << " has no text for \"" << key << "\"";
        }
    }
}

TEST(LocalizationContent, TablesHoldTheSameKeysAndPlaceholdersAsEnglish) {
    TestWorld w;
    auto english = ReadTable(GameLanguages()[0]);
    ASSERT_FALSE(english.empty());
    std::set<std::string> used = KeysUsedByTheGame();
    // The reverse of the test above: a text left in the tables after its last use is reported too.
    for (const auto& [key, text] : english)
        EXPECT_TRUE(used.count(key)) << "\"" << key << "\" is in the tables but nothing uses it";
    for (const Language& language : GameLanguages()) {
        auto table = ReadTable(language);
        // Equal sizes, with each key found in English below, mean equal key sets. The size catches
        // a key the language lacks, the loop one it has in excess.
        EXPECT_EQ(table.size(), english.size()) << language.prefix;
        for (const auto& [key, text] : table) {
            auto en = english.find(key);
            if (en == english.end()) {
                ADD_FAILURE() << language.prefix << " has \"" << key << "\" that English has not";
                // There is no English text to compare with, and reading through the end iterator
                // would be undefined.
                continue;
            }
            EXPECT_EQ(Placeholders(text), Placeholders(en->second))
                << language.prefix << " " << key;
        }
    }
}

TEST(LocalizationContent, LookupsGoThroughTheGameLanguagesCultures) {
    TestWorld w;
    Localization& loc = Localization::Current();
    for (const Language& language : GameLanguages()) {
        loc.SetLocalCultureInfo(Locale::GetCultureInfoByLanguage(language.systemLanguage));
        EXPECT_FALSE(loc.Get("localize", "level").empty()) << language.prefix;
    }
    loc.SetLocalCultureInfo(Locale::GetCultureInfoByLanguage(SystemLanguage::Spanish));
    EXPECT_EQ(loc.Get("localize", "level"), "Nivel");  // "sp" in the menu, "es" on disk
}

// The content tests above check only listed keys. A key put together at run time from a type and a
// number must therefore be listed as well, or a missing translation of it would go unnoticed.
TEST(LocalizationKeys, GeneratedKeysAreListed) {
    std::set<std::string_view> listed;
    for (std::string_view k : LocalizationKeys::AllCodeKeys()) listed.insert(k);
    for (const char* type :
         {"Sofa", "Table", "Cabinet", "Carpet", "TV", "CatSit", "Wall", "Floor", "LivingRoomPot",
          "Aquarium", "CatFood", "Swing", "SwimmingPool", "Lamp", "Pot", "Bed", "BedRoomCurtain",
          "BedRoomTable", "BedRoomCabinet"})
        for (int variant = 1; variant <= 2; ++variant)
            EXPECT_TRUE(listed.count(LocalizationKeys::ShopItemKey(type, variant)))
                << type << variant;
    for (int cat = 1; cat <= 11; ++cat)
        EXPECT_TRUE(listed.count(LocalizationKeys::CatNameKey(cat))) << cat;
    EXPECT_TRUE(listed.count(LocalizationKeys::LEVEL));
}

}  // namespace
