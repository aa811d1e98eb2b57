/*
 * Checks the component that replaces a label's text with its translation. On its first frame the
 * helper settles its key, looks the text up in the current language, applies the case rule and
 * writes the result to the Text beside it. A lookup that fails shows a marker instead, so the
 * fault is visible on screen and the game runs on. A later change of language reaches a label only
 * when it is enabled again. The case conversion functions are tested on their own at the end.
 */
#include "data/localize_helper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/localization.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using Kelvo::Localization::CultureInfo;
using testing_support::TempAssets;
using testing_support::TestWorld;

class LocalizeHelperTest : public ::testing::Test {
protected:
    TestWorld w;
    TempAssets assets;

    void SetUp() override {
        assets.Write("Localization/en/localize.json",
                     R"({"play": "Play", "title": "Tiếng Việt đó", "shout": "Привет, Мир"})");
        assets.Write("Localization/fr/localize.json", R"({"play": "Jouer"})");
    }

    // Builds an object with a Text and a helper and returns the Text. The helper's fields are set
    // after it is added, which works because it does nothing before its first frame.
    engine::Text* Label(const std::string& shown, const std::string& key = "",
                        TextCaseComponent caseSelect = TextCaseComponent::None) {
        auto* go = engine::GameObject::Create("Label");
        auto* text = go->AddComponent<engine::Text>();
        text->text = shown;
        auto* helper = go->AddComponent<LocalizeHelper>();
        helper->Key = key;
        helper->caseSelect = caseSelect;
        return text;
    }
};

TEST_F(LocalizeHelperTest, WritesTheTextOnItsFirstFrame) {
    engine::Text* text = Label("old", "play");
    // Nothing is written until a frame has run.
    EXPECT_EQ(text->text, "old");
    w.Step();
    EXPECT_EQ(text->text, "Play");
}

TEST_F(LocalizeHelperTest, AWidgetAuthoredWithItsKeyNeedsNoSetting) {
    engine::Text* text = Label("play");
    w.Step();
    EXPECT_EQ(text->text, "Play");
    // The shown text served as the key and was stored in Key. That is necessary because the label
    // now reads "Play", which is no key.
    EXPECT_EQ(text->gameObject()->GetComponent<LocalizeHelper>()->Key, "play");
}

TEST_F(LocalizeHelperTest, AMissingTextShowsItsMarker) {
    engine::Text* text = Label("", "nope");
    w.Step();
    // The marker is "#", the category, "_" and the key. The category was left at its default,
    // "localize".
    EXPECT_EQ(text->text, "#localize_nope");
    EXPECT_EQ(LocalizeHelper::MissingMarker("localize", "play"), "#localize_play");
}

TEST_F(LocalizeHelperTest, ABrokenTableShowsMarkersAndTheGameGoesOn) {
    // Replaces the table from SetUp with JSON that breaks off after the colon.
    assets.Write("Localization/en/localize.json", "{\"play\": ");
    testing_support::LogCapture log;
    engine::Text* text = Label("play");
    w.Step(3);
    EXPECT_EQ(text->text, "#localize_play");
    EXPECT_TRUE(log.Contains("en/localize.json: not valid JSON"));
}

TEST_F(LocalizeHelperTest, NoKeyAndNoTextLeavesTheWidgetAlone) {
    engine::Text* text = Label("");
    w.Step();
    // With nothing to look up, not even a marker is written.
    EXPECT_EQ(text->text, "");
}

TEST_F(LocalizeHelperTest, CaseRules) {
    // The rule applies to a text that was found: "nope" keeps its marker in lower case under
    // UpperCase. CamelCase leaves the authored text standing.
    struct Case {
        TextCaseComponent rule;
        const char* key;
        const char* shown;
    };
    for (Case c : {Case{TextCaseComponent::None, "title", "Tiếng Việt đó"},
                   Case{TextCaseComponent::UpperCase, "title", "TIẾNG VIỆT ĐÓ"},
                   Case{TextCaseComponent::LowerCase, "shout", "привет, мир"},
                   Case{TextCaseComponent::UpperCase, "shout", "ПРИВЕТ, МИР"},
                   Case{TextCaseComponent::CamelCase, "play", "as authored"},
                   Case{TextCaseComponent::UpperCase, "nope", "#localize_nope"}}) {
        engine::Text* text = Label("as authored", c.key, c.rule);
        w.Step();
        EXPECT_EQ(text->text, c.shown) << c.key << " " << int(c.rule);
    }
}

TEST_F(LocalizeHelperTest, LocalisesAgainWhenEnabledAgain) {
    engine::Text* text = Label("play");
    w.Step();
    Localization::Current().SetLocalCultureInfo(CultureInfo("fr"));
    EXPECT_EQ(text->text, "Play");  // widgets do not follow a change by themselves
    text->gameObject()->SetActive(false);
    text->gameObject()->SetActive(true);
    // No frame is stepped in between, so enabling localises at once. It finds the French text
    // because the first pass stored "play" in Key.
    EXPECT_EQ(text->text, "Jouer");
}

TEST_F(LocalizeHelperTest, FieldsComeFromPrefabs) {
    // Field names in the prefab match the members. caseSelect 1 is UpperCase, so "play" gives
    // "Play" and then "PLAY", and the authored "x" is lost.
    auto node = nlohmann::json::parse(R"({"name": "Label", "components": [
        {"type": "Text", "text": "x"},
        {"type": "LocalizeHelper", "Key": "play", "caseSelect": 1, "Category": "localize"}]})");
    engine::GameObject* go = engine::InstantiateNode(node, "test");
    ASSERT_TRUE(go);
    w.Step();
    EXPECT_EQ(go->GetComponent<engine::Text>()->text, "PLAY");
}

TEST(TextCase, ScriptsOfTheGame) {
    // Each text is converted both ways from the same input. Accented Latin, Cyrillic and Greek
    // letters change case, "ß" stays as it is in upper case, scripts without case come back the
    // same, and the placeholder "{0}" survives.
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    for (Case c : {Case{"école à Noël", "ÉCOLE À NOËL", "école à noël"},
                   Case{"đường phố ưu ơi", "ĐƯỜNG PHỐ ƯU ƠI", "đường phố ưu ơi"},
                   Case{"Ёлка и щи", "ЁЛКА И ЩИ", "ёлка и щи"}, Case{"Straße", "STRAßE", "straße"},
                   Case{"Óla, ção", "ÓLA, ÇÃO", "óla, ção"},
                   Case{"日本語 ไทย 한국어", "日本語 ไทย 한국어", "日本語 ไทย 한국어"},
                   Case{"Σοφία", "ΣΟΦΊΑ", "σοφία"}, Case{"{0} coins", "{0} COINS", "{0} coins"}}) {
        EXPECT_EQ(ToUpperText(c.text), c.upper) << c.text;
        EXPECT_EQ(ToLowerText(c.text), c.lower) << c.text;
    }
    // Bytes that are not UTF-8 pass through unchanged.
    EXPECT_EQ(ToUpperText("a\xff"
                          "b\xc3"),
              "A\xff"
              "B\xc3");
}

}  // namespace
