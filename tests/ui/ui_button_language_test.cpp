/*
 * Tests a language-choice button against a temporary data directory and a test world. The fixture
 * builds the button by hand from an image, a label and an engine button, then initialises it with
 * a caption and a language. The cases follow a choice through the sprite shown, the current
 * culture, the stored preference and the reloaded scene. The last one builds the component from
 * JSON instead, covering both a valid and an unknown language name.
 */
#include "ui/ui_button_language.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/localization.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

namespace {

using Kelvo::Localization::CultureInfo;
using testing_support::TempDataDir;
using testing_support::TestWorld;

class UIButtonLanguageTest : public ::testing::Test {
protected:
    // Declared before the world so that it is constructed first and destroyed last; keep this
    // order.
    TempDataDir data;
    TestWorld w;

    UIButtonLanguage* MakeButton(SystemLanguage language) {
        auto* go = engine::GameObject::Create("LanguageButton");
        auto* image = go->AddComponent<engine::Image>();
        auto* label =
            engine::GameObject::Create("Label", go->transform())->AddComponent<engine::Text>();
        go->AddComponent<engine::Button>();
        auto* button = go->AddComponent<UIButtonLanguage>();
        button->nonSelect = "Textures/UI/language_off";
        button->select = "Textures/UI/language_on";
        button->buttonImage = image;
        button->textLabel = label;
        button->Init("Tiếng Việt", language);
        return button;
    }
    std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }
};

TEST_F(UIButtonLanguageTest, ShowsWhetherItsLanguageIsTheCurrentOne) {
    UIButtonLanguage* button = MakeButton(SystemLanguage::Vietnamese);
    EXPECT_EQ(button->buttonImage->sprite.path, "Textures/UI/language_off");
    EXPECT_EQ(button->textLabel->text, "Tiếng Việt");
    // The same button goes from the off sprite to the on sprite once the culture is "vi" and its
    // state is set again.
    Localization::Current().SetLocalCultureInfo(CultureInfo("vi"));
    button->SetStateButton();
    EXPECT_EQ(button->buttonImage->sprite.path, "Textures/UI/language_on");
}

TEST_F(UIButtonLanguageTest, AClickSwitchesStoresAndReloadsTheMainMenu) {
    UIButtonLanguage* button = MakeButton(SystemLanguage::Vietnamese);
    w.Step();
    // Invoking the engine button's event also covers its wiring to the language button, which
    // calling Click directly would bypass.
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Localization::Current().cultureInfo().Name(), "vi");
    EXPECT_EQ(Localization::Current().Get("localize", "play"), "Chơi");
    w.Step(5);
    EXPECT_EQ(ActiveScene(), "Home");
    data.Restart();  // the choice survives a restart
    // The preference holds the language name "Vietnamese", not the culture code "vi".
    EXPECT_EQ(engine::PlayerPrefs::GetString("LanguageSetting"), "Vietnamese");
}

TEST_F(UIButtonLanguageTest, ChoosingTheShownLanguageStillStoresAndReloads) {
    UIButtonLanguage* button = MakeButton(SystemLanguage::English);
    int changes = 0;
    // The callback captures a local by reference, so it must be removed before the test returns.
    int id = Localization::Current().AddCultureInfoChanged([&] { ++changes; });
    button->Click();
    w.Step(5);
    Localization::Current().RemoveCultureInfoChanged(id);
    // English is already current, so no change is announced, yet the preference is still written
    // and Home still loads.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LanguageSetting"), "English");
    EXPECT_EQ(ActiveScene(), "Home");
}

TEST_F(UIButtonLanguageTest, LanguageInAPrefabIsItsStoredName) {
    auto node = nlohmann::json::parse(
        R"({"name": "B", "components": [{"type": "UIButtonLanguage", "systemLanguage": "ChineseTraditional"}]})");
    engine::GameObject* go = engine::InstantiateNode(node, "test");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<UIButtonLanguage>()->systemLanguage,
              SystemLanguage::ChineseTraditional);

    testing_support::LogCapture log;
    auto bad = nlohmann::json::parse(
        R"({"name": "B", "components": [{"type": "UIButtonLanguage", "systemLanguage": "Klingon"}]})");
    // An unknown name fails the whole node rather than falling back to a default language.
    EXPECT_FALSE(engine::InstantiateNode(bad, "bad.json"));
    EXPECT_TRUE(log.Contains("not a language name: Klingon"));
}

}  // namespace
