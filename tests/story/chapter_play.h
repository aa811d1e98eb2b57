// Playing a story chapter through the headless host by taps and drags only: booting a save at
// the chapter, closing bubbles, winning whichever board the chapter opened, the décor choice and
// the end-of-level window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/screen.h"
#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/bubble_controller.h"
#include "house/level_manager.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dot_connect/connect_point.h"
#include "minigames/dot_connect/dot_connect_solver.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/marshmallow/marshmallow_box.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "minigames/pair_link/connect_select_item.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"
#include "support/temp_data_dir.h"
#include "ui/end_game_window.h"

namespace chapter_play {

// The keys of the décor the chapters before `level` leave unlocked and chosen (variant 1).
inline void UnlockEarlierDecor(int level) {
    using P = PlayerDataPrefabs;
    // These nine slots are filled in whatever `level` is; only the four in `later` depend on it.
    std::vector<DecorSlot> slots{
        P::SLOT_LIVINGROOM_SOFA,     P::SLOT_LIVINGROOM_TABLE,  P::SLOT_LIVINGROOM_TV,
        P::SLOT_LIVINGROOM_CABINET,  P::SLOT_LIVINGROOM_CARPET, P::SLOT_GARDEN_SWING,
        P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP,       P::SLOT_GARDEN_POT};
    const DecorSlot later[] = {P::SLOT_LIVINGROOM_CATSIT, P::SLOT_LIVINGROOM_WALL,
                               P::SLOT_LIVINGROOM_FLOOR, P::SLOT_BEDROOM_BED};
    // Slot i joins once `level` passes 11 + i. Level 11 adds none, level 12 adds only the cat
    // seat, level 14 adds the first three, and level 15 or above adds all four.
    for (int i = 0; i < 4; ++i)
        if (level > 11 + i) slots.push_back(later[i]);
    for (const DecorSlot& slot : slots) {
        P::SetUnlocked(slot, 1);
        P::Buy(slot, 1);
    }
}

// A save at `level` in `segment` that has rated the game (no rating prompt between levels);
// `more` sets further keys before it is flushed.
inline void WriteSave(int level, int segment, const std::function<void()>& more = nullptr) {
    // This world lasts only until the function returns, so in Boot it is gone before the host
    // builds its own.
    engine::World world(std::make_unique<engine::SimulatedClock>());
    DataCreatePlayer record;
    record.currentLevel = level;
    record.lastLevel = level;
    record.testSegment = segment;
    record.isRate = true;
    UtilityGame::SaveUserData(record);
    UnlockEarlierDecor(level);
    // Runs after the record and the décor are written, so it can overwrite either, and before the
    // flush, so its keys are saved with them.
    if (more) more();
    engine::PlayerPrefs::Save();
}

// Fixture for story tests that own one headless host. Boot has to come first, because `host` is
// null until then and nearly every helper steps it or searches it. The helpers move simulated time
// forward themselves, so a test reads as a plain sequence of calls. Their ASSERT failures return
// from the helper alone; a test that must stop there has to check HasFatalFailure.
struct ChapterFixture : ::testing::Test {
    // Declared before `host`, so it is destroyed after it and the directory object outlives the
    // host that was given its path.
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    // The flag carried by each ShowEndGame event since Boot registered its listener, in order of
    // arrival.
    std::vector<bool> endGames;

    // Writes the save, restarts the data directory, then starts a host on that directory. The
    // order matters: the host has to find the save already flushed when it loads the scene.
    void Boot(int level, int segment, const std::function<void()>& more = nullptr) {
        WriteSave(level, segment, more);
        data.Restart();
        app::Options o;
        o.headless = true;
        o.scene = "ModePlay";
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o);
        // The level manager is looked up only after this short run of the scene. If it is still
        // absent, the assertion leaves Boot before a listener is registered on null.
        host->StepSeconds(0.2);
        ASSERT_NE(LevelManager::Existing(), nullptr);
        // The callback holds `this`, so it writes straight into the fixture. The any_cast throws
        // std::bad_any_cast if the event ever carries something other than a bool.
        EventDispatcherExtension::RegisterListener(LevelManager::Existing(), EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
    }
    // Gives null when there is no level manager, no current level, or no T on the level object, so
    // tests can also use it to ask which chapter is loaded.
    template <class T>
    T* Level() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    bool Shown(const std::string& name) { return Shown(host->Find(name, true)); }
    float CameraX() { return engine::Camera::main()->transform()->position().x; }
    // Shares its name with the template above. A bare Level() picks this one because T cannot be
    // deduced, while Level<T>() picks the template.
    int Level() { return GameManager::Instance()->dataCreatePlayer.currentLevel; }

