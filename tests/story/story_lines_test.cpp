// The chapters' spoken lines in the twelve languages: every line has its key with a text in
// every table (the English one word for word), every text fits the narrowest speech bubble in
// its script and breaks where its readers expect, and a chapter played in Japanese, Chinese,
// Korean and Thai speaks its lines in them.
#include "story/story_lines.h"

#include <nlohmann/json.hpp>
#include <set>

#include "data/locale.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "story/chapter_fixture.h"
#include "support/line_rules.h"
#include "support/test_world.h"

namespace {

using Kelvo::Localization::CultureInfo;
using Kelvo::Localization::LocalizeProvider;

// A missing resource is recorded as a non-fatal failure and comes back as a null value. Malformed
// text does not throw, because exceptions are switched off in the parse, and comes back as a
// discarded value. Neither is an object, so an is_object() assertion stops on both.
nlohmann::json ReadJson(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    EXPECT_TRUE(text) << "no " << path;
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

CultureInfo CultureOf(const Language& language) {
    return Locale::GetCultureInfoByLanguage(language.systemLanguage);
}

nlohmann::json TableOf(const Language& language) {
    return ReadJson(LocalizeProvider::TablePath(CultureOf(language), LocalizationKeys::CATEGORY));
}

TEST(StoryLines, EveryLineHasItsKeyInEveryTableAndTheEnglishWordForWord) {
    testing_support::TestWorld w;
    // insert().second is false for a value already in the set, so a key or an English text used by
    // two entries is reported at its second appearance.
    std::set<std::string_view> keys, lines;
    for (const StoryLine& line : StoryLines::kAll) {
        EXPECT_TRUE(keys.insert(line.key).second) << "key twice: " << line.key;
        EXPECT_TRUE(lines.insert(line.english).second) << "line twice: " << line.english;
    }
    for (const Language& language : GameLanguages()) {
        nlohmann::json table = TableOf(language);
        // Fatal, because the lookups below need an object; the languages after this one then go
        // unchecked.
        ASSERT_TRUE(table.is_object()) << language.prefix;
        for (const StoryLine& line : StoryLines::kAll) {
            auto it = table.find(std::string(line.key));
            // The type is checked along with the presence because get<std::string>() throws on a
            // value that is not a string.
            ASSERT_TRUE(it != table.end() && it->is_string())
                << language.prefix << " has no text for " << line.key;
            std::string text = it->get<std::string>();
            EXPECT_FALSE(text.empty()) << language.prefix << " " << line.key;
            // In the other tables a text equal to the English counts as untranslated. Two kinds of
            // line may stay the same: those without a lower-case Latin letter, such as "?!", and
            // those containing "Meow".
            if (language.systemLanguage == SystemLanguage::English)
                EXPECT_EQ(text, line.english) << line.key;
            else if (line.english.find_first_of("abcdefghijklmnopqrstuvwxyz") !=
                         std::string_view::npos &&
                     line.english.find("Meow") == std::string_view::npos)
                EXPECT_NE(text, line.english) << language.prefix << " " << line.key
                                              << " is still English";
        }
    }
}

TEST(StoryLines, EveryTextFitsTheNarrowestBubbleInItsScript) {
    testing_support::TestWorld w;
    // The bubbles' text boxes as the bubble layer lays them out, in canvas pixels.
    nlohmann::json layer = ReadJson("Prefabs/Bubbles/BubbleLayer");
    ASSERT_TRUE(layer.is_object());
    // The limits start at extremes that the first bubble found replaces. Each is tracked
    // separately, so they can come from different bubbles: 300x90 at size 28 and 260x120 at size
    // 24 give 260x90 at size 28, the strictest mix.
    int width = 1 << 20, height = 1 << 20, fontSize = 0;
    std::set<int> widths;  // a line breaks differently in each bubble
    for (const auto& bubble : layer["children"]) {
        for (const auto& child : bubble.value("children", nlohmann::json::array())) {
            if (child.value("name", "") != "Content") continue;
            for (const auto& c : child["components"]) {
                if (c.value("type", "") == "RectTransform") {
                    widths.insert(c["sizeDelta"][0].get<int>());
                    width = std::min(width, c["sizeDelta"][0].get<int>());
                    height = std::min(height, c["sizeDelta"][1].get<int>());
                }
                if (c.value("type", "") == "Text")
                    fontSize = std::max(fontSize, c["fontSize"].get<int>());
            }
        }
    }
    // If no Content child matched, the limits would still hold their starting values and the
    // checks below would measure nothing real.
    ASSERT_GT(fontSize, 0) << "no bubble text found";
    ASSERT_LT(width, 1 << 20);
    ASSERT_TRUE(engine::FontLibrary::Get().available());
    for (const Language& language : GameLanguages()) {
        nlohmann::json table = TableOf(language);
        engine::TextStyle style;
        style.pixelSize = fontSize;
        // The name also reaches LineBreakFaults, which applies its rule against breaks inside a
        // word only when it equals "ko" or "th" exactly.
        style.language = CultureOf(language).Name();
        style.maxWidth = width;
        for (const StoryLine& line : StoryLines::kAll) {
            // A key missing from the table reads as an empty text here; the test above is the one
            // that reports it.
            std::string text = table.value(std::string(line.key), "");
            engine::TextLayout layout = engine::LayoutText(text, style);
            EXPECT_EQ(layout.missingGlyphs, 0) << language.prefix << " " << line.key;
            EXPECT_LE(layout.width, width) << language.prefix << " " << line.key;
            EXPECT_LE(layout.height, height)
                << language.prefix << " " << line.key << " takes " << layout.lines.size()
                << " lines: " << text;
            // Fitting is checked at the smallest width alone, but a wider bubble moves the wraps
            // and may leave a lone last character that the narrow one did not. The comparison with
            // an empty list prints the faults found.
            for (int bubbleWidth : widths) {
                engine::TextStyle inBubble = style;
                inBubble.maxWidth = bubbleWidth;
                EXPECT_EQ(testing_support::LineBreakFaults(
                              text, engine::LayoutText(text, inBubble), style.language),
                          std::vector<std::string>{})
                    << language.prefix << " " << line.key << " in a bubble " << bubbleWidth
                    << " wide";
            }
        }
    }
}

struct SpokenInTheirLanguage : story_test::ChapterFixture {
    // Chapter 2 up to its first line, spoken in `language`; the bubble shows the table's text.
    void PlayChapter2In(SystemLanguage language, const std::string& shot) {
        Boot(2, 1710);
        // Switched before the first lookup, so that the expected texts below are read in the
        // chosen language.
        Localization::Current().SetLocalCultureInfo(Locale::GetCultureInfoByLanguage(language));
        for (std::string_view key : {"story_2_1", "story_2_2"}) {
            std::string text = Localization::Current().Get(LocalizationKeys::CATEGORY, key);
            ASSERT_FALSE(text.empty()) << key;
            WaitBubbleTyped(text);
            // A fatal assertion in a helper returns only from that helper, so the failure has to
            // be passed on here or the taps would continue.
            if (HasFatalFailure()) return;
            // Taken before the tap, while the second line is still fully typed in the bubble.
            if (key == std::string_view("story_2_2")) Shot(shot);
            ASSERT_TRUE(host->TapObject("TapArea"));
            host->StepSeconds(0.1);
        }
        EXPECT_NE(BubbleText(), "I love our new sofa. It looks good in the room!");
    }
};

// Each language is a separate test, so it boots afresh and a failure in one leaves the others
// running; the shot's name carries the language to keep the pictures apart.
TEST_F(SpokenInTheirLanguage, Japanese) {
    PlayChapter2In(SystemLanguage::Japanese, "chapter2_bubble_ja");
}

TEST_F(SpokenInTheirLanguage, Thai) {
    PlayChapter2In(SystemLanguage::Thai, "chapter2_bubble_th");
}

TEST_F(SpokenInTheirLanguage, SimplifiedChinese) {
    PlayChapter2In(SystemLanguage::ChineseSimplified, "chapter2_bubble_zhcn");
}

TEST_F(SpokenInTheirLanguage, TraditionalChinese) {
    PlayChapter2In(SystemLanguage::ChineseTraditional, "chapter2_bubble_zhtw");
}

TEST_F(SpokenInTheirLanguage, Korean) {
    PlayChapter2In(SystemLanguage::Korean, "chapter2_bubble_ko");
}

}  // namespace
