// A story chapter played through the headless host from a save at it, by taps, holds and drags
// only: bubbles closed, targets tapped, whichever board the chapter opens played with the finger
// (its solver's plan), the décor choice and the end-of-level window. Pictures are saved when
// WH_SCREENSHOT_DIR names a folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/screen.h"
#include "app/headless_host.h"
#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dot_connect/connect_point.h"
#include "minigames/dot_connect/dot_connect_solver.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "support/dress_up_finger.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/dress_up/match_drag_item.h"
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
#include "platform/physics2d.h"
#include "platform/screen.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "platform/skeleton_state.h"
#include "story/balance_puzzle.h"
#include "story/chapter_steps.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/end_game_window.h"

namespace story_test {

using engine::Vector2;
using engine::Vector3;

struct ChapterFixture : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<bool> endGames;  // won or lost, as the end-of-level window is asked for

    // ---- the save and the boot ----

    // A save at `level` of `segment` with the décor of the chapters before it, the game rated
    // (no rating prompt between levels); `more` writes what the test adds.
    void Boot(int level, int segment, const std::function<void()>& more = nullptr) {
        Boot({.level = level, .segment = segment, .rated = true, .more = more});
    }
    // The same with the chapter's own item as an earlier run left it (unlocked, its second
    // variant in use), so the chapter's reset can be seen.
    void Boot(int level, int segment, const DecorSlot& replayed) {
        Boot(level, segment, [replayed] { testing_support::Place(replayed, 2); });
    }
    void Boot(const testing_support::StorySave& save) {
        testing_support::WriteStorySave(save);
        host = testing_support::StartApp(data, "ModePlay");
        host->StepSeconds(0.2);
        ASSERT_NE(LevelManager::Existing(), nullptr);
        EventDispatcherExtension::RegisterListener(LevelManager::Existing(), EventID::ShowEndGame,
                                                   [this](engine::Component*, const std::any& p) {
                                                       endGames.push_back(std::any_cast<bool>(p));
                                                   });
    }

    // ---- what the scene shows ----

    template <class T>
    T* Level() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    int CurrentLevel() { return GameManager::Instance()->dataCreatePlayer.currentLevel; }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    bool Shown(const std::string& name) { return Shown(host->Find(name, true)); }
    template <class T>
    T* Find() {
        return app::autoplay::FindActive<T>(*host);
    }
    // The board the mini-game host `hostName` built, shown or not.
    template <class T>
    T* Board(const std::string& hostName = "Game") {
        engine::GameObject* h = host->Find(hostName);
        return h ? h->GetComponentInChildren<T>() : nullptr;
    }
    float CameraX() { return CameraAt().x; }
    // `x` held within where the camera may stand in the room on screen.
    float CameraClamped(float x) {
        float lower = 0, upper = 0;
        if (!CameraMoveController::Instance()->Limits(lower, upper)) {
            ADD_FAILURE() << "the camera has no limits";
            return x;
        }
        return std::clamp(x, lower, upper);
    }
    Vector3 CameraAt() { return engine::Camera::main()->transform()->position(); }
    // The house's MC (boards have figures of their own by that name).
    MCController* MC() {
        LevelManager* lm = LevelManager::Existing();
        return lm ? lm->mcController.Get() : nullptr;
    }
    bool MCShown() { return MC() && MC()->gameObject()->activeInHierarchy(); }
    float MCX() { return MCAt().x; }
    Vector3 MCAt() { return MC()->transform()->position(); }
    // The MC's current animation on track 0, or "".
    std::string MCAnimation() {
        engine::AnimationState* state = MC()->mcAnimState();
        auto entry = state ? state->GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }
    std::string BubbleText() { return BubbleController::Instance()->currentContent; }
    // The MC stands inside the screen's width, a little way from either edge.
    void ExpectMCOnScreen() {
        float x = engine::Camera::main()->WorldToScreenPoint(MCAt()).x;
        EXPECT_GT(x, 0.05f * engine::Screen::width());
        EXPECT_LT(x, 0.95f * engine::Screen::width());
    }
    Vector2 ScreenOf(Vector3 world) {
        Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"); dir && !name.empty())
            EXPECT_TRUE(engine::Screenshot::SavePng(
                host->world(), std::string(dir) + "/" + name + ".png", 720, 1280));
    }

    // ---- bubbles and taps ----

