#include "platform/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/line_rules.h"

namespace {
using engine::FontLibrary;
using engine::LayoutText;
using engine::TextStyle;

// One line in each game language, with digits and punctuation that the script's own face may
// not have.
struct Sample {
    const char* language;
    const char* text;
};
const Sample kSamples[] = {
    {"en", "Level 12: Find the cat!"},      {"fr", "Niveau 12 : Trouvez le chat à l'étage !"},
    {"ja", "レベル12：猫を見つけよう！"},   {"ko", "레벨 12: 고양이를 찾아라!"},
    {"zh-Hans", "第12关：找到小猫！"},      {"zh-Hant", "第12關：找到小貓！"},
    {"ru", "Уровень 12: Найди кота!"},      {"pt", "Nível 12: Encontre o gato à noite!"},
    {"id", "Level 12: Temukan kucingnya!"}, {"es", "Nivel 12: ¡Encuentra al gato!"},
    {"vi", "Cấp 12: Hãy tìm chú mèo!"},     {"th", "ด่าน 12: หาแมวให้เจอ!"},
};

// True once one pixel has alpha above 128, about half opaque, so faint antialiased fringes alone
// do not count. The shift by 24 requires a 32-bit surface with alpha in the top byte.
bool HasInk(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool ink = false;
    for (int y = 0; y < s->h && !ink; ++y) {
        // Pitch counts bytes and may include padding, so the row offset is added to a byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 128) {
                ink = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return ink;
}
}  // namespace

TEST(TextLayout, EveryGameLanguageHasAGlyphForEveryCharacter) {
    FontLibrary& fonts = FontLibrary::Get();
    ASSERT_TRUE(fonts.available()) << "no Noto fonts installed";
    for (const Sample& s : kSamples) {
        TextStyle style;
        style.language = s.language;
        style.pixelSize = 28;
        auto layout = LayoutText(s.text, style, fonts);
        EXPECT_EQ(layout.missingGlyphs, 0) << s.language;
        // The style sets no width limit and the samples hold no newline, so more than one line
        // would mean a break in the wrong place.
        ASSERT_EQ(layout.lines.size(), 1u) << s.language;
        EXPECT_GT(layout.width, 100) << s.language;
        SDL_Surface* surface = engine::RenderTextSurface(layout, style, fonts);
        // Has to stop the test here, because HasInk reads through the pointer.
        ASSERT_NE(surface, nullptr) << s.language;
        EXPECT_TRUE(HasInk(surface)) << s.language;
        SDL_FreeSurface(surface);
    }
}

TEST(TextLayout, ThaiDigitsAndColonComeFromTheLatinFace) {
    TextStyle style;
    auto layout = LayoutText("ด่าน 12: แมว", style);
    ASSERT_EQ(layout.lines.size(), 1u);
    auto& runs = layout.lines[0].runs;
    // Thai word, Latin digits, Thai word make at least three runs. This must hold before runs[1]
    // is read below.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].face->name, "NotoSansThai");
    EXPECT_EQ(runs[1].face->name, "NotoSans");
    // A search instead of an exact match, since the spaces around "12:" may fall into this run or
    // its neighbours.
    EXPECT_NE(runs[1].utf8.find("12:"), std::string::npos);
    EXPECT_EQ(runs.back().face->name, "NotoSansThai");
    // Runs follow each other on the line.
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].x, runs[i - 1].x + runs[i - 1].width);
}

TEST(TextLayout, CjkVariantFollowsTheLanguage) {
    TextStyle style;
    for (auto [language, face] : {std::pair{"ja", "NotoSansCJK-JP"},
                                  {"ko", "NotoSansCJK-KR"},
                                  {"zh-Hans", "NotoSansCJK-SC"},
                                  {"zh-Hant", "NotoSansCJK-TC"}}) {
        style.language = language;
        // The four languages share one code point for this ideograph, so the text alone cannot
        // decide the face; only style.language can. The digits form the second run.
        auto layout = LayoutText("猫12", style);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].runs[0].face->name, face) << language;
        EXPECT_EQ(layout.lines[0].runs[1].face->name, "NotoSans") << "digits keep the Latin face";
    }
}

