// A play scene booted at one of the house chapters (16-20) with a saved record, played through
// the headless host by taps and drags only: bubbles, add buttons, the four boards, the décor
// choice and the end-of-level window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <iterator>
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
#include "minigames/dress_up/match_drag_item.h"
#include "minigames/marshmallow/marshmallow_box.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "minigames/pair_link/connect_select_item.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/camera.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"
#include "platform/screenshot.h"
#include "platform/skeleton_state.h"
#include "support/temp_data_dir.h"
#include "ui/end_game_window.h"

namespace late_test {

using engine::Vector2;
using engine::Vector3;

// The décor of the chapters before `level` in `segment`, unlocked with the free variant in use.
// The test room (1711) furnishes the bedroom before the garden.
inline void EarlierDecor(int level, int segment) {
    using P = PlayerDataPrefabs;
    // The position in the list is the chapter order, so entries may not be sorted or regrouped:
    // the loop below takes a prefix of it.
    const std::vector<DecorSlot> story = {
        P::SLOT_LIVINGROOM_SOFA,     P::SLOT_LIVINGROOM_TABLE, P::SLOT_LIVINGROOM_CABINET,
        P::SLOT_LIVINGROOM_CARPET,   P::SLOT_LIVINGROOM_TV,    P::SLOT_GARDEN_SWING,
        P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP,      P::SLOT_GARDEN_POT,
        P::SLOT_LIVINGROOM_CATSIT,   P::SLOT_LIVINGROOM_WALL,  P::SLOT_LIVINGROOM_FLOOR,
        P::SLOT_BEDROOM_BED,         P::SLOT_BEDROOM_CURTAIN,  P::SLOT_BEDROOM_TABLE,
        P::SLOT_BEDROOM_CABINET,     P::SLOT_LIVINGROOM_POT,   P::SLOT_LIVINGROOM_AQUARIUM,
        P::SLOT_LIVINGROOM_CATFOOD};
    // Holds the same 19 slots as the story list. The four bedroom and four garden pieces trade
    // places, while the first five, the three from the cat seat on and the last three keep their
    // positions.
    const std::vector<DecorSlot> testRoom = {
        P::SLOT_LIVINGROOM_SOFA,   P::SLOT_LIVINGROOM_TABLE,    P::SLOT_LIVINGROOM_CABINET,
        P::SLOT_LIVINGROOM_CARPET, P::SLOT_LIVINGROOM_TV,       P::SLOT_BEDROOM_BED,
        P::SLOT_BEDROOM_CURTAIN,   P::SLOT_BEDROOM_TABLE,       P::SLOT_BEDROOM_CABINET,
        P::SLOT_LIVINGROOM_CATSIT, P::SLOT_LIVINGROOM_WALL,     P::SLOT_LIVINGROOM_FLOOR,
        P::SLOT_GARDEN_SWING,      P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP,
        P::SLOT_GARDEN_POT,        P::SLOT_LIVINGROOM_POT,      P::SLOT_LIVINGROOM_AQUARIUM,
        P::SLOT_LIVINGROOM_CATFOOD};
    // Segment 1712 takes the story order like 1710; 1711 alone has its own.
    const auto& order = segment == 1711 ? testRoom : story;
    // Level 10 gives no décor: levels 11 and on sit one place further down the list.
    int before = level <= 10 ? level - 1 : level - 2;
    // Level 16 gives before = 14, so the story list is filled up to the bedroom curtain and the
    // test room up to the swimming pool. Level 1 gives 0 and writes nothing, and the second bound
    // stops levels past the end of the list.
    for (int i = 0; i < before && i < int(order.size()); ++i) {
        P::SetUnlocked(order[i], 1);
        P::Buy(order[i], 1);
    }
}

// Boot has to run before the other helpers, which use host and the live LevelManager without
// creating them. An ASSERT inside a helper leaves that helper but not the test, so a test that
// depends on the outcome must check HasFatalFailure() itself. Since members are destroyed in
// reverse order, host goes before the data directory it runs on.
struct HouseChapter : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    // Holds the payload of each ShowEndGame event in order, so a window raised twice shows as two
    // entries.
    std::vector<bool> endGames;

