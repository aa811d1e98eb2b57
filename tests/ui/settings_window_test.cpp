#include "ui/settings_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/headless_host.h"
#include "data/locale.h"
#include "data/localization.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen_framework.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "platform/world.h"
#include "services/sound_manager.h"
#include "support/temp_assets.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"
#include "ui/ui_button_language.h"
#include "ui/ui_play_controller.h"

namespace {

using testing_support::TempDataDir;

std::string Scene() {
    return engine::SceneManager::GetActiveScene()->name();
}

// The texts of a language's table, read straight from its file.
nlohmann::json Table(SystemLanguage language) {
    // Takes the path from the game's own provider, so a change of folder layout is followed here
    // without an edit.
    auto path = Kelvo::Localization::LocalizeProvider::TablePath(
        Locale::GetCultureInfoByLanguage(language), "localize");
    auto text = engine::Resources::LoadText(path);
    // A file that cannot be loaded gives an empty object, so the caller's check for a key fails
    // plainly. Text that is there but malformed makes parse throw.
    return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
}

class SettingsWindowTest : public ::testing::Test {
protected:
    // Declared before the host, so it is destroyed after it: members go in reverse order, and the
    // directory outlives the game that uses it.
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;

    // Can be called again for a second run, but only after host.reset(): the assignment below
    // builds the new host before it destroys the old one, and two would be alive at once.
    void Start() {
        app::Options o;
        o.headless = true;
        o.dataDir = data.dir().string();
        // No ads: an app-open ad on the play scene's next load would cover the window.
        auto settings = data.dir() / "no_ads.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host is given its path.
        std::ofstream(settings) << R"({"adNetworkFillRate": 0})";
        o.settingsFile = settings.string();
        host = std::make_unique<app::HeadlessHost>(o);
    }
    // Runs until the play scene is up with its interface. The play scene's own controller
    // object is added here when the scene does not hold one yet.
    void ReachPlay() {
        // A failed ASSERT leaves only this helper, not the test that called it. The tests
        // therefore check the result of Open() as well.
        ASSERT_TRUE(host->StepUntil([] { return Scene() == "ModePlay"; }, 5));
        if (!host->Find("UIPlayController"))
            engine::GameObject::Create("UIPlayController")->AddComponent<UIPlayController>();
        // Gives a controller that was just added frames to run in before its settings button is
        // looked for.
        host->StepFrames(2);
        ASSERT_NE(host->Find("OpenSettings"), nullptr);
    }
    // Returns null when the window is missing, and callers assert on that. It uses EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    SettingsWindow* Open() {
        EXPECT_TRUE(host->TapObject("OpenSettings"));
        host->StepFrame();
        engine::GameObject* o = host->Find("SettingsWindow");
        return o ? o->GetComponent<SettingsWindow>() : nullptr;
    }
    std::string TextOf(const std::string& name) {
        engine::GameObject* o = host->Find(name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(SettingsWindowTest, OpensFromThePlaySceneWithOneButtonPerGameLanguage) {
    Start();
    ReachPlay();
    SettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(engine::Time::timeScale(), 0);  // the game stands still under the window

    const auto& languages = GameLanguages();
    // Must hold before the loop, which indexes the buttons by language position. Buttons and
    // languages have to be in the same order too.
    ASSERT_EQ(window->languageButtons().size(), languages.size());
    int selected = 0;
    for (size_t i = 0; i < languages.size(); ++i) {
        UIButtonLanguage* b = window->languageButtons()[i].Get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->systemLanguage, languages[i].systemLanguage);
        EXPECT_EQ(b->textLabel->text, languages[i].name);
        // A button is marked as chosen by its picture alone, so the test compares the path of the
        // shown sprite with that of the `select` sprite.
        bool on = b->buttonImage->sprite.path == b->select.path;
        selected += on;
        EXPECT_EQ(on, languages[i].systemLanguage == SystemLanguage::English) << languages[i].name;
    }
    EXPECT_EQ(selected, 1);

    ASSERT_TRUE(host->TapObject("CloseSettings"));
    // The pointer is still read after closing and compared with the next Open(), so closing has to
    // hide the window and not destroy it.
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // A second open shows the same window again, not another one.
    EXPECT_EQ(Open(), window);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(SettingsWindowTest, SlidersSetAndKeepTheMusicAndEffectVolumes) {
    Start();
    ReachPlay();
    SettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf("MusicValue"), "100%");

    // A tap in the middle of a slider is half volume; a drag past its left end is silence.
    auto middle = app::HeadlessHost::ScreenPointOf(host->Find("SoundSlider"));
    ASSERT_TRUE(middle);
    ASSERT_TRUE(host->Tap(host->Find("SoundSlider"), *middle));
    EXPECT_NEAR(SoundManager::Instance()->GetSoundFxVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("VolumeSoundFx", -1), 0.5f, 0.01f);
    EXPECT_EQ(TextOf("SoundValue"), "50%");
    auto music = app::HeadlessHost::ScreenPointOf(host->Find("MusicSlider"));
    ASSERT_TRUE(music);
    // Off its left end, to the screen's edge.
    ASSERT_TRUE(host->Drag(host->Find("MusicSlider"), *music, {0, music->y}, 0.3));
    EXPECT_EQ(SoundManager::Instance()->GetMusicVolume(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("VolumeMusic", -1), 0);
    EXPECT_EQ(TextOf("MusicValue"), "0%");
    EXPECT_NEAR(SoundManager::Instance()->GetSoundFxVolume(), 0.5f, 0.01f);  // untouched

    // Closing keeps them on disk; the next run starts with them.
    ASSERT_TRUE(host->TapObject("CloseSettings"));
    EXPECT_FALSE(engine::PlayerPrefs::Store().HasPendingChanges());
    host.reset();
    data.Restart();
    Start();
    ReachPlay();
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->musicSlider->value, 0);
    EXPECT_NEAR(window->soundSlider->value, 0.5f, 0.01f);
    EXPECT_EQ(TextOf("MusicValue"), "0%");
    EXPECT_EQ(TextOf("SoundValue"), "50%");
}

// Every language chosen in the window restarts the game from "Home" and shows its own texts,
// each drawable with the fonts at hand. With WH_SCREENSHOT_DIR set the window is saved there as
// settings_<code>.png.
TEST_F(SettingsWindowTest, EachLanguageChosenRestartsFromHomeAndShowsItsOwnTexts) {
    // Null when the variable is unset. The frame is still rendered for each language then, only no
    // file is written.
    const char* shots = std::getenv("WH_SCREENSHOT_DIR");
    Start();
    ReachPlay();
    // One host goes through all the languages. Each pass begins in the play scene with the window
    // closed and has to end that way, or the next Open() would not find its button ready.
    for (const Language& language : GameLanguages()) {
        SCOPED_TRACE(language.name);
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(host->TapObject("Language_" + language.prefix));
        // The checks on "Home" and its loading label come right after these two frames, before
        // ReachPlay moves the game on to the next scene.
        host->StepFrames(2);
        EXPECT_EQ(Scene(), "Home");
        EXPECT_EQ(engine::Time::timeScale(), 1);  // the window did not leave the game frozen
        EXPECT_EQ(engine::PlayerPrefs::GetString("LanguageSetting"),
                  SystemLanguageName(language.systemLanguage));
        // The expected texts come from the file and not from the running localization, so a
        // language that failed to switch cannot agree with itself.
        nlohmann::json table = Table(language.systemLanguage);
        // Guards against an empty table. Indexing a missing key of this non-const object would add
        // a null, and the text comparisons would then fail with a less clear message.
        ASSERT_TRUE(table.contains("settings_title"));
        EXPECT_EQ(TextOf("LoadingText"), table["loading"]);

        ReachPlay();
        // The restart loaded the scenes anew, so the window is fetched again and not kept from the
        // first Open() of this pass.
        SettingsWindow* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TextOf("Title"), table["settings_title"]);
        EXPECT_EQ(TextOf("MusicLabel"), table["settings_music"]);
        EXPECT_EQ(TextOf("SoundLabel"), table["settings_sound"]);
        EXPECT_EQ(TextOf("LanguageLabel"), table["settings_language"]);
        for (auto& b : window->languageButtons())
            EXPECT_EQ(b->buttonImage->sprite.path == b->select.path,
                      b->systemLanguage == language.systemLanguage)
                << b->nameLanguage();
        for (engine::Text* t : window->gameObject()->GetComponentsInChildren<engine::Text>()) {
            engine::TextStyle style;
            // Passes on the language set on the label itself, which need not be the one just
            // chosen, so glyphs are looked up the way that label asks for them.
            style.language = t->language;
            EXPECT_EQ(engine::LayoutText(t->text, style).missingGlyphs, 0)
                << t->gameObject()->name << ": " << t->text;
        }

        SDL_Surface* frame = engine::Screenshot::RenderToSurface(host->world(), 720, 1280);
        ASSERT_NE(frame, nullptr);
        // The caller owns the returned surface. Without this call one 720 by 1280 frame would leak
        // for each language.
        SDL_FreeSurface(frame);
        if (shots) {
            auto file = std::filesystem::path(shots) / ("settings_" + language.prefix + ".png");
            EXPECT_TRUE(engine::Screenshot::SavePng(host->world(), file.string(), 720, 1280));
        }
        ASSERT_TRUE(host->TapObject("CloseSettings"));
    }
}

}  // namespace

