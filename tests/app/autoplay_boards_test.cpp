// The bot's mini-game players: every shipped board of each kind is won through the finger alone
// (taps, drags and holds on the headless host), once, without a loss; and a board someone else
// has already played part-way is finished from where it stands.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/camera.h"
#include "platform/prefab.h"
#include "platform/world.h"
#include "support/dress_up_finger.h"

using engine::GameObject;

namespace {

// Loads a board prefab under the fixture scene's Host object, hooks its result callbacks to a
// tally, and lets the autoplayer run until that tally has a result. The tally is the only link
// between board and test: the board's callbacks raise it, the stop condition given to PlayScreen
// polls it, and the expectations read it afterwards. A board therefore has to be hooked before
// play starts. The later tests first change the board through solver moves and taps, then hand it
// over for a second stretch of play.
struct Tally {
    int wins = 0, loses = 0;
    // True after a loss as well as a win, so a lost board ends the run at once; the win and loss
    // counts then tell which it was.
    bool Over() const { return wins + loses > 0; }
};

// Hands the board its win (and, where it has one, its lose) callback, as the mini-game host does.
using Hook = std::function<bool(GameObject* board, Tally& tally)>;

// One row of the board table; the hook has to match the gameplay component inside the prefab,
// otherwise it returns false and the case fails before play.
struct BoardCase {
    const char* scene;
    const char* prefab;
    Hook hook;
};

// A null board gives null here, so callers need only one check to cover both a failed load and a
// prefab without the component.
template <class T>
T* Board(GameObject* board) {
    return board ? board->GetComponentInChildren<T>() : nullptr;
}

// The callback holds the tally by reference, so the tally must stay alive for as long as the board
// can still report. SetCallback takes only a win here, which means loses stays 0 for this kind
// whatever happens.
const Hook kDressUp = [](GameObject* b, Tally& t) {
    auto* g = Board<Match2Gameplay>(b);
    if (g) g->SetCallback([&t] { ++t.wins; });
    return g != nullptr;
};
const Hook kPairLink = [](GameObject* b, Tally& t) {
    auto* g = Board<PikachuGameplay>(b);
    if (g) g->SetCallback([&t] { ++t.wins; });
    return g != nullptr;
};
// This kind reports losses too, through the second callback, so the check for zero losses has real
// weight here and for hide and seek.
const Hook kDotConnect = [](GameObject* b, Tally& t) {
    auto* g = Board<ConnectGameplay>(b);
    if (g) g->SetCallback([&t] { ++t.wins; }, [&t] { ++t.loses; });
    return g != nullptr;
};
const Hook kHideAndSeek = [](GameObject* b, Tally& t) {
    auto* g = Board<HnSGameplay>(b);
    if (g) g->SetCallback([&t] { ++t.wins; }, [&t] { ++t.loses; });
    return g != nullptr;
};

// The fixture scene of the kind with its board replaced by `prefab`.
GameObject* LoadBoard(app::HeadlessHost& host, const std::string& prefab) {
    // Frames are stepped before Host is looked up, between removing the old children and creating
    // the new board, and again before the board is returned. A scene without a Host object gives
    // null, which every test catches with an assertion.
    host.StepFrames(2);
    GameObject* parent = host.Find("Host");
    if (!parent) return nullptr;
    for (auto& child : parent->children()) engine::Destroy(child.get());
    host.StepFrame();
    GameObject* board = engine::Instantiate(engine::PrefabRef{prefab}, parent->transform());
    host.StepFrames(2);
    return board;
}

std::unique_ptr<app::HeadlessHost> Fixture(const char* scene) {
    app::Options o;
    o.headless = true;
    o.scene = scene;
    return std::make_unique<app::HeadlessHost>(o);
}

}  // namespace

TEST(AutoplayBoards, EveryShippedBoardIsWonByTheBotOnceWithoutALoss) {
    const BoardCase cases[] = {
        {"FixtureDressUp", "Prefabs/MiniGames/DressUp/Level2", kDressUp},
        {"FixtureDressUp", "Prefabs/MiniGames/DressUp/Level8", kDressUp},
        {"FixtureDressUp", "Prefabs/MiniGames/DressUp/Level13", kDressUp},
        {"FixtureDressUp", "Prefabs/MiniGames/DressUp/Level16", kDressUp},
        {"FixtureDressUp", "Prefabs/MiniGames/DressUp/Level20", kDressUp},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level2", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level5", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level8", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level12", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level13", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level16", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level17", kPairLink},
        {"FixturePairLink", "Prefabs/MiniGames/PairLink/Level20", kPairLink},
        {"FixtureDotConnect", "Prefabs/MiniGames/DotConnect/Level7", kDotConnect},
        {"FixtureDotConnect", "Prefabs/MiniGames/DotConnect/Level14", kDotConnect},
        {"FixtureDotConnect", "Prefabs/MiniGames/DotConnect/Level19", kDotConnect},
        {"FixtureHideAndSeek", "Prefabs/MiniGames/HideAndSeek/Level3", kHideAndSeek},
        {"FixtureHideAndSeek", "Prefabs/MiniGames/HideAndSeek/Level6", kHideAndSeek},
        {"FixtureHideAndSeek", "Prefabs/MiniGames/HideAndSeek/Level9", kHideAndSeek},
    };
    // Each case gets its own host and tally, so one board's result cannot count towards the next.
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.prefab);
        auto host = Fixture(c.scene);
        GameObject* board = LoadBoard(*host, c.prefab);
        ASSERT_NE(board, nullptr);
        Tally tally;
        ASSERT_TRUE(c.hook(board, tally));
        app::AutoplayLimits limits;
        limits.idleSeconds = 10;
        limits.levelSeconds = 300;
        app::AutoplayResult r = app::PlayScreen(
            *host, [&] { return tally.Over(); }, limits);
        // Reached only says that the tally got a result, and a loss would satisfy it too; the two
        // counts below make it a win.
        EXPECT_TRUE(r.reached) << r.reason;
        EXPECT_EQ(tally.wins, 1);
        EXPECT_EQ(tally.loses, 0);
        // Nothing more is reported while the bot watches the finished board.
        host->StepSeconds(3);
        // A win callback firing twice would show up here as 2.
        EXPECT_EQ(tally.wins, 1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    }
}

