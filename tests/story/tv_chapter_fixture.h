// What the two TV chapters' tests share: a save at level 10 with the TV in the living room, the
// bubbles closed by taps, the tap on the TV and the balance puzzle played by the finger.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "story/balance_puzzle.h"
#include "support/temp_data_dir.h"
#include "ui/end_game_window.h"

namespace tv_chapter {

struct Fixture : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<bool> endGames;

    // The house as levels 1-9 leave it: the TV of variant 1 in the living room.
    void Boot(int segment) {
        {
            engine::World world(std::make_unique<engine::SimulatedClock>());
            DataCreatePlayer record;
            record.currentLevel = 10;
            record.lastLevel = 10;
            record.testSegment = segment;
            UtilityGame::SaveUserData(record);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA(1);
            PlayerDataPrefabs::BUY_LIVINGROOM_SOFA(1);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV(1);
            PlayerDataPrefabs::BUY_LIVINGROOM_TV(1);
            // The test room furnishes the bedroom first.
            if (segment == 1711)
                for (const DecorSlot& s :
                     {PlayerDataPrefabs::SLOT_BEDROOM_BED, PlayerDataPrefabs::SLOT_BEDROOM_CURTAIN,
                      PlayerDataPrefabs::SLOT_BEDROOM_TABLE}) {
                    PlayerDataPrefabs::SetUnlocked(s, 1);
                    PlayerDataPrefabs::Buy(s, 1);
                }
            engine::PlayerPrefs::Save();
        }
        data.Restart();
        app::Options o;
        o.headless = true;
        o.scene = "ModePlay";
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o);
        host->StepSeconds(0.2);
        ASSERT_NE(LevelManager::Existing(), nullptr);
        EventDispatcherExtension::RegisterListener(LevelManager::Existing(), EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
    }
    template <class C>
    C* Level() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->GetComponent<C>() : nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* go = host->Find(name, true);
        return go && go->activeInHierarchy();
    }
    bool HandShown() {
        LivingRoomController* room = LivingRoomController::Instance();
        return room->hand && room->hand->activeSelf();
    }
    void CloseBubble(const std::string& text) {
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, 15))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
        host->StepSeconds(text.size() * BubbleController::CHARACTER_SECONDS + 0.3);
        ASSERT_TRUE(host->TapObject("TapArea"));
        host->StepSeconds(0.1);
    }
    float CameraX() { return engine::Camera::main()->transform()->position().x; }
    // Where the camera may stand in the room on screen.
    void Limits(float& lower, float& upper) {
        ASSERT_TRUE(CameraMoveController::Instance()->Limits(lower, upper));
    }
    // A tap beside the TV does nothing; one on the TV in use opens the puzzle step.
    void TapTheTv(LevelBase* level) {
        EXPECT_TRUE(level->isPlayable);
        EXPECT_TRUE(HandShown());
        host->Tap({700, 200});
        host->StepFrames(2);
        EXPECT_EQ(level->stepIndex, 2);
        ASSERT_TRUE(host->TapObject("Op1"));
        host->StepFrames(2);
        EXPECT_EQ(level->stepIndex, 3);
        EXPECT_FALSE(level->isPlayable);
        EXPECT_FALSE(HandShown());
    }
    engine::Vector2 ScreenOf(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Carries a piece by the finger and lets it go at `to` (world).
    void DragPiece(DragObject* piece, engine::Vector3 to) {
        host->Drag(ScreenOf(piece->transform()->position()), ScreenOf(to), 0.3);
        host->StepSeconds(0.2);
    }
    // Every piece still on the scale goes down to the shelf, highest first.
    void ClearTheScale(BalanceLevel* level) {
        for (int n = 0; n < 10 && endGames.empty(); ++n) {
            DragObject* top = nullptr;
            for (const auto& p : level->dragObjs)
                if (p->DragActive() &&
                    p->transform()->position().y > level->plateBall->position().y &&
                    (!top || p->transform()->position().y > top->transform()->position().y))
                    top = p.Get();
            if (!top) break;
            engine::Vector3 at = top->transform()->position();
            DragPiece(top, {at.x, top->bottomY + 1, 0});
            host->StepSeconds(0.3);
        }
    }
    bool WindowOpenAsWin() {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        return window && w->activeInHierarchy() && window->isWin();
    }
    // The window's next button leads on to level 11 without a décor choice.
    void NextLevelWithoutChoice() {
        int before = GameManager::Instance()->dataCreatePlayer.currentLevel;
        ASSERT_TRUE(host->StepUntil([&] { return Shown("NextButton"); }, 10));
        ASSERT_TRUE(host->TapObject("NextButton"));
        host->StepSeconds(0.5);
        EXPECT_FALSE(Shown("ChooseFreeButton")) << "chapter 10 offers no décor";
        EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, before + 1);
    }
};

}  // namespace tv_chapter
