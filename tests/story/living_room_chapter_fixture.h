// A living-room chapter run in the headless host from a save at that chapter, played by taps,
// holds and drags only: bubbles, boards, the décor choice and the end-of-level window.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/bubble_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/hide_and_seek/shiba_time_scan.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "minigames/pair_link/connect_select_item.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/light2d.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"
#include "support/temp_data_dir.h"
#include "ui/end_game_window.h"

namespace living_room_test {

struct ChapterRun : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<bool> endGames;

    // A save at `chapter` with the décor of the chapters before it; `more` writes what the
    // test adds (an earlier run's item, say).
    void Boot(int chapter, int segment, const std::function<void()>& more = {}) {
        {
            engine::World world(std::make_unique<engine::SimulatedClock>());
            DataCreatePlayer record;
            record.currentLevel = chapter;
            record.lastLevel = chapter;
            record.testSegment = segment;
            UtilityGame::SaveUserData(record);
            using P = PlayerDataPrefabs;
            // Each earlier chapter's item unlocked and placed in its free variant.
            const std::vector<std::function<void()>> earlier = {
                [] {
                    P::LIVINGROOM_UNLOCK_SOFA(1);
                    P::BUY_LIVINGROOM_SOFA(1);
                },
                [] {
                    P::LIVINGROOM_UNLOCK_TABLE(1);
                    P::BUY_LIVINGROOM_TABLE(1);
                },
                [] {
                    P::LIVINGROOM_UNLOCK_CABINET(1);
                    P::BUY_LIVINGROOM_CABINET(1);
                },
                [] {
                    P::LIVINGROOM_UNLOCK_CARPET(1);
                    P::BUY_LIVINGROOM_CARPET(1);
                },
            };
            for (int i = 0; i + 1 < chapter && i < int(earlier.size()); ++i) earlier[size_t(i)]();
            if (more) more();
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
    template <class T>
    T* Level() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* go = host->Find(name, true);
        return go && go->activeInHierarchy();
    }
    // Waits for the bubble with `text`, lets it type out, and taps it closed.
    void CloseBubble(const std::string& text) {
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, 10))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
        host->StepSeconds(double(text.size()) * BubbleController::CHARACTER_SECONDS + 0.3);
        ASSERT_TRUE(host->TapObject("TapArea"));
        host->StepSeconds(0.1);
    }
    void PickFree() {
        ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 5));
        ASSERT_TRUE(host->TapObject("ChooseFreeButton"));
        host->StepSeconds(0.3);
        ASSERT_TRUE(host->TapObject("ConfirmButton"));
        host->StepSeconds(0.3);
    }
    // The house's MC (boards have figures of their own by that name).
    bool MCShown() {
        LevelManager* lm = LevelManager::Existing();
        auto* mc = lm ? lm->mcController.Get() : nullptr;
        return mc && mc->gameObject()->activeInHierarchy();
    }
    EndGameWindow* Window() {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        return window && w->activeInHierarchy() ? window : nullptr;
    }
    bool WindowOpenAs(bool win) {
        EndGameWindow* w = Window();
        return w && w->isWin() == win;
    }
    // Taps a button of the end-of-level window once it shows.
    void TapWindowButton(const std::string& name) {
        EndGameWindow* w = Window();
        ASSERT_NE(w, nullptr);
        engine::Transform* button = w->transform()->Find("Window/" + name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(host->StepUntil([&] { return button->gameObject()->activeInHierarchy(); }, 10))
            << name << " never shows";
        auto at = app::HeadlessHost::ScreenPointOf(button->gameObject());
        ASSERT_TRUE(at);
        host->Tap(*at);
    }
    void Shot(const std::string& file) {
        if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"))
            EXPECT_TRUE(engine::Screenshot::SavePng(host->world(), std::string(dir) + "/" + file,
                                                    720, 1280));
    }

    // ---- boards, won (or lost) through the finger ----

    // Hide and seek. Carefully: once the seeker is coming, hold behind the next cover until the
    // scan is over. Carelessly: only the tutorial is answered (it waits for a finger), the cat
    // never stops for a scan. Returns when the game has answered (or time is up).
    void PlayChase(HnSGameplay* game, bool careful, const std::function<void()>& midway = {},
                   double maxSeconds = 120) {
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(
            host->StepUntil([&] { return game->playBtn && Shown(game->playBtn->name); }, 5));
        auto play = app::HeadlessHost::ScreenPointOf(game->playBtn.Get());
        ASSERT_TRUE(play);
        host->Tap(*play);
        engine::Ref<HnSGameplay> g = game;
        int handled = 0;
        bool shot = false;
        double end = host->clock().RealSeconds() + maxSeconds;
        while (g && g->start && host->clock().RealSeconds() < end) {
            bool tutorial = g->tutorial && g->tutorial->activeSelf();
            int fired = ScansFired(*g);
            if (midway && !shot && fired > 0) {
                shot = true;
                midway();
            }
            if (tutorial || (careful && fired > handled && g->canScan && CoverOverCat(*g))) {
                host->Hold(*play, 5.0);
                handled = g ? ScansFired(*g) : handled;
                continue;
            }
            host->StepFrame();
        }
    }
    static int ScansFired(const HnSGameplay& game) {
        int fired = 0;
        for (ShibaTimeScan* t : game.gameObject()->GetComponentsInChildren<ShibaTimeScan>(true))
            if (auto* c = t->GetComponent<engine::Collider2D>(); c && !c->enabled()) ++fired;
        return fired;
    }
    static bool CoverOverCat(const HnSGameplay& game) {
        if (!game.catAnim) return false;
        float cat = game.catAnim->transform()->position().x;
        for (auto* o : game.gameObject()->GetComponentsInChildren<engine::LightOccluder2D>(true))
            if (std::fabs(o->transform()->position().x - cat) < 0.3f) return true;
        return false;
    }

    // The marshmallow board sorted with the solver's moves, two box taps each.
    void SortMarshmallows(MarshmallowGameplay* board) {
        ASSERT_NE(board, nullptr);
        engine::Ref<MarshmallowGameplay> b = board;
        ASSERT_TRUE(host->StepUntil([&] { return b && b->idle(); }, 5));
        MarshmallowSolution s = MarshmallowSolver::Solve(b->CurrentBoard(), 3);
        ASSERT_TRUE(s.solved);
        for (const MarshmallowMove& m : s.moves) {
            ASSERT_TRUE(host->StepUntil([&] { return b && b->idle(); }, 5));
            for (int box : {m.fromBox, m.toBox}) {
                auto at = app::HeadlessHost::ScreenPointOf(b->lstBox[size_t(box)]->gameObject());
                ASSERT_TRUE(at);
                host->Tap(*at);
                host->StepFrames(2);
            }
        }
    }

    // The pair-link board cleared with the solver's pairs, one tap per tile.
    void LinkPairs(PikachuGameplay* board, const std::function<void()>& midway = {}) {
        ASSERT_NE(board, nullptr);
        host->StepFrames(2);
        auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
        ASSERT_TRUE(solution.solved);
        bool shot = false;
        for (auto& move : solution.moves) {
            for (Point p : {move.p1, move.p2}) {
                auto screen = app::HeadlessHost::ScreenPointOf(board->GetItem(p)->gameObject());
                ASSERT_TRUE(screen);
                host->Tap(*screen);
                if (p == move.p2) host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
            }
            if (midway && !shot) {
                shot = true;
                midway();
            }
        }
    }
};

// The autoplay bot plays `chapter` from a save at it, in the segment of the parameter, until
// the next chapter is reached; `used` reads the chapter's item's placed variant.
struct BotRun : ChapterRun, ::testing::WithParamInterface<int> {
    void PlaysThrough(int chapter, int (*used)()) {
        Boot(chapter, GetParam());
        std::vector<std::string> lines;
        app::AutoplayResult r =
            app::Autoplay(*host, app::AutoplayGoal{app::AutoplayGoal::Kind::Story, chapter + 1},
                          [&](const std::string& line) { lines.push_back(line); });
        EXPECT_TRUE(r.reached) << r.reason;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("story level " + std::to_string(chapter)), std::string::npos)
            << lines[0];
        EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, chapter + 1);
        EXPECT_NE(used(), 0) << "the bot picks a variant";
    }
};

}  // namespace living_room_test
