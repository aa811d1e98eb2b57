// Plays chapters 6 to 8 and their test-room variants in the headless host the way a player
// does: bubbles closed by taps, the chapter's targets tapped, the mini-games played with the
// finger, the décor choice and the end-of-level window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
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
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dot_connect/connect_point.h"
#include "minigames/dot_connect/dot_connect_solver.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/hide_and_seek/shiba_time_scan.h"
#include "minigames/marshmallow/marshmallow_box.h"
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

namespace garden_chapters {

// Fixture that plays one chapter from a prepared save. Boot creates the host and the other helpers
// depend on it. Each Play method finds its board under the object named "Game", asks the matching
// solver for a plan where there is one, and carries it out with taps and drags. The Play methods
// do not check the outcome themselves; tests read it from `endGames` or the end-of-level window.
struct ChapterRun : ::testing::Test {
    // Has to stay above `host`: members are destroyed in reverse order, so the host goes before
    // the directory it was pointed at.
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    // Grows by one flag for each ShowEndGame event, so after a loss and a retry it keeps both
    // results in order.
    std::vector<bool> endGames;

    // A save at story level `level` of `segment`, with a décor slot of an earlier run left
    // unlocked and placed so the chapter's reset can be seen.
    void Boot(int level, int segment, const DecorSlot& replayed) {
        {
            // The inner block ends this world, with its simulated clock, before the data directory
            // is restarted and the host is built.
            engine::World world(std::make_unique<engine::SimulatedClock>());
            DataCreatePlayer record;
            record.currentLevel = level;
            record.lastLevel = level;
            record.testSegment = segment;
            UtilityGame::SaveUserData(record);
            // The slot gets 1 as its unlocked value but 2 as its bought one, so the two keys
            // differ and a test can tell which of them a reset has touched.
            PlayerDataPrefabs::SetUnlocked(replayed, 1);
            PlayerDataPrefabs::Buy(replayed, 2);
            engine::PlayerPrefs::Save();
        }
        data.Restart();
        app::Options o;
        o.headless = true;
        o.scene = "ModePlay";
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o);
        // The listener is registered only after this run, so an event raised during the first 0.2
        // seconds would not be recorded.
        host->StepSeconds(0.2);
        ASSERT_NE(LevelManager::Existing(), nullptr);
        // Registered against the level manager found by this boot, with a callback that appends to
        // this fixture's list.
        EventDispatcherExtension::RegisterListener(LevelManager::Existing(), EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
    }

    // Null covers three cases: no level manager, no level loaded, or a level object without a T.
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
    float CameraX() { return engine::Camera::main()->transform()->position().x; }
    // Reads through the level manager without a check, so it needs a Boot that succeeded. The
    // result itself may be null, which MCShown allows for but MCX does not.
    MCController* MC() { return LevelManager::Existing()->mcController.Get(); }
    bool MCShown() { return MC() && MC()->gameObject()->activeInHierarchy(); }
    float MCX() { return MC()->transform()->position().x; }
    // Reads the record held in memory by the game manager, not the saved keys.
    int CurrentLevel() { return GameManager::Instance()->dataCreatePlayer.currentLevel; }

