// Every trick question of every language table, as the puzzle puts it together, fits the
// question box of its puzzle and breaks where a reader of its script expects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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

// A missing file fails the test and gives null. Malformed text gives a discarded value instead of
// an exception, because the last argument turns exceptions off. Neither is an object, which is
// what the caller checks for a language table.
nlohmann::json ReadJson(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    EXPECT_TRUE(text) << "no " << path;
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// All zero until the template is read; a fontSize above 0 is the sign that the text was found.
struct QuestionBox {
    int width = 0, height = 0, fontSize = 0;
};

// The "Question" text of a puzzle's template.
bool FindQuestionBox(const nlohmann::json& node, QuestionBox& box) {
    // Depth first, and the first node with this name settles the search: its own children are not
    // looked at. Nodes without a name count as "" and are passed over.
    if (node.value("name", "") == "Question") {
        for (const auto& c : node.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "RectTransform") {
                box.width = c["sizeDelta"][0].get<int>();
                box.height = c["sizeDelta"][1].get<int>();
            }
            if (c.value("type", "") == "QuestionText") box.fontSize = c.value("fontSize", 0);
        }
        // The size may be listed before or after the text component, so the verdict waits until
        // all components are read.
        return box.fontSize > 0;
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (FindQuestionBox(child, box)) return true;
    return false;
}

// Cuts spaces only, not tabs or line breaks. For a string of nothing but spaces the first erase
// removes everything, then npos + 1 wraps to 0 and the second erase has nothing left to cut.
std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(TrickQuestions, EveryQuestionFitsItsBoxAndBreaksWhereItsReadersExpect) {
    testing_support::TestWorld w;
    auto design = LevelDesignData::LoadResource("Configuration/LevelDesign0");
    ASSERT_TRUE(design);
    // Trick puzzles 1 to 20 sit in rows 20 to 39, so the direct indexing below needs at least 40
    // rows.
    ASSERT_GE(design->hintLevels.size(), 40u);
    // Without fonts there would be nothing to measure the questions with.
    ASSERT_TRUE(engine::FontLibrary::Get().available());
    int checked = 0;
    for (const Language& language : GameLanguages()) {
        auto culture = Locale::GetCultureInfoByLanguage(language.systemLanguage);
        nlohmann::json table =
            ReadJson(LocalizeProvider::TablePath(culture, LocalizationKeys::CATEGORY));
        ASSERT_TRUE(table.is_object()) << language.prefix;
        for (int puzzle = 1; puzzle <= 20; ++puzzle) {
            const LevelDesign& row = design->hintLevels[20 + puzzle - 1];
            SCOPED_TRACE(language.prefix + " trick puzzle " + std::to_string(puzzle));
            QuestionBox box;
            ASSERT_TRUE(FindQuestionBox(
                ReadJson("Prefabs/Levels/Level" + std::to_string(row.levelIdOrigin)), box));
            // An empty key and a key the table lacks both give an empty string. That is fine for
            // the middle and the end, while the start is required below.
            auto localized = [&](const std::string& key) {
                return key.empty() ? std::string() : table.value(key, std::string());
            };
            std::string start = localized(row.startQuestion), mid = localized(row.midQuestion),
                        end = localized(row.endQuestion);
            ASSERT_FALSE(start.empty()) << row.startQuestion;
            // As the puzzle shows it: a highlighted middle between trimmed ends, or the plain
            // three parts.
            std::string question = mid.empty() ? start + " " + mid + " " + end
                                               : Trimmed(start) + " " + Trimmed(mid) + " " +
                                                     Trimmed(end);
            engine::TextStyle style;
            style.pixelSize = box.fontSize;
            style.language = culture.Name();
            // The layout wraps at the box width, so a long question grows in height, and that is
            // what the height check catches.
            style.maxWidth = box.width;
            engine::TextLayout layout = engine::LayoutText(question, style);
            EXPECT_EQ(layout.missingGlyphs, 0);
            // Allows two percent over the width: a box 500 wide accepts lines up to 510. The
            // height gets no such allowance.
            EXPECT_LE(layout.width, box.width + box.width / 50) << question;
            EXPECT_LE(layout.height, box.height)
                << question << " takes " << layout.lines.size() << " lines";
            // Compared with an empty list instead of tested for emptiness, so a failure prints the
            // faults themselves.
            EXPECT_EQ(testing_support::LineBreakFaults(question, layout, style.language),
                      std::vector<std::string>{})
                << question;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 20 * int(GameLanguages().size()));
}

}  // namespace