    void WaitBubble(const std::string& text, double wait = 15) {
        auto* bubbles = BubbleController::Instance();
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == text; }, wait))
            << "waiting for \"" << text << "\", shown \"" << bubbles->currentContent << "\"";
    }
    // Waits for the bubble with `text` and lets it type out.
    void WaitBubbleTyped(const std::string& text, double wait = 15) {
        WaitBubble(text, wait);
        if (HasFatalFailure()) return;
        host->StepSeconds(double(text.size()) * BubbleController::CHARACTER_SECONDS + 0.3);
    }
    // Waits for the bubble with `text`, lets it type out and taps it closed.
    void CloseBubble(const std::string& text, double wait = 15) {
        WaitBubbleTyped(text, wait);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(TapBubbleLayer());
        host->StepSeconds(0.1);
    }
    // A tap on the shown bubble's text, which the bubble layer takes.
    bool TapBubbleLayer() {
        BubbleController* layer = BubbleController::Instance();
        if (!layer || !layer->currentText) return false;
        auto at = app::HeadlessHost::ScreenPointOf(layer->currentText->gameObject());
        return at && host->Tap(layer->gameObject(), *at);
    }
    // Taps the screen point of `go`; false when it has no screen point or the finger cannot
    // reach it there.
    bool TapAt(const engine::GameObject* go) {
        auto screen = go ? app::HeadlessHost::ScreenPointOf(go) : std::nullopt;
        if (!screen) return false;
        return host->Tap(go, *screen);
    }
    // A finger where `go` is drawn while it takes no taps: whatever lies there gets the press.
    void TapSpot(const engine::GameObject* go) {
        auto screen = go ? app::HeadlessHost::ScreenPointOf(go) : std::nullopt;
        ASSERT_TRUE(screen);
        ASSERT_TRUE(host->Tap(nullptr, *screen));
        host->StepFrames(2);
    }
    // A finger that sweeps across the screen from `from` to `to` (world), kept on the screen.
    void Sweep(Vector3 from, Vector3 to, double seconds) {
        auto clamp = [](Vector2 p) {
            p.x = std::clamp(p.x, 2.0f, float(engine::Screen::width() - 2));
            p.y = std::clamp(p.y, 2.0f, float(engine::Screen::height() - 2));
            return p;
        };
        host->Drag(nullptr, clamp(ScreenOf(from)), clamp(ScreenOf(to)), seconds);
    }
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(TapAt(go)) << go->name << " is off the screen";
        host->StepFrames(2);
    }
    void TapWhenShown(const engine::GameObject* go, double wait = 5) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(host->StepUntil([&] { return Shown(go); }, wait)) << go->name << " never shown";
        host->StepFrames(2);
        ASSERT_TRUE(TapAt(go)) << go->name;
        host->StepSeconds(0.3);
    }
    void TapWhenShown(const std::string& name, double wait = 5) {
        ASSERT_TRUE(host->StepUntil([&] { return Shown(name); }, wait)) << name << " never shown";
        host->StepFrames(2);
        ASSERT_TRUE(host->TapObject(name)) << name;
        host->StepSeconds(0.3);
    }

    // ---- the boards, played with the finger ----

    // Wins whichever board is open; `shot` names a picture taken halfway through.
    void WinBoard(const std::string& shot = "") {
        host->StepFrames(3);
        auto midway = [this, shot] { Shot(shot); };
        if (auto* b = Open<MarshmallowGameplay>())
            PlayMarshmallow(b, midway);
        else if (auto* b = Open<PikachuGameplay>())
            PlayPairLink(b, midway);
        else if (auto* b = Open<Match2Gameplay>())
            PlayDressUp(b, midway);
        else if (auto* b = Open<ConnectGameplay>())
            PlayDotConnect(b, midway);
        else
            FAIL() << "no board is open";
        host->StepSeconds(1);
    }
    // The open board of kind T: the one the mini-game host built, else any shown one.
    template <class T>
    T* Open() {
        T* board = Board<T>();
        return board ? board : Find<T>();
    }

    // The marshmallow board by the solver's plan, two box taps a move.
    void PlayMarshmallow(MarshmallowGameplay* board = nullptr,
                         const std::function<void()>& midway = {}) {
        if (!board) board = Open<MarshmallowGameplay>();
        ASSERT_NE(board, nullptr);
        engine::Ref<MarshmallowGameplay> ref = board;
        ASSERT_TRUE(host->StepUntil([&] { return ref && ref->idle(); }, 5));
        MarshmallowSolution s = MarshmallowSolver::Solve(ref->CurrentBoard(), 3);
        ASSERT_TRUE(s.solved);
        for (size_t i = 0; i < s.moves.size() && ref; ++i) {
            ASSERT_TRUE(host->StepUntil([&] { return !ref || ref->idle() || ref->won(); }, 5));
            if (!ref) break;
            for (int box : {s.moves[i].fromBox, s.moves[i].toBox})
                Tap(ref->lstBox[size_t(box)]->gameObject());
            Midway(i, s.moves.size(), midway);
        }
        host->StepSeconds(0.5);
    }
    // The pair-link board cleared with the solver's pairs, one tap per tile.
    void PlayPairLink(PikachuGameplay* board = nullptr, const std::function<void()>& midway = {}) {
        if (!board) board = Open<PikachuGameplay>();
        ASSERT_NE(board, nullptr);
        host->StepFrames(2);
        auto solution = PairLinkSolver::Solve(PairLinkSolver::FromGameplay(*board));
        ASSERT_TRUE(solution.solved);
        for (size_t i = 0; i < solution.moves.size(); ++i) {
            const auto& move = solution.moves[i];
            for (Point p : {move.p1, move.p2}) {
                ASSERT_TRUE(TapAt(board->GetItem(p)->gameObject()));
                if (p == move.p2) host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
            }
            Midway(i, solution.moves.size(), midway);
        }
    }
    // The dress-up board by the solver's gestures.
    void PlayDressUp(Match2Gameplay* game = nullptr, const std::function<void()>& midway = {}) {
        if (!game) game = Open<Match2Gameplay>();
        ASSERT_NE(game, nullptr);
        host->StepFrames(2);
        DressUpSolver::Board board{};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) board[size_t(r * 5 + c)] = game->ItemAt(r, c)->type;
        auto solution = DressUpSolver::Solve(board, DressUpSolver::CollectionsOn(board));
        ASSERT_TRUE(solution);
        for (size_t i = 0; i < solution->size(); ++i) {
            const auto& d = (*solution)[i];
            testing_support::DragGesture(*host, *game, d);
            host->StepSeconds(0.3);
            Midway(i, solution->size(), midway);
        }
    }
    // The dot-connect puzzle by the solver's links, one drag each.
    void PlayDotConnect(ConnectGameplay* puzzle = nullptr,
                        const std::function<void()>& midway = {}) {
        if (!puzzle) puzzle = Open<ConnectGameplay>();
        ASSERT_NE(puzzle, nullptr);
        host->StepFrames(2);
        DotConnectSolver::Answer answer = DotConnectSolver::Solve(*puzzle);
        ASSERT_TRUE(answer.solvable) << answer.problem;
        for (size_t i = 0; i < answer.links.size(); ++i) {
            auto a = PointOf(*puzzle, answer.links[i].from);
            auto b = PointOf(*puzzle, answer.links[i].to);
            ASSERT_TRUE(a && b) << "a point is off the screen";
            ASSERT_TRUE(host->Drag(puzzle->connects[size_t(answer.links[i].from)]->gameObject(), *a,
                                   *b, 0.3));
            host->StepSeconds(0.2);
            Midway(i, answer.links.size(), midway);
        }
    }
    // Drops the first point of the open dot-connect puzzle on a point that is not its partner.
    void LoseDotConnect() {
        host->StepFrames(3);
        ConnectGameplay* puzzle = Open<ConnectGameplay>();
        ASSERT_NE(puzzle, nullptr);
        DotConnectSolver::Answer answer = DotConnectSolver::Solve(*puzzle);
        ASSERT_TRUE(answer.solvable) << answer.problem;
        ASSERT_GE(answer.links.size(), 2u);
        auto a = PointOf(*puzzle, answer.links[0].from);
        auto b = PointOf(*puzzle, answer.links[1].to);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(host->Drag(puzzle->connects[size_t(answer.links[0].from)]->gameObject(), *a, *b,
                               0.3));
        host->StepSeconds(1.5);
    }
    static std::optional<Vector2> PointOf(const ConnectGameplay& puzzle, int index) {
        return app::HeadlessHost::ScreenPointOf(puzzle.connects[size_t(index)]->gameObject());
    }

    // Hide and seek. Carefully: once the seeker is coming, hold behind the next cover until the
    // scan is over. Carelessly: only the tutorial is answered (it waits for a finger), the cat
    // never stops for a scan. `midway` runs at the first scan. Returns when the game has
    // answered (or time is up).
    void PlayHideAndSeek(bool careful, const std::function<void()>& midway = {},
                         HnSGameplay* game = nullptr, double maxSeconds = 120) {
        if (!game) game = Board<HnSGameplay>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(
            host->StepUntil([&] { return game->playBtn && Shown(game->playBtn->name); }, 5));
        auto play = app::HeadlessHost::ScreenPointOf(game->playBtn.Get());
        ASSERT_TRUE(play);
        ASSERT_TRUE(host->Tap(game->playBtn.Get(), *play));
        engine::Ref<HnSGameplay> g = game;
        int handled = 0;
        bool called = false;
        double end = host->clock().RealSeconds() + maxSeconds;
        while (g && g->start && host->clock().RealSeconds() < end) {
            bool tutorial = g->tutorial && g->tutorial->activeSelf();
            int fired = ScansFired(*g);
            if (midway && !called && fired > 0) {
                called = true;
                midway();
            }
            if (tutorial || (careful && fired > handled && g->canScan && CoverOverCat(*g))) {
                host->Hold(nullptr, *play, 5.0);  // the board reads a finger anywhere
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

    // ---- the balance puzzle of the TV chapter ----

    bool HandShown() {
        LivingRoomController* room = LivingRoomController::Instance();
        return room->hand && room->hand->activeSelf();
    }
    // Where the camera may stand in the room on screen.
    void Limits(float& lower, float& upper) {
        ASSERT_TRUE(CameraMoveController::Instance()->Limits(lower, upper));
    }
    // A tap beside the TV does nothing; one on the TV in use opens the puzzle step.
    void TapTheTv(LevelBase* level) {
        EXPECT_TRUE(level->isPlayable);
        EXPECT_TRUE(HandShown());
        EXPECT_TRUE(host->Tap(nullptr, {700, 200}));
        host->StepFrames(2);
        EXPECT_EQ(level->stepIndex, 2);
        ASSERT_TRUE(host->TapObject("Op1"));
        host->StepFrames(2);
        EXPECT_EQ(level->stepIndex, 3);
        EXPECT_FALSE(level->isPlayable);
        EXPECT_FALSE(HandShown());
    }
    // Carries a piece by the finger and lets it go at `to` (world).
    void DragPiece(DragObject* piece, Vector3 to) {
        EXPECT_TRUE(host->Drag(piece->gameObject(), ScreenOf(piece->transform()->position()),
                               ScreenOf(to), 0.3));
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
            Vector3 at = top->transform()->position();
            DragPiece(top, {at.x, top->bottomY + 1, 0});
            host->StepSeconds(0.3);
        }
    }

    // ---- the décor choice and the window ----

    void PickFree() {
        TapWhenShown("ChooseFreeButton", 10);
        TapWhenShown("ConfirmButton");
    }
    // The end-of-level window while it is open, or null.
    EndGameWindow* Window() {
        engine::GameObject* w = host->Find("EndGameWindow", true);
        auto* window = w ? w->GetComponent<EndGameWindow>() : nullptr;
        return window && w->activeInHierarchy() ? window : nullptr;
    }
    bool WindowOpenAs(bool win) {
        EndGameWindow* w = Window();
        return w && w->isWin() == win;
    }
    // Taps a button of the window once it shows.
    void TapWindowButton(engine::Button* (*which)(EndGameWindow&)) {
        ASSERT_TRUE(host->StepUntil(
            [&] {
                EndGameWindow* w = Window();
                engine::Button* b = w ? which(*w) : nullptr;
                return b && b->gameObject()->activeInHierarchy();
            },
            10));
        ASSERT_TRUE(TapAt(which(*Window())->gameObject()));
        host->StepSeconds(0.5);
    }
    void Retry() {
        TapWindowButton([](EndGameWindow& w) { return w.retryButton.Get(); });
    }
    void Next() {
        TapWindowButton([](EndGameWindow& w) { return w.buttonNext.Get(); });
    }
    // The window's next button leads on to the next level without a décor choice.
    void NextLevelWithoutChoice() {
        int before = CurrentLevel();
        Next();
        EXPECT_FALSE(Shown("ChooseFreeButton")) << "no décor is offered";
        EXPECT_EQ(CurrentLevel(), before + 1);
    }

private:
    static void Midway(size_t done, size_t all, const std::function<void()>& midway) {
        if (midway && done + 1 == std::max<size_t>(1, all / 2)) midway();
    }
};

// The autoplay bot plays `chapter` from a save at it, in the segment of the parameter, until
// the next chapter is reached; `used` reads the chapter's item's placed variant.
struct BotRun : ChapterFixture, ::testing::WithParamInterface<int> {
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
        EXPECT_EQ(CurrentLevel(), chapter + 1);
        EXPECT_NE(used(), 0) << "the bot picks a variant";
    }
};

}  // namespace story_test