    // Returns with the bubble still open and its typing time elapsed, so a test can inspect the
    // scene before closing it. The delay grows with the byte length of the text.
    void WaitForBubble(const std::string& text, double seconds = 12) {
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, seconds))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
        host->StepSeconds(text.size() * BubbleController::CHARACTER_SECONDS + 0.3);
    }
    void CloseBubble(const std::string& text, double seconds = 12) {
        WaitForBubble(text, seconds);
        // A fatal assertion in WaitForBubble returns only from that call, so without this check
        // the tap would still be sent to whatever is on the screen.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(host->TapObject("TapArea"));
        host->StepSeconds(0.1);
    }
    // For targets that appear after some action of the chapter. The two extra frames let an object
    // that has just become active settle before the tap.
    void TapWhenShown(const std::string& name, double seconds = 5) {
        ASSERT_TRUE(host->StepUntil([&] { return Shown(name); }, seconds)) << name;
        host->StepFrames(2);
        ASSERT_TRUE(host->TapObject(name)) << name;
        host->StepSeconds(0.3);
    }

    // ---- the mini-games, played with the finger ----

    template <class T>
    T* Board(const std::string& hostName) {
        // Looks for the board below the named object, not across the whole scene, and gives null
        // if either the object or the component is missing.
        engine::GameObject* h = host->Find(hostName);
        return h ? h->GetComponentInChildren<T>() : nullptr;
    }

    // Hide and seek as a careful player: at each scan, stop behind the next cover.
    void PlayHideAndSeek(bool carefully) {
        auto* game = Board<HnSGameplay>("Game");
        ASSERT_NE(game, nullptr);
        host->StepFrames(2);
        ASSERT_TRUE(host->TapObject("PlayButton"));
        // Each scan is followed through its collider, because `fired` below reads the enabled
        // state to see which scans have gone off.
        std::vector<engine::Collider2D*> scans;
        for (auto* t : game->gameObject()->GetComponentsInChildren<ShibaTimeScan>(true))
            scans.push_back(t->GetComponent<engine::Collider2D>());
        std::vector<engine::GameObject*> covers;
        for (auto* o : game->gameObject()->GetComponentsInChildren<engine::LightOccluder2D>(true))
            covers.push_back(o->gameObject());
        // A disabled collider counts as a scan that has fired, so the number rises as the round
        // goes on.
        auto fired = [&] {
            return int(std::count_if(scans.begin(), scans.end(),
                                     [](engine::Collider2D* c) { return !c->enabled(); }));
        };
        // Compares x only, with a tolerance of 0.3 world units on either side. With the cat at
        // 2.0, a cover at 2.2 counts and one at 2.4 does not.
        auto coverOverCat = [&] {
            float x = game->catAnim->transform()->position().x;
            for (engine::GameObject* c : covers)
                if (std::fabs(c->transform()->position().x - x) < 0.3f) return true;
            return false;
        };
        // Colliders already disabled at the start are not treated as new scans. When `fired` later
        // goes from 0 to 1, the careful player owes one hold, and owes no other until it reaches
        // 2.
        int handled = fired();
        // Caps the round at 120 seconds on the host's clock. Reaching the cap just ends the loop
        // without failing, so the test has to check the result itself.
        double end = host->clock().RealSeconds() + 120;
        // The game may be destroyed while frames run, so this reference is tested at the top of
        // each pass, before the raw pointer is used again.
        engine::Ref<HnSGameplay> alive = game;
        while (alive && alive->start && host->clock().RealSeconds() < end) {
            bool tutorial = game->tutorial && game->tutorial->activeSelf();
            // The tutorial calls for a hold at once. Otherwise three things must agree: a scan not
            // yet answered, the game allowing scans, and a cover over the cat. A careless player
            // skips all this and just lets frames pass.
            if (carefully && (tutorial || (fired() > handled && game->canScan && coverOverCat()))) {
                host->Hold({360, 1000}, 5.0);
                // Read again after the hold, not simply increased, so scans that fired during
                // those five seconds count as answered too.
                handled = fired();
                continue;
            }
            // One frame at a time, so the cat cannot cross the narrow zone of a cover between two
            // checks.
            host->StepFrame();
        }
    }

    void PlayDotConnect(bool wrongFirst) {
        auto* puzzle = Board<ConnectGameplay>("Game");
        ASSERT_NE(puzzle, nullptr);
        host->StepFrames(2);
        auto answer = DotConnectSolver::Solve(*puzzle);
        ASSERT_TRUE(answer.solvable) << answer.problem;
        // Unwraps the screen point directly, so the points of the puzzle must be on the screen.
        auto screenOf = [&](int index) {
            return *app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(index)]->gameObject());
        };
        // Joins the start of the first link to the end of the second, then returns with the puzzle
        // unsolved. To win after that, call again with false once a fresh board is open.
        if (wrongFirst) {
            ASSERT_GE(answer.links.size(), 2u);
            host->Drag(screenOf(answer.links[0].from), screenOf(answer.links[1].to), 0.3);
            host->StepSeconds(0.3);
            return;
        }
        for (auto& link : answer.links) {
            host->Drag(screenOf(link.from), screenOf(link.to), 0.3);
            host->StepSeconds(0.2);
        }
    }

    void PlayDressUp(const char* shot = nullptr) {
        auto* game = Board<Match2Gameplay>("Game");
        ASSERT_NE(game, nullptr);
        host->StepFrames(2);
        DressUpSolver::Board board{};
        // Row-major order, as the solver's board expects: row 1, column 4 becomes index 9.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) board[size_t(r * 5 + c)] = game->ItemAt(r, c)->type;
        auto solution = DressUpSolver::Solve(board);
        ASSERT_TRUE(solution);
        engine::Camera* cam = engine::Camera::main();
        bool first = true;
        for (const auto& d : *solution) {
            // Positions are read just before each drag, since an earlier drag may have changed
            // which item sits in a cell.
            engine::Vector3 from =
                cam->WorldToScreenPoint(game->ItemAt(d.row, d.col)->transform()->position());
            engine::Vector3 to = cam->WorldToScreenPoint(
                game->ItemAt(d.endRow(), d.endCol())->transform()->position());
            host->Drag({from.x, from.y}, {to.x, to.y}, 0.4);
            host->StepSeconds(0.3);
            // The picture is taken after the first drag, so it shows a board already in play.
            if (first && shot) Shoot(shot);
            first = false;
        }
    }

    void PlayPairLink() {
        auto* board = Board<PikachuGameplay>("Game");
        ASSERT_NE(board, nullptr);
        host->StepFrames(2);
        auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
        ASSERT_TRUE(solution.solved);
        for (auto& move : solution.moves)
            for (Point p : {move.p1, move.p2}) {
                // Looks the tile up by its grid point at the moment of the tap, so the plan needs
                // to hold only coordinates.
                auto screen = app::HeadlessHost::ScreenPointOf(board->GetItem(p)->gameObject());
                ASSERT_TRUE(screen);
                host->Tap(*screen);
                // After the second tile of a pair, waits out the line's display time plus a small
                // margin before touching the next pair.
                if (p == move.p2) host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
            }
    }

    // The marshmallow board by the solver's plan, two box taps a move.
    void PlayMarshmallow() {
        auto* board = Board<MarshmallowGameplay>("Game");
        ASSERT_NE(board, nullptr);
        // The solver must see a board at rest, so the plan is made only once nothing is moving.
        ASSERT_TRUE(host->StepUntil([&] { return board->idle(); }, 5));
        MarshmallowSolution plan = MarshmallowSolver::Solve(board->CurrentBoard(), 3);
        ASSERT_TRUE(plan.solved);
        for (const MarshmallowMove& move : plan.moves) {
            // A move's taps are held back until the one before has finished; the five-second limit
            // turns a stuck board into a failure.
            ASSERT_TRUE(host->StepUntil([&] { return board->idle(); }, 5));
            for (int box : {move.fromBox, move.toBox}) {
                auto screen =
                    app::HeadlessHost::ScreenPointOf(board->lstBox[size_t(box)]->gameObject());
                ASSERT_TRUE(screen);
                host->Tap(*screen);
                host->StepFrames(2);
            }
        }
        host->StepSeconds(0.5);
    }

    // ---- the décor choice and the window ----

    void PickFreeItem() {
        // The choice may open some time after the board is won, so it is polled for up to 8
        // seconds before the free item is taken and confirmed.
        ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 8));
        ASSERT_TRUE(host->TapObject("ChooseFreeButton"));
        host->StepSeconds(0.3);
        ASSERT_TRUE(host->TapObject("ConfirmButton"));
        host->StepSeconds(0.3);
    }
    // Gives the window only while it is active, so callers need just a null check to know that it
    // is open.
    EndGameWindow* Window() {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        return window && w->activeInHierarchy() ? window : nullptr;
    }
    bool WindowOpenAs(bool win) {
        EndGameWindow* w = Window();
        return w && w->isWin() == win;
    }
    void TapWindowButton(engine::Button* (*which)(EndGameWindow&)) {
        // Waits for the button as well as the window, since the window can be open while the
        // wanted button is still hidden.
        ASSERT_TRUE(host->StepUntil(
            [&] {
                EndGameWindow* w = Window();
                engine::Button* b = w ? which(*w) : nullptr;
                return b && b->gameObject()->activeInHierarchy();
            },
            10));
        auto screen = app::HeadlessHost::ScreenPointOf(which(*Window())->gameObject());
        ASSERT_TRUE(screen);
        host->Tap(*screen);
        host->StepSeconds(0.5);
    }
    void Retry() {
        TapWindowButton([](EndGameWindow& w) { return w.retryButton.Get(); });
    }
    // Goes through the window's own button reference, so it cannot hit another object that happens
    // to share a name.
    void Next() {
        TapWindowButton([](EndGameWindow& w) { return w.buttonNext.Get(); });
    }

    // Without WH_SCREENSHOT_DIR this does nothing, so ordinary runs write no pictures. A failed
    // save is reported but does not stop the chapter.
    void Shoot(const char* name) {
        if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"))
            EXPECT_TRUE(engine::Screenshot::SavePng(
                host->world(), std::string(dir) + "/" + name + ".png", 720, 1280));
    }
};

}  // namespace garden_chapters
