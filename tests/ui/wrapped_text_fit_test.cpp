// Every wrapped text of every language table, as the game puts it together, fits its box (the
// puzzle's question, the HUD's hint) and breaks where a reader of its script expects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/level_design.h"
#include "data/locale.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "support/line_rules.h"
#include "support/test_world.h"

namespace {

using Kelvo::Localization::LocalizeProvider;

// A missing file fails the test here and gives null, a malformed one a discarded value. Neither is
// an object, which the question test asserts before using a table.
nlohmann::json ReadJson(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    EXPECT_TRUE(text) << "no " << path;
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// A fontSize of 0 means that no matching text has been found yet.
struct TextBox {
    int width = 0, height = 0, fontSize = 0, fontStyle = 0;
};

// The box of the text `textType` on the node `name` of a prefab, searched from `node` down.
bool FindBox(const nlohmann::json& node, const std::string& name, const std::string& textType,
             TextBox& box) {
    // Size and font come from two components of the same node, in either order. A node with the
    // right name but no `textType` component of positive font size doesn't count, and the search
    // goes on below it. It may leave its width and height in `box`, which a later match with a
    // RectTransform overwrites.
    if (node.value("name", "") == name) {
        for (const auto& c : node.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "RectTransform") {
                box.width = c["sizeDelta"][0].get<int>();
                box.height = c["sizeDelta"][1].get<int>();
            }
            if (c.value("type", "") == textType) {
                box.fontSize = c.value("fontSize", 0);
                box.fontStyle = c.value("fontStyle", 0);
            }
        }
        if (box.fontSize > 0) return true;
    }
    // Depth first, and the first match ends the search.
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (FindBox(child, name, textType, box)) return true;
    return false;
}

// The first node called `name` at or under `node`.
nlohmann::json NodeNamed(const nlohmann::json& node, const std::string& name) {
    // The node itself is tried before its children, and null means that nothing under it has the
    // name.
    if (node.value("name", "") == name) return node;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (auto found = NodeNamed(child, name); !found.is_null()) return found;
    return {};
}

// `text` in `language` laid out in `box`: it fits and breaks well.
void ExpectFitsAndReadsWell(const std::string& text, const std::string& language,
                            const TextBox& box) {
    engine::TextStyle style;
    style.pixelSize = box.fontSize;
    style.fontStyle = engine::FontStyle(box.fontStyle);
    style.language = language;
    // Lines wrap at the box's width, so a text too long for the box shows up as too much height.
    style.maxWidth = box.width;
    engine::TextLayout layout = engine::LayoutText(text, style);
    // A character the fonts can't draw would make the measured size meaningless for the reader, so
    // it fails on its own account.
    EXPECT_EQ(layout.missingGlyphs, 0) << text;
    EXPECT_LE(layout.width, box.width) << text;
    EXPECT_LE(layout.height, box.height) << text << " takes " << layout.lines.size() << " lines";
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the faults themselves.
    EXPECT_EQ(testing_support::LineBreakFaults(text, layout, language), std::vector<std::string>{})
        << text;
}

// Strips spaces only, not tabs or line breaks. A string of nothing but spaces becomes empty: the
// first erase removes it all, and in the second npos + 1 wraps to 0, which is a valid position in
// an empty string.
std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(TrickQuestions, EveryQuestionFitsItsBoxAndBreaksWhereItsReadersExpect) {
    testing_support::TestWorld w;
    auto design = LevelDesignData::LoadResource("Configuration/LevelDesign0");
    ASSERT_TRUE(design);
    // The questions use rows 20 to 39, so the index below needs at least 40 rows.
    ASSERT_GE(design->hintLevels.size(), 40u);
    // Without fonts the measurements below would say nothing about the boxes.
    ASSERT_TRUE(engine::FontLibrary::Get().available());
    int checked = 0;
    for (const Language& language : GameLanguages()) {
        auto culture = Locale::GetCultureInfoByLanguage(language.systemLanguage);
        nlohmann::json table =
            ReadJson(LocalizeProvider::TablePath(culture, LocalizationKeys::CATEGORY));
        ASSERT_TRUE(table.is_object()) << language.prefix;
        for (int puzzle = 1; puzzle <= 20; ++puzzle) {
            // Puzzle 1 is row 20 and puzzle 20 is row 39.
            const LevelDesign& row = design->hintLevels[20 + puzzle - 1];
            SCOPED_TRACE(language.prefix + " trick puzzle " + std::to_string(puzzle));
            TextBox box;
            // The prefab is chosen by the row's levelIdOrigin, not by the puzzle's number, so each
            // question is measured against the box of its own level.
            ASSERT_TRUE(
                FindBox(ReadJson("Prefabs/Levels/Level" + std::to_string(row.levelIdOrigin)),
                        "Question", "QuestionText", box));
            // An empty key and a key the table lacks both give an empty text. That is allowed for
            // the middle and the end, while the start is asserted below.
            auto localized = [&](const std::string& key) {
                return key.empty() ? std::string() : table.value(key, std::string());
            };
            std::string start = localized(row.startQuestion), mid = localized(row.midQuestion),
                        end = localized(row.endQuestion);
            ASSERT_FALSE(start.empty()) << row.startQuestion;
            // As the puzzle shows it: a highlighted middle between trimmed ends, or the plain
            // three parts.
            std::string question = mid.empty()
                                       ? start + " " + mid + " " + end
                                       : Trimmed(start) + " " + Trimmed(mid) + " " + Trimmed(end);
            // With an empty middle both joining spaces remain, so "A" and "B" are measured as "A
            // B" with two spaces; with a middle "M" they become "A M B".
            ExpectFitsAndReadsWell(question, culture.Name(), box);
            ++checked;
        }
    }
    // Ties the count to the language list, so that an empty list or a skipped puzzle can't go
    // unnoticed.
    EXPECT_EQ(checked, 20 * int(GameLanguages().size()));
}

TEST(PuzzleHints, EveryHintFitsTheHudsHintBoxAndBreaksWhereItsReadersExpect) {
    testing_support::TestWorld w;
    auto design = LevelDesignData::LoadResource("Configuration/LevelDesign0");
    ASSERT_TRUE(design);
    TextBox box;
    // The search is narrowed to the "Hint" node first, because "Text" is too general a name to
    // look for across the whole panel.
    ASSERT_TRUE(
        FindBox(NodeNamed(ReadJson("Prefabs/Screens/HUDPanel"), "Hint"), "Text", "Text", box));
    // Pins the width the hints are measured against, so a change to the prefab's box has to be
    // made here too.
    EXPECT_EQ(box.width, 480);
    // Rows may share hints; the set has each key checked once per language.
    std::set<std::string> keys;
    for (const LevelDesign& row : design->hintLevels)
        keys.insert(row.hints.begin(), row.hints.end());
    ASSERT_GE(keys.size(), 20u);
    for (const Language& language : GameLanguages()) {
        auto culture = Locale::GetCultureInfoByLanguage(language.systemLanguage);
        nlohmann::json table =
            ReadJson(LocalizeProvider::TablePath(culture, LocalizationKeys::CATEGORY));
        for (const std::string& key : keys) {
            SCOPED_TRACE(language.prefix + " " + key);
            // Unlike the parts of a question, a hint may not be absent from any language's table.
            ASSERT_TRUE(table.contains(key));
            ExpectFitsAndReadsWell(table[key].get<std::string>(), culture.Name(), box);
        }
    }
}

}  // namespace