    // The record at `level` in `segment`; `prefs` writes what earlier chapters left.
    void Boot(int level, int segment, const std::function<void()>& prefs = nullptr) {
        {
            // This world exists just to write the saved record. The inner scope ends it before the
            // host starts, so the game has to load its state from what was saved.
            engine::World world(std::make_unique<engine::SimulatedClock>());
            DataCreatePlayer record;
            record.currentLevel = level;
            record.lastLevel = level;
            record.testSegment = segment;
            record.isRate = true;
            UtilityGame::SaveUserData(record);
            // Level 11's cat seat: without it the manager sends the record back to 11.
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1);
            PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1);
            EarlierDecor(level, segment);
            // Runs after the standard décor so that a test can overwrite any of it, and before
            // Save so that its writes are stored too.
            if (prefs) prefs();
            engine::PlayerPrefs::Save();
        }
        data.Restart();
        app::Options o;
        o.headless = true;
        o.scene = "ModePlay";
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o);
        // Gives the play scene time to start; the LevelManager checked on the next line is what
        // the listener is attached to.
        host->StepSeconds(0.2);
        ASSERT_NE(LevelManager::Existing(), nullptr);
        // Events raised during the first 0.2 seconds come before this listener and are not
        // recorded. The payload must be a bool, or any_cast throws.
        EventDispatcherExtension::RegisterListener(LevelManager::Existing(), EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
    }
    // Looks the level up anew on each call, since currentLevel changes when the game moves on.
    // Null means no manager, no live level or a level of another type, so callers check it before
    // use.
    template <class T>
    T* Level() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A missing object and one hidden by an inactive parent both give false.
    bool Shown(const std::string& name) {
        engine::GameObject* go = host->Find(name, true);
        return go && go->activeInHierarchy();
    }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    // Taps the screen point of `go`, shown or not; false when it has no screen point.
    bool TapAt(const engine::GameObject* go) {
        auto screen = go ? app::HeadlessHost::ScreenPointOf(go) : std::nullopt;
        if (!screen) return false;
        host->Tap(*screen);
        return true;
    }
    // Tapping by pointer suits objects whose name is not unique. The closing 0.3 seconds let the
    // game react before the caller looks at the result.
    void TapWhenShown(const engine::GameObject* go, double wait = 5) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(host->StepUntil([&] { return Shown(go); }, wait)) << go->name << " never shown";
        ASSERT_TRUE(TapAt(go)) << go->name;
        host->StepSeconds(0.3);
    }
    // The MC's current animation on track 0, or "".
    std::string MCAnimation() {
        engine::AnimationState* state = LevelManager::Existing()->mcController->mcAnimState();
        auto entry = state ? state->GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }
    Vector3 MCAt() { return LevelManager::Existing()->mcController->transform()->position(); }
    Vector3 CameraAt() { return engine::Camera::main()->transform()->position(); }
    std::string BubbleText() { return BubbleController::Instance()->currentContent; }
    // Waits for the bubble with `text`, lets it type out and taps it closed.
    void CloseBubble(const std::string& text, double wait = 15) {
        auto* bubbles = BubbleController::Instance();
        // Waits for the exact text, so a bubble with any other line is left open and the failure
        // message shows which one it was.
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, wait))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
        // The wait grows with the line: 20 characters take 20 times CHARACTER_SECONDS plus 0.3
        // seconds. Changing the typing speed in the controller therefore needs no change here.
        host->StepSeconds(text.size() * BubbleController::CHARACTER_SECONDS + 0.3);
        ASSERT_TRUE(host->TapObject("TapArea"));
        host->StepSeconds(0.1);
    }
    void TapWhenShown(const std::string& name, double wait = 5) {
        ASSERT_TRUE(host->StepUntil([&] { return Shown(name); }, wait)) << name << " never shown";
        ASSERT_TRUE(host->TapObject(name)) << name;
        host->StepSeconds(0.3);
    }
    // The free option is picked first and then confirmed. It gets up to 10 seconds to appear, the
    // confirm button the usual 5.
    void PickFreeChoice() {
        TapWhenShown("ChooseFreeButton", 10);
        TapWhenShown("ConfirmButton");
    }
    bool WindowOpenAsWin() {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        // False covers a closed window as well as one open for a loss, so a false result alone
        // does not prove a loss.
        return window && w->activeInHierarchy() && window->isWin();
    }
    void Screenshot(const std::string& name) {
        // Without the environment variable nothing is saved, and test results do not depend on
        // pictures.
        if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"))
            EXPECT_TRUE(engine::Screenshot::SavePng(
                host->world(), std::string(dir) + "/" + name + ".png", 720, 1280));
    }

    // Wins whichever board the level's current step shows, by the player's own gestures.
    // `shot` is saved halfway when given.
    void WinBoard(const std::string& shot = "") {
        // A board made by the tap just before needs a few frames to appear in the hierarchy.
        host->StepFrames(3);
        engine::GameObject* level = LevelManager::Existing()->currentLevel.Get();
        ASSERT_NE(level, nullptr);
        // The first kind found is played and the others are not looked at, so this expects one
        // board under the level at a time.
        if (auto* g = level->GetComponentInChildren<Match2Gameplay>()) return WinDressUp(g, shot);
        if (auto* g = level->GetComponentInChildren<PikachuGameplay>()) return WinPairLink(g, shot);
        if (auto* g = level->GetComponentInChildren<ConnectGameplay>()) return WinDots(g, shot);
        if (auto* g = level->GetComponentInChildren<MarshmallowGameplay>())
            return WinMarshmallow(g, shot);
        FAIL() << "no board under the level";
    }

    void WinDressUp(Match2Gameplay* game, const std::string& shot) {
        DressUpSolver::Board board{};
        // The solver takes the board row by row: row 2, column 3 lands at 2 * 5 + 3 = 13.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) board[size_t(r * 5 + c)] = game->ItemAt(r, c)->type;
        auto solution = DressUpSolver::Solve(board);
        ASSERT_TRUE(solution);
        engine::Camera* cam = engine::Camera::main();
        size_t i = 0;
        // The whole solution is worked out before the first drag, but screen positions are read
        // again for each move, because earlier drags can change which item sits in a cell.
        for (const auto& d : *solution) {
            Vector3 from =
                cam->WorldToScreenPoint(game->ItemAt(d.row, d.col)->transform()->position());
            Vector3 to = cam->WorldToScreenPoint(
                game->ItemAt(d.endRow(), d.endCol())->transform()->position());
            host->Drag({from.x, from.y}, {to.x, to.y}, 0.4);
            // Lets the board settle, so that the next ItemAt sees the result of this drag.
            host->StepSeconds(0.3);
            // The counter must stay on the left of the &&, so that it advances even when no
            // picture is wanted. The picture comes after the first move, however long the solution
            // is.
            if (++i == 1 && !shot.empty()) Screenshot(shot);
        }
    }
    void WinPairLink(PikachuGameplay* board, const std::string& shot) {
        // Solved once from the untouched board; the moves are valid only in this order, as
        // removing a pair can open the path for a later one.
        auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
        ASSERT_TRUE(solution.solved);
        size_t i = 0;
        for (auto& move : solution.moves) {
            for (Point p : {move.p1, move.p2}) {
                auto screen = app::HeadlessHost::ScreenPointOf(board->GetItem(p)->gameObject());
                ASSERT_TRUE(screen);
                host->Tap(*screen);
                // Waits after the second tile of a pair alone, until the connecting line has run
                // its time and the next pair can be tapped.
                if (p == move.p2) host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
            }
            if (++i == 1 && !shot.empty()) Screenshot(shot);
        }
    }
    void WinDots(ConnectGameplay* puzzle, const std::string& shot) {
        auto answer = DotConnectSolver::Solve(*puzzle);
        ASSERT_TRUE(answer.solvable) << answer.problem;
        size_t i = 0;
        // Links hold indexes into connects, not positions, so both ends are turned into screen
        // points before the drag.
        for (auto& link : answer.links) {
            auto from =
                app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(link.from)]->gameObject());
            auto to =
                app::HeadlessHost::ScreenPointOf(puzzle->connects[size_t(link.to)]->gameObject());
            ASSERT_TRUE(from && to);
            host->Drag(*from, *to, 0.3);
            host->StepSeconds(0.2);
            if (++i == 1 && !shot.empty()) Screenshot(shot);
        }
    }
    void WinMarshmallow(MarshmallowGameplay* game, const std::string& shot) {
        // The board is read at rest, so the solver does not start from a move still in progress.
        ASSERT_TRUE(host->StepUntil([&] { return game->idle(); }, 5));
        MarshmallowSolution s = MarshmallowSolver::Solve(game->CurrentBoard(), 3);
        ASSERT_TRUE(s.solved);
        size_t i = 0;
        for (const MarshmallowMove& m : s.moves) {
            // A move is two taps, the source box and then the target; swapping them would ask for
            // the opposite move. The two frames between let the first tap register.
            for (int box : {m.fromBox, m.toBox}) {
                auto screen =
                    app::HeadlessHost::ScreenPointOf(game->lstBox[size_t(box)]->gameObject());
                ASSERT_TRUE(screen);
                host->Tap(*screen);
                host->StepFrames(2);
            }
            bool last = ++i == s.moves.size();
            // After the last move game is no longer read, as the win may take the board away; the
            // fixed 2 seconds at the end give the win time to run instead.
            if (!last) ASSERT_TRUE(host->StepUntil([&] { return game->idle(); }, 5));
            if (i == 1 && !shot.empty()) Screenshot(shot);
        }
        host->StepSeconds(2);
    }
};

}  // namespace late_test