namespace {

TEST(UIPlayController, OpensTheHudAndTheSettingsButtonThroughItsFrame) {
    // Declared before the world, so the stub prefabs are still there while the world is torn down.
    testing_support::TempAssets assets;
    assets.Write("Prefabs/Screens/HUDPanel.json", R"({"name": "HUD"})");
    assets.Write("Prefabs/Screens/SettingsButton.json", R"({"name": "Gear"})");
    testing_support::TestWorld w;
    auto* frame = engine::GameObject::Create("Frame")->AddComponent<engine::UIFrame>();
    auto* play = engine::GameObject::Create("Play")->AddComponent<UIPlayController>();
    // Set before the first step, so the controller already has a frame when it first runs and does
    // not look for another.
    play->uiFrame = frame;
    w.Step();
    EXPECT_TRUE(frame->IsPanelOpen(UIPlayController::HUD_PANEL));
    EXPECT_TRUE(frame->IsPanelOpen(UIPlayController::SETTINGS_BUTTON));

    // Without a frame it takes the scene's; a missing HUD is logged and the button still shows.
    w.world.CreateScene("Play");
    std::filesystem::remove(assets.root() / "Prefabs/Screens/HUDPanel.json");
    // The HUD prefab was loaded in the first half. Without clearing the cache it could still be
    // served from memory although its file is gone.
    engine::Resources::ClearCache();
    // Has to start before the step, since the message about the missing HUD is logged while the
    // controller runs.
    testing_support::LogCapture log;
    auto* bare = engine::GameObject::Create("Play")->AddComponent<UIPlayController>();
    w.Step();
    ASSERT_TRUE(bare->uiFrame);
    EXPECT_NE(bare->uiFrame.Get(), frame);
    EXPECT_TRUE(log.Contains("Prefabs/Screens/HUDPanel"));
    EXPECT_FALSE(bare->uiFrame->IsPanelOpen(UIPlayController::HUD_PANEL));
    EXPECT_TRUE(bare->uiFrame->IsPanelOpen(UIPlayController::SETTINGS_BUTTON));
}

}  // namespace