TEST(TextLayout, WrapsAtSpacesAndBetweenIdeographsAndCutsLongWords) {
    TextStyle style;
    style.pixelSize = 20;
    style.maxWidth = 120;
    struct Case {
        const char* text;
        const char* language;
    };
    for (const Case& c : {Case{"the quick brown cat jumps over the lazy dog", "en"},
                          Case{"猫が窓から庭に飛び出して花の間で遊んでいます", "ja"},
                          Case{"แมวตัวนี้ชอบนอนบนโซฟาในห้องนั่งเล่นทั้งวัน", "th"},
                          Case{"Supercalifragilisticexpialidocious", "en"}}) {
        style.language = c.language;
        auto layout = LayoutText(c.text, style);
        EXPECT_GT(layout.lines.size(), 1u) << c.text;
        EXPECT_EQ(layout.missingGlyphs, 0) << c.text;
        for (auto& line : layout.lines) {
            EXPECT_LE(line.width, style.maxWidth) << c.text;
            ASSERT_FALSE(line.runs.empty()) << c.text;
            EXPECT_NE(line.runs.front().utf8.front(), ' ') << "a wrapped line starts with a space";
            EXPECT_NE(line.runs.back().utf8.back(), ' ') << "a wrapped line ends with a space";
        }
    }
    // Words stay whole when they fit.
    style.language = "en";
    auto layout = LayoutText("aaaa bbbb", style);
    style.maxWidth = layout.width - 1;
    layout = LayoutText("aaaa bbbb", style);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[0].utf8, "aaaa");
    EXPECT_EQ(layout.lines[1].runs[0].utf8, "bbbb");
}

TEST(TextLayout, ThaiBreaksAtZeroWidthSpacesBetweenWords) {
    // "the cat likes to sleep on the sofa", the words parted by zero-width spaces.
    const std::string words[] = {"แมว", "ชอบ", "นอน", "บน", "โซฟา"};
    std::string text, joined;
    for (const std::string& w : words) {
        if (!text.empty()) text += "\u200b";
        text += w;
        joined += w;
    }
    TextStyle style;
    style.pixelSize = 20;
    style.language = "th";
    int whole = LayoutText(joined, style).width;
    EXPECT_EQ(LayoutText(text, style).width, whole) << "a zero-width space takes no room";
    style.maxWidth = whole * 2 / 3;
    auto layout = LayoutText(text, style);
    ASSERT_GT(layout.lines.size(), 1u);
    EXPECT_EQ(layout.missingGlyphs, 0);
    std::string rejoined;
    for (auto& line : layout.lines) {
        std::string drawn;
        for (auto& run : line.runs) drawn += run.utf8;
        // Each line is whole words: it starts where a word starts.
        bool startsAWord = false;
        for (const std::string& w : words) startsAWord |= drawn.rfind(w, 0) == 0;
        EXPECT_TRUE(startsAWord) << "a line starts inside a word: " << drawn;
        rejoined += drawn;
    }
    EXPECT_EQ(rejoined, joined);
}

TEST(TextLayout, NewlinesAlignmentAndBadBytes) {
    TextStyle style;
    style.alignment = engine::TextAnchor::MiddleRight;
    auto layout = LayoutText("a\nwide line\n\nb", style);
    ASSERT_EQ(layout.lines.size(), 4u);
    // The widest line sets the layout width, so it has no room to shift and stays at 0 even when
    // aligned right. The shorter "a" is pushed until its right edge meets that width.
    EXPECT_EQ(layout.lines[1].x, 0);
    EXPECT_EQ(layout.lines[0].x + layout.lines[0].width, layout.width);
    EXPECT_TRUE(layout.lines[2].runs.empty());
    EXPECT_GT(layout.lines[3].y, layout.lines[2].y) << "a blank line still takes its height";
    style.alignment = engine::TextAnchor::UpperCenter;
    layout = LayoutText("a\nwide line", style);
    EXPECT_NEAR(layout.lines[0].x, (layout.width - layout.lines[0].width) / 2, 1);

    // Broken UTF-8 never crashes; the stray bytes are drawn as the replacement mark or nothing.
    layout = LayoutText(std::string("ok\xff\xc3"), style);
    EXPECT_EQ(layout.lines.size(), 1u);
    // An empty string gives no line at all, unlike the blank line inside the text above, which is
    // kept as a line without runs.
    EXPECT_TRUE(LayoutText("", style).lines.empty());
}

