// A trick puzzle played from the free house through the headless host's finger: a finished story
// booted, the puzzle loaded as the house's button loads it, its question read, its parts found on
// screen, the sounds it played counted. Pictures are saved when WH_SCREENSHOT_DIR names a folder.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <any>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/ad_network.h"
#include "platform/ad_network_card.h"
#include "platform/audio.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "puzzles/level_base_controller.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/hud_panel_controller.h"
#include "ui/ui_actions.h"

namespace trick_test {

using engine::Vector2;

struct TrickFixture : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<bool> endGames;  // won or lost, as the end-of-level window is asked for
    size_t soundsBefore = 0;     // the sound events before the puzzle was loaded
    // Start as a player does, through the loading screen (the ad service comes up there),
    // rather than straight in the play scene.
    bool throughLoadingScreen = false;
    int width = 720, height = 1280;  // the phone's screen

    void SetUp() override { Boot(); }
    // A fresh run of the app on a finished story with the TV placed: the puzzle starts from the
    // house.
    void Boot() {
        host.reset();
        endGames.clear();
        testing_support::WriteFinishedStory({.tv = 2});
        host =
            testing_support::StartApp(data, throughLoadingScreen ? "" : "ModePlay", width, height);
        if (throughLoadingScreen) ASSERT_TRUE(host->StepUntil([&] { return lm() != nullptr; }, 30));
        host->StepSeconds(0.5);
        ASSERT_TRUE(testing_support::CloseAdCard(*host));
        ASSERT_NE(lm(), nullptr);
        EventDispatcherExtension::RegisterListener(lm(), EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
    }
    LevelManager* lm() { return LevelManager::Existing(); }

    // Loads trick puzzle `puzzle` with the series counter at it.
    void Play(int puzzle) {
        PlayerDataPrefabs::VEXALUMO_LEVEL(puzzle);
        // The HUD's level title follows the counter, as after the previous puzzle's end.
        if (HUDPanelController* hud = HUDPanelController::Instance()) hud->UpdateLevel();
        lm()->LoadVLLevel(puzzle);
        host->StepSeconds(0.2);
        soundsBefore = engine::Audio::Silent()->events().size();
        ASSERT_TRUE(lm()->currentLevel) << "puzzle " << puzzle;
        ASSERT_TRUE(lm()->isGameplaying);
    }
    // The same, returning the puzzle's controller (null when it did not load as T).
    template <class T>
    T* Play(int puzzle) {
        Play(puzzle);
        return lm()->currentLevel ? lm()->currentLevel->GetComponent<T>() : nullptr;
    }

    // The effects named `clip` played since the puzzle was loaded.
    int Sounds(const std::string& clip) {
        int n = 0;
        const auto& events = engine::Audio::Silent()->events();
        for (size_t i = soundsBefore; i < events.size(); ++i)
            if (events[i].kind == engine::AudioEvent::Effect && events[i].clip == clip) ++n;
        return n;
    }
    int Loses() { return Sounds("Sounds/lose"); }
    std::string Question() {
        auto* q = host->Find("Question");
        auto* text = q ? q->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    bool Shown(const std::string& name) {
        auto* go = host->Find(name, true);
        return go && go->activeInHierarchy();
    }
    // The screen point of the part `name`.
    Vector2 At(const std::string& name) {
        auto* go = host->Find(name, true);
        EXPECT_NE(go, nullptr) << name;
        return go ? LevelBaseController::PointOf(go->transform()) : Vector2{};
    }
    // A HUD button that costs a video: tapped, the test ad watched and closed.
    void TapForVideo(const std::string& button) {
        ASSERT_TRUE(host->StepUntil([&] { return Shown(button); }, 5)) << button;
        ASSERT_TRUE(host->StepUntil([] { return ui_actions::HaveVideo(); }, 60))
            << "no video loads";
        ASSERT_TRUE(host->TapObject(button));
        engine::AdNetwork& ads = engine::AdNetwork::Current();
        auto closable = [&] {
            engine::TestAdCard* card = ads.showingCard();
            return card && card->closeButton &&
                   card->closeButton->gameObject()->activeInHierarchy();
        };
        ASSERT_TRUE(host->StepUntil(closable, 40)) << "no video after " << button;
        ASSERT_TRUE(host->TapObject(ads.showingCard()->closeButton->gameObject()->name));
        host->StepSeconds(0.5);
        EXPECT_FALSE(ads.IsShowingFullscreen());
    }
    // The colour drawn at a screen point (origin bottom-left), 0xRRGGBB.
    uint32_t PixelAt(Vector2 p) {
        SDL_Surface* s = engine::Screenshot::RenderToSurface(host->world(), width, height);
        if (!s) return 0;
        uint8_t r = 0, g = 0, b = 0;
        SDL_LockSurface(s);
        int x = int(p.x), y = height - 1 - int(p.y);
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t px = 0;
        std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_GetRGB(px, s->format, &r, &g, &b);
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    // With WH_SCREENSHOT_DIR set, the screen as it is now in `file`.
    void Shot(const std::string& file) {
        const char* dir = std::getenv("WH_SCREENSHOT_DIR");
        if (!dir) return;
        auto path = std::filesystem::path(dir) / file;
        EXPECT_TRUE(engine::Screenshot::SavePng(host->world(), path.string(), 720, 1280));
    }
};

}  // namespace trick_test