    // Matches the whole text exactly, and returns as soon as the content is set without allowing
    // for the time the characters take; CloseBubble adds that.
    void WaitBubble(const std::string& text, double seconds = 15) {
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, seconds))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
    }
    void CloseBubble(const std::string& text) {
        WaitBubble(text);
        // Allows CHARACTER_SECONDS for each character plus a margin, so the tap comes after the
        // text has had time to finish. size() counts bytes, so a 20-byte text waits 20 times
        // CHARACTER_SECONDS plus 0.3, and accented letters in UTF-8 only lengthen the wait.
        host->StepSeconds(text.size() * BubbleController::CHARACTER_SECONDS + 0.3);
        ASSERT_TRUE(host->TapObject("TapArea"));
        host->StepSeconds(0.1);
    }
    // Turns the object into a screen point and taps there, so the tap passes through the host's
    // input like a finger. The two frames let the game react before the caller looks at the
    // result.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto screen = app::HeadlessHost::ScreenPointOf(go);
        ASSERT_TRUE(screen) << go->name << " is off the screen";
        host->Tap(*screen);
        host->StepFrames(2);
    }
    // Does nothing unless WH_SCREENSHOT_DIR is set and the name is not empty. A failed save is an
    // EXPECT, so it marks the test as failed but lets the play go on.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"); dir && !name.empty())
            EXPECT_TRUE(engine::Screenshot::SavePng(
                host->world(), std::string(dir) + "/" + name + ".png", 720, 1280));
    }

    // Wins the board the chapter opened, whichever kind it is; `shot` names a screenshot taken
    // halfway through.
    void WinBoard(const std::string& shot = "") {
        // Gives a board opened by the previous step a few frames to appear before the search. The
        // first kind found is played, and finding none fails the test.
        host->StepFrames(3);
        if (auto* mm = Find<MarshmallowGameplay>()) return WinMarshmallow(mm, shot);
        if (auto* pl = Find<PikachuGameplay>()) return WinPairLink(pl, shot);
        if (auto* du = Find<Match2Gameplay>()) return WinDressUp(du, shot);
        if (auto* dc = Find<ConnectGameplay>()) return WinDotConnect(dc, shot);
        FAIL() << "no board is open";
    }
    template <class T>
    T* Find() {
        return app::autoplay::FindActive<T>(*host);
    }
    void WinMarshmallow(MarshmallowGameplay* board, const std::string& shot) {
        // The board can disappear once it is won, so the loop tests this reference instead of
        // trusting the raw pointer.
        engine::Ref<MarshmallowGameplay> ref = board;
        // The whole plan is worked out once from the present board, so the moves must be played in
        // order with nothing else touching the boxes.
        MarshmallowSolution s = MarshmallowSolver::Solve(board->CurrentBoard(), 3);
        ASSERT_TRUE(s.solved);
        for (size_t i = 0; i < s.moves.size() && ref; ++i) {
            // A board that is won or gone also ends the wait, so the last moves do not run into
            // the five-second limit.
            ASSERT_TRUE(host->StepUntil([&] { return !ref || ref->idle() || ref->won(); }, 5));
            if (!ref) break;
            Tap(ref->lstBox[size_t(s.moves[i].fromBox)]->gameObject());
            Tap(ref->lstBox[size_t(s.moves[i].toBox)]->gameObject());
            // `i` counts from 0, so with 5 moves the picture follows the third, and with a single
            // move it follows that one.
            if (i == s.moves.size() / 2 && !shot.empty()) {
                host->StepSeconds(0.5);
                Shot(shot);
            }
        }
        host->StepSeconds(1);
    }
    void WinPairLink(PikachuGameplay* board, const std::string& shot) {
        auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
        ASSERT_TRUE(solution.solved);
        size_t n = 0;
        for (auto& move : solution.moves) {
            for (Point p : {move.p1, move.p2}) {
                auto screen = app::HeadlessHost::ScreenPointOf(board->GetItem(p)->gameObject());
                ASSERT_TRUE(screen);
                host->Tap(*screen);
                // Only the second tap of a pair waits, long enough for the connecting line to run
                // its time before the next pair starts.
                if (p == move.p2) host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
            }
            // `n` counts from 1 here: 10 moves give a picture after the fifth, while a single move
            // gives 1 / 2 = 0 and no picture.
            if (++n == solution.moves.size() / 2 && !shot.empty()) Shot(shot);
        }
        host->StepSeconds(1);
    }
    void WinDressUp(Match2Gameplay* game, const std::string& shot) {
        DressUpSolver::Board board{};
        // Flattens the grid row by row for the solver, so row 2, column 3 lands at index 13.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) board[size_t(r * 5 + c)] = game->ItemAt(r, c)->type;
        auto solution = DressUpSolver::Solve(board);
        ASSERT_TRUE(solution);
        engine::Camera* cam = engine::Camera::main();
        size_t n = 0;
        for (const auto& d : *solution) {
            // Both ends are looked up again for each drag, so they follow whatever items the
            // earlier drags left in those cells.
            engine::Vector3 from =
                cam->WorldToScreenPoint(game->ItemAt(d.row, d.col)->transform()->position());
            engine::Vector3 to = cam->WorldToScreenPoint(
                game->ItemAt(d.endRow(), d.endCol())->transform()->position());
            host->Drag({from.x, from.y}, {to.x, to.y}, 0.4);
            host->StepSeconds(0.3);
            if (++n == solution->size() / 2 && !shot.empty()) Shot(shot);
        }
        host->StepSeconds(1);
    }
    void WinDotConnect(ConnectGameplay* puzzle, const std::string& shot) {
        DotConnectSolver::Answer answer = DotConnectSolver::Solve(*puzzle);
        ASSERT_TRUE(answer.solvable) << answer.problem;
        size_t n = 0;
        for (const DotConnectLink& link : answer.links) {
            // Links hold indices into `connects`, not points, so each end is turned into an object
            // and then into a screen position.
            auto a =
                app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(link.from)]->gameObject());
            auto b =
                app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(link.to)]->gameObject());
            ASSERT_TRUE(a && b) << "a point is off the screen";
            host->Drag(*a, *b, 0.3);
            host->StepFrames(2);
            if (++n == answer.links.size() / 2 && !shot.empty()) Shot(shot);
        }
        host->StepSeconds(1);
    }

    // Drops the first point of the open dot-connect puzzle on a point that is not its partner.
    void LoseDotConnect() {
        host->StepFrames(3);
        ConnectGameplay* puzzle = Find<ConnectGameplay>();
        ASSERT_NE(puzzle, nullptr);
        DotConnectSolver::Answer answer = DotConnectSolver::Solve(*puzzle);
        ASSERT_TRUE(answer.solvable) << answer.problem;
        // The wrong target is borrowed from the second link, so at least two are needed. With
        // links A-B and C-D, the drag goes from A to D.
        ASSERT_GE(answer.links.size(), 2u);
        DotConnectLink first = answer.links[0];
        int wrong = answer.links[1].to;
        auto a =
            app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(first.from)]->gameObject());
        auto b = app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(wrong)]->gameObject());
        ASSERT_TRUE(a && b);
        host->Drag(*a, *b, 0.3);
        host->StepSeconds(1.5);
    }
    // Takes a plain function pointer, so callers can pass only lambdas without captures. The
    // window is looked up afresh on each poll because it may not exist yet when the wait begins.
    void TapWindowButton(engine::Button* (*which)(EndGameWindow&)) {
        auto window = [&]() -> EndGameWindow* {
            engine::GameObject* w = host->Find("EndGameWindow", true);
            return w ? w->GetComponent<EndGameWindow>() : nullptr;
        };
        ASSERT_TRUE(host->StepUntil(
            [&] {
                EndGameWindow* w = window();
                engine::Button* b = w ? which(*w) : nullptr;
                return b && b->gameObject()->activeInHierarchy();
            },
            10));
        // The window and button can be dereferenced unchecked here because the wait has just found
        // both and no frame has run since.
        auto screen = app::HeadlessHost::ScreenPointOf(which(*window())->gameObject());
        ASSERT_TRUE(screen);
        host->Tap(*screen);
        host->StepSeconds(0.5);
    }
    void Retry() {
        TapWindowButton([](EndGameWindow& w) { return w.retryButton.Get(); });
    }

    // Taps the free choice and then confirms it. Only the first button is waited for; the confirm
    // button has to be there 0.3 seconds later.
    void PickFree() {
        ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 10));
        ASSERT_TRUE(host->TapObject("ChooseFreeButton"));
        host->StepSeconds(0.3);
        ASSERT_TRUE(host->TapObject("ConfirmButton"));
        host->StepSeconds(0.3);
    }
    // False means either that no window is open or that it shows the other result, so
    // WindowOpen(false) is not the opposite of WindowOpen(true).
    bool WindowOpen(bool win) {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        return window && w->activeInHierarchy() && window->isWin() == win;
    }
    // Finds the button by its object name instead of through EndGameWindow, unlike Retry.
    void TapNext() {
        ASSERT_TRUE(host->StepUntil([&] { return Shown("NextButton"); }, 10));
        ASSERT_TRUE(host->TapObject("NextButton"));
        host->StepSeconds(0.3);
    }
};

}  // namespace chapter_play