namespace {

engine::Vector2 ScreenOf(engine::Vector3 world) {
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace

// A dress-up board with one picture pair already collected by other hands: the bot's plan has
// to count the pair it did not see.
TEST(AutoplayBoards, ADressUpBoardPlayedPartWayIsFinishedFromWhereItStands) {
    auto host = Fixture("FixtureDressUp");
    GameObject* root = LoadBoard(*host, "Prefabs/MiniGames/DressUp/Level2");
    auto* game = Board<Match2Gameplay>(root);
    ASSERT_NE(game, nullptr);
    Tally tally;
    kDressUp(root, tally);
    // The solver's board is a flat array in row order: row 1, column 0 lands at index kSize.
    // ItemAt is dereferenced for every cell, so this must run while the board is still full.
    DressUpSolver::Board board{};
    for (int r = 0; r < DressUpSolver::kSize; ++r)
        for (int c = 0; c < DressUpSolver::kSize; ++c)
            board[size_t(r * DressUpSolver::kSize + c)] = game->ItemAt(r, c)->type;
    auto solution = DressUpSolver::Solve(board);
    ASSERT_TRUE(solution);
    int collections = 0;
    size_t played = 0;
    // Each drag goes to the solver's copy and to the real board, keeping both in step so that the
    // next planned drag still fits. The loop ends after the drag that makes the first collection,
    // and played then counts the drags made: a pair collected by the drag at index 2 leaves played
    // at 3.
    for (; played < solution->size() && collections < 1; ++played) {
        const DressUpSolver::Drag& d = (*solution)[played];
        auto out = DressUpSolver::Apply(board, collections, d);
        ASSERT_TRUE(out);
        board = out->board;
        collections = out->collections;
        ASSERT_TRUE(testing_support::DragGesture(*host, *game, d));
        host->StepSeconds(0.3);
    }
    ASSERT_EQ(collections, 1);
    // With no planned drags left over there would be nothing for the bot to finish, and the run
    // below would prove nothing.
    ASSERT_LT(played, solution->size()) << "the first pair must not finish the board";
    ASSERT_EQ(tally.wins, 0);

    app::AutoplayLimits limits;
    limits.idleSeconds = 10;
    app::AutoplayResult r = app::PlayScreen(
        *host, [&] { return tally.Over(); }, limits);
    EXPECT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(tally.wins, 1);
}

// A pair-link board whose plan is overtaken by a pair tapped by someone else.
TEST(AutoplayBoards, APairLinkPairTakenByOtherHandsIsPlannedAround) {
    auto host = Fixture("FixturePairLink");
    GameObject* root = LoadBoard(*host, "Prefabs/MiniGames/PairLink/Level5");
    auto* game = Board<PikachuGameplay>(root);
    ASSERT_NE(game, nullptr);
    Tally tally;
    kPairLink(root, tally);
    // The bot makes its plan and plays one pair.
    bool once = false;
    app::AutoplayLimits limits;
    limits.idleSeconds = 10;
    // Snapshot from before any play; the stop condition below compares the live board with it, so
    // the bot is halted at the first change it makes.
    PairLinkMatrix start = PairLinkSolver::FromGameplay(*game);
    ASSERT_TRUE(app::PlayScreen(
                    *host,
                    [&] {
                        once = PairLinkSolver::FromGameplay(*game) != start;
                        return once;
                    },
                    limits)
                    .reached);
    // Another pair that joins now, the last the solver would pick, tapped by hand.
    PairLinkMatrix now = PairLinkSolver::FromGameplay(*game);
    // Moves are worked out from the board as the bot left it, so the chosen pair can be joined
    // now. The list must not be empty, because back() on an empty vector is undefined.
    auto moves = PairLinkSolver::AvailableMoves(now);
    ASSERT_FALSE(moves.empty());
    PairLinkMove other = moves.back();
    for (Point p : {other.p1, other.p2})
        ASSERT_TRUE(host->Tap(game->GetItem(p)->gameObject(),
                              *app::HeadlessHost::ScreenPointOf(game->GetItem(p)->gameObject())));
    // Waits just past the link line's duration before reading the board again; the check that
    // follows proves the two taps really took a pair.
    host->StepSeconds(PikachuGameplay::LINE_SECONDS + 0.05);
    ASSERT_NE(PairLinkSolver::FromGameplay(*game), now);

    // Second run on the same board, now short of a pair the bot did not take itself.
    app::AutoplayResult r = app::PlayScreen(
        *host, [&] { return tally.Over(); }, limits);
    EXPECT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(tally.wins, 1);
}