TEST(TextLayout, NoFontsFoundGivesAnEmptyLayout) {
    FontLibrary none({"/nonexistent-folder"});
    EXPECT_FALSE(none.available());
    auto layout = LayoutText("hello", TextStyle{}, none);
    EXPECT_TRUE(layout.lines.empty());
    // Drawing an empty layout gives null, so callers must check the surface before using it.
    EXPECT_EQ(engine::RenderTextSurface(layout, TextStyle{}, none), nullptr);
}

// Lines break where a reader of the language expects. Each box is as wide as a piece of the
// text laid out alone, so the case reads the same whatever the font's exact sizes.
TEST(TextLayout, LinesBreakWhereReadersOfEachScriptExpect) {
    struct Case {
        const char* language;
        const char* text;
        const char* boxFits;  // the box is exactly this wide
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The stop stays with the kana before it, and the lone "う。" this would leave on its own
        // takes characters from the line above.
        {"ja",
         "ミルクを正しい牛にわたそう。",
         "ミルクを正しい牛にわたそう",
         {"ミルクを正しい", "牛にわたそう。"}},
        // No line ends with an opening bracket, none starts with a closing one.
        {"ja", "ねこは「まど」のそと", "ねこは「", {"ねこは", "「まど」", "のそと"}},
        // Small kana stay with the kana they sound with.
        {"ja", "ねこがちょっとねむい", "ちょっと", {"ねこが", "ちょっと", "ねむい"}},
        {"zh-Hans",
         "我们去找小猫吧，它在哪里？",
         "我们去找小猫吧",
         {"我们去找小猫", "吧，它在哪里？"}},
        {"zh-Hans", "今天天气很好。", "今天天气很好", {"今天天气", "很好。"}},
        {"zh-Hant", "你好「小貓」在哪裡？", "你好「", {"你好", "「小", "貓」在", "哪裡？"}},
        // Korean breaks at its spaces, never inside a word.
        {"ko",
         "고양이가 창문 밖을 보고 있어요",
         "고양이가 창문",
         {"고양이가 창문", "밖을 보고", "있어요"}},
        {"th", "แมว\u200bชอบ\u200bนอน\u200bบน\u200bโซฟา", "แมวชอบนอน", {"แมวชอบนอน", "บนโซฟา"}},
        // Latin words wrap as ever: a short last word stays on its own line.
        {"en", "the cat sat on a mat", "the cat sat on a", {"the cat sat on a", "mat"}},
        {"en", "so did I", "so did", {"so did", "I"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        TextStyle style;
        style.pixelSize = 24;
        style.language = c.language;
        style.maxWidth = LayoutText(c.boxFits, style).width;
        auto layout = LayoutText(c.text, style);
        EXPECT_EQ(testing_support::DrawnLines(layout), c.lines);
        for (auto& line : layout.lines) EXPECT_LE(line.width, style.maxWidth);
        EXPECT_EQ(testing_support::LineBreakFaults(c.text, layout, c.language),
                  std::vector<std::string>{});
    }
}

// Swept over box widths from a few characters to nearly the whole text, a Japanese paragraph
// never breaks against the rules, keeps every character and stays inside its box.
TEST(TextLayout, AtEveryWidthAJapaneseParagraphKeepsTheRules) {
    TextStyle style;
    style.pixelSize = 24;
    style.language = "ja";
    const std::string text = "ねこは「まど」のそとをみている。きょうは、はれ！ちょっとねむい。";
    int whole = LayoutText(text, style).width;
    for (int width = whole / 10; width < whole; width += 7) {
        SCOPED_TRACE(width);
        style.maxWidth = width;
        auto layout = LayoutText(text, style);
        std::string rejoined;
        for (auto& line : layout.lines) {
            EXPECT_LE(line.width, width);
            rejoined += testing_support::DrawnLine(line);
        }
        EXPECT_EQ(rejoined, text);
        EXPECT_EQ(testing_support::LineBreakFaults(text, layout, "ja"), std::vector<std::string>{});
    }
}
