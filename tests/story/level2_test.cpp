// Chapter 2 played through the headless host by taps and drags only: the bubbles, the table's
// add button, the dress-up board solved by drags, the table choice and the end-of-level window.
#include "story/level2_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/bubble_controller.h"
#include "house/level_manager.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/pair_link/connect_select_item.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"
#include "story/init_gameplay.h"
#include "support/temp_data_dir.h"
#include "ui/end_game_window.h"

using engine::Vector2;
using engine::Vector3;
using testing_support::TempDataDir;

namespace {

struct Chapter2 : ::testing::Test {
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<bool> endGames;

    void Boot(int segment) {
        {
            engine::World world(std::make_unique<engine::SimulatedClock>());
            DataCreatePlayer record;
            record.currentLevel = 2;
            record.lastLevel = 2;
            record.testSegment = segment;
            UtilityGame::SaveUserData(record);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA(1);
            PlayerDataPrefabs::BUY_LIVINGROOM_SOFA(1);
            // A replay must start without the table of an earlier run.
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE(1);
            PlayerDataPrefabs::BUY_LIVINGROOM_TABLE(2);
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
    Level2Controller* level() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->GetComponent<Level2Controller>() : nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* go = host->Find(name, true);
        return go && go->activeInHierarchy();
    }
    void CloseBubble(const std::string& text) {
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, 10))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
        host->StepSeconds(text.size() * BubbleController::CHARACTER_SECONDS + 0.3);
        ASSERT_TRUE(host->TapObject("TapArea"));
        host->StepSeconds(0.1);
    }
    void PlayToTheBoard() {
        Level2Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        CloseBubble("I love our new sofa. It looks good in the room!");
        EXPECT_FALSE(Shown("AddTableButton"));
        CloseBubble("Something is missing here. Oh, right, we need a table here!");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE());
        ASSERT_TRUE(host->StepUntil([&] { return Shown("AddTableButton"); }, 2));
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->TapObject("AddTableButton"));
        host->StepSeconds(0.3);
        EXPECT_FALSE(Shown("AddTableButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(Shown("MC")) << "the MC steps aside for the board";
    }
    // Solves the dress-up board with the drags the solver names.
    void WinDressUp() {
        auto* game = host->Find("Game")->GetComponentInChildren<Match2Gameplay>();
        ASSERT_NE(game, nullptr);
        host->StepFrames(2);
        DressUpSolver::Board board{};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) board[size_t(r * 5 + c)] = game->ItemAt(r, c)->type;
        auto solution = DressUpSolver::Solve(board);
        ASSERT_TRUE(solution);
        engine::Camera* cam = engine::Camera::main();
        bool shot = false;
        for (const auto& d : *solution) {
            Vector3 from =
                cam->WorldToScreenPoint(game->ItemAt(d.row, d.col)->transform()->position());
            Vector3 to = cam->WorldToScreenPoint(
                game->ItemAt(d.endRow(), d.endCol())->transform()->position());
            host->Drag({from.x, from.y}, {to.x, to.y}, 0.4);
            host->StepSeconds(0.3);
            if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"); dir && !shot) {
                shot = true;
                EXPECT_TRUE(engine::Screenshot::SavePng(
                    host->world(), std::string(dir) + "/chapter2.png", 720, 1280));
            }
        }
    }
    void PickFreeTable() {
        ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 5));
        ASSERT_TRUE(host->TapObject("ChooseFreeButton"));
        host->StepSeconds(0.3);
        ASSERT_TRUE(host->TapObject("ConfirmButton"));
        host->StepSeconds(0.3);
    }
    bool WindowOpenAsWin() {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        return window && w->activeInHierarchy() && window->isWin();
    }
};

}  // namespace

TEST_F(Chapter2, PlayedFromTheSofaToTheTableAndTheEndWindow) {
    Boot(1710);
    PlayToTheBoard();
    WinDressUp();
    CloseBubble("Yeah! We did it!");
    EXPECT_TRUE(Shown("MC"));
    EXPECT_TRUE(endGames.empty()) << "the window waits for the table";
    PickFreeTable();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAsWin());
}

TEST_F(Chapter2, InSegment1711ThePairLinkBoardAndTheWindowComeFirst) {
    Boot(1711);
    PlayToTheBoard();
    auto* gameHost = host->Find("Game")->GetComponent<InitGameplay>();
    EXPECT_EQ(gameHost->type, InitGameplay::PAIR_LINK);
    auto* board = host->Find("Game")->GetComponentInChildren<PikachuGameplay>();
    ASSERT_NE(board, nullptr);
    host->StepFrames(2);
    auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
    ASSERT_TRUE(solution.solved);
    for (auto& move : solution.moves)
        for (Point p : {move.p1, move.p2}) {
            auto screen = app::HeadlessHost::ScreenPointOf(board->GetItem(p)->gameObject());
            ASSERT_TRUE(screen);
            host->Tap(*screen);
            if (p == move.p2) host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
        }
    host->StepSeconds(3);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAsWin());
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    int before = GameManager::Instance()->dataCreatePlayer.currentLevel;
    ASSERT_TRUE(host->StepUntil([&] { return Shown("NextButton"); }, 10));
    ASSERT_TRUE(host->TapObject("NextButton"));
    CloseBubble("Yeah! We did it!");
    PickFreeTable();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, before + 1);
}
