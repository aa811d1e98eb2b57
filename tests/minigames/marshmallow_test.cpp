// Marshmallow sorting: the rules and the solver, the board built from a level, lifting and
// moving runs, completion and the win, undo with its video refill, the extra box, restart, the
// tutorial hands, the twenty series levels, and a board won through taps in the headless host.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "app/headless_host.h"
#include "data/level_design.h"
#include "minigames/marshmallow/marshmallow_box.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_item.h"
#include "minigames/marshmallow/marshmallow_level_data.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "minigames/marshmallow/marshmallow_standalone.h"
#include "platform/collider2d.h"
#include "platform/prefab.h"
#include "platform/skeleton_animation.h"
#include "platform/skeleton_data.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "services/ads_fixture.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;
namespace Solver = MarshmallowSolver;

// One letter per kind keeps the boards of the tables readable.
std::string Kind(char letter) {
    switch (letter) {
        case 'S':
            return "Strawberry";
        case 'V':
            return "Vanilla";
        case 'M':
            return "Mint";
        case 'L':
            return "Lemon";
        default:
            return std::string(1, letter);
    }
}

// Boxes written as letters from the bottom up, "" for an empty box.
MarshmallowBoard Board(std::initializer_list<std::string_view> boxes) {
    MarshmallowBoard board;
    for (auto letters : boxes) {
        board.emplace_back();
        for (char c : letters) board.back().push_back(Kind(c));
    }
    return board;
}

nlohmann::json LevelNode(const MarshmallowBoard& boxes, const std::string& board) {
    nlohmann::json data = {{"type", "MarshmallowLevelData"}, {"totalBox", boxes.size()}};
    data["boxes"] = nlohmann::json::array();
    for (auto& box : boxes) data["boxes"].push_back({{"box", box}});
    return {{"name", "Puzzle"}, {"prefab", board}, {"components", {data}}};
}

// A board made from the shipped templates with a level of the test's own, started with a win
// callback that counts.
struct Puzzle {
    TestWorld& tw;
    MarshmallowGameplay* game = nullptr;
    int wins = 0;

    Puzzle(TestWorld& world, const MarshmallowBoard& boxes,
           const std::string& board = "Prefabs/Marshmallow/Board")
        : tw(world) {
        engine::GameObject* root = engine::InstantiateNode(LevelNode(boxes, board), "test puzzle");
        game = root ? root->GetComponent<MarshmallowGameplay>() : nullptr;
        if (game) game->InitGamePlay([this] { ++wins; });
        tw.Step();
    }
    MarshmallowBox* box(int i) { return game->lstBox.at(size_t(i)).Get(); }
    void Tap(int i) {
        game->OnBoxClick(box(i));
        tw.Step();
    }
    // Lifts `from`, drops it on `to` and waits until every marshmallow has landed.
    void Move(int from, int to) {
        Tap(from);
        Tap(to);
        tw.StepSeconds(2);
    }
    void Undo() {
        game->OnBack();
        tw.StepSeconds(2);
    }
    MarshmallowBoard Kinds() const { return game->CurrentBoard(); }
    std::string CountText() const { return game->countText->text; }
    bool VideoMarkShown() const { return game->backIconAds->activeSelf(); }
};

// Where every marshmallow is: its box, its height in the box and its drawing order.
struct Placement {
    std::string box, kind;
    float y;
    int order;
    bool operator==(const Placement& o) const {
        return box == o.box && kind == o.kind && std::abs(y - o.y) < 1e-3f && order == o.order;
    }
};
std::ostream& operator<<(std::ostream& o, const Placement& p) {
    return o << p.box << ":" << p.kind << "@" << p.y << "#" << p.order;
}
std::vector<Placement> Placements(MarshmallowGameplay& game) {
    std::vector<Placement> out;
    for (auto& box : game.lstBox)
        for (auto& item : box->ownerMarshmalowList)
            out.push_back({item->transform()->parent()->gameObject()->name, item->itemID,
                           item->transform()->localPosition.y, item->skeletonAnim->sortingOrder});
    return out;
}

}  // namespace

// ---- rules and solver ----

TEST(MarshmallowRules, ARunMovesWholeOntoAnyBoxWithRoom) {
    struct Case {
        const char* what;
        std::string_view from, to;
        bool allowed;
    } cases[] = {
        {"three onto two does not fit", "VSSS", "VV", false},
        {"three onto one fits", "VSSS", "V", true},
        {"kinds are not compared", "SV", "SSS", true},
        {"nothing goes onto a full box", "SV", "VVSS", false},
        {"an empty box has nothing to give", "", "V", false},
    };
    for (const Case& c : cases) {
        MarshmallowBoard board = Board({c.from, c.to});
        EXPECT_EQ(Solver::CanMove(board, 0, 1), c.allowed) << c.what;
        MarshmallowBoard after = board;
        EXPECT_EQ(Solver::Apply(after, 0, 1), c.allowed) << c.what;
        if (!c.allowed) EXPECT_EQ(after, board) << c.what;
    }
    MarshmallowBoard board = Board({"VSSS", "V"});
    ASSERT_TRUE(Solver::Apply(board, 0, 1));
    EXPECT_EQ(board, Board({"V", "VSSS"}));
    EXPECT_FALSE(Solver::CanMove(board, 1, 1));
}

TEST(MarshmallowRules, SolvedWhenEveryBoxIsEmptyOrFourOfAKind) {
    EXPECT_TRUE(Solver::IsSolved(Board({"SSSS", "", "VVVV"})));
    EXPECT_FALSE(Solver::IsSolved(Board({"SSSV", "", "VVVS"})));
    EXPECT_FALSE(Solver::IsSolved(Board({"SSS", "S"})));
}

// A dead end: unsolved, and every move refused or only trading a whole box for an empty one.
TEST(MarshmallowRules, ADeadEndIsAnUnsolvedBoardWhereNoMoveChangesAnything) {
    struct Case {
        MarshmallowBoard board;
        bool stuck;
    } cases[] = {
        {Board({"LVV", "SVV", "SLL", "LSS"}), true},   // every top run of two meets three
        {Board({"LVV", "SVV", "SL", "LSSL"}), false},  // the last L fits on "SL"
        {Board({"SVSV", "VSVS"}), true},               // full, with no room anywhere
        {Board({"SVSV", "VSVS", ""}), false},          // a run may go to the empty box
        {Board({"SSSS", "VVVV", ""}), false},          // solved
        {Board({"SSSS", "VVVL", "LLLV", ""}), false},  // a mixed box's top onto the empty one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.board));
        EXPECT_EQ(Solver::IsStuck(c.board), c.stuck);
    }
    // Carrying a whole box onto an empty one is a legal move that changes nothing.
    MarshmallowBoard swap = Board({"SS", "", "VV"});
    EXPECT_TRUE(Solver::CanMove(swap, 0, 1));
    EXPECT_FALSE(Solver::Changes(swap, 0, 1));
    EXPECT_TRUE(Solver::Changes(swap, 0, 2));
}

TEST(MarshmallowSolver, FindsAShortestAnswerOrSaysThereIsNone) {
    MarshmallowBoard start = Board({"VSSS", "SVVV", ""});
    MarshmallowSolution s = Solver::Solve(start);
    ASSERT_TRUE(s.solved);
    EXPECT_EQ(s.moves.size(), 3u);
    MarshmallowBoard board = start;
    for (auto& m : s.moves) {
        EXPECT_EQ(m.count, Solver::TopRun(board[size_t(m.fromBox)]));
        ASSERT_TRUE(Solver::Apply(board, m.fromBox, m.toBox));
    }
    EXPECT_TRUE(Solver::IsSolved(board));

    EXPECT_FALSE(Solver::Solve(Board({"SVSV", "VSVS"})).solved);          // no room to move at all
    EXPECT_FALSE(Solver::Solve(Board({"SSV", "VVS", ""}), 1, 0).solved);  // out of states
}

// ---- the board ----

TEST(MarshmallowBoard, BuildsRowsOfFourFromTheTopWithTheLevelsMarshmallows) {
    TestWorld tw;
    Puzzle p(tw, Board({"SV", "L", "", "M", "VV"}));
    MarshmallowGameplay& g = *p.game;
    ASSERT_EQ(g.lstBox.size(), 5u);
    EXPECT_EQ(g.totalBox, 5);
    // Two rows: four boxes centred at the top, the last one alone below.
    const float xs[] = {-3, -1, 1, 3, 0};
    const float ys[] = {3.5f, 3.5f, 3.5f, 3.5f, -3.5f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.box(i)->transform()->localPosition.x, xs[i], 1e-5);
        EXPECT_NEAR(p.box(i)->transform()->localPosition.y, ys[i], 1e-5);
        EXPECT_EQ(p.box(i)->boxIndex, i % 4);
        EXPECT_EQ(p.box(i)->boxState, BoxState::Normal);
    }
    EXPECT_EQ(p.Kinds(), Board({"SV", "L", "", "M", "VV"}));
    EXPECT_EQ(p.box(0)->boxTopId, "Vanilla");
    EXPECT_EQ(p.box(2)->boxTopId, "");
    auto& second = *p.box(0)->ownerMarshmalowList[1];
    EXPECT_NEAR(second.transform()->localPosition.y, -4 + 2.25f, 1e-5);
    EXPECT_EQ(second.skeletonAnim->sortingOrder, 111);
    EXPECT_EQ(second.skeletonAnim->skeleton().skin()->name(), "Vanilla");
    EXPECT_EQ(g.BackLeftCount(), 3);
    EXPECT_EQ(p.CountText(), "3");
    EXPECT_FALSE(p.VideoMarkShown());
    EXPECT_TRUE(g.tubeButton->interactable);
    EXPECT_TRUE(g.uiCanvas->activeSelf());  // no tutorial, so the buttons show
    // Two rows take the two-row scale of the template.
    EXPECT_NEAR(g.container->transform()->localScale.x, g.containerScaleByRows.at(1), 1e-6);
}

TEST(MarshmallowBoard, TappingLiftsABoxAndTappingItAgainPutsItBack) {
    TestWorld tw;
    Puzzle p(tw, Board({"SV", "", "L"}));
    MarshmallowBox* box = p.box(0);
    float rest = box->transform()->localPosition.y;
    p.Tap(0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(box->boxState, BoxState::Selected);
    EXPECT_EQ(p.game->currentBox.Get(), box);
    EXPECT_NEAR(box->transform()->localPosition.y, rest + box->selectDistance, 1e-4);
    EXPECT_EQ(box->ownerMarshmalowList[0]->skeletonAnim->AnimationName(), "Pick up");

    p.Tap(0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(box->boxState, BoxState::Normal);
    EXPECT_EQ(p.game->currentBox.Get(), nullptr);
    EXPECT_NEAR(box->transform()->localPosition.y, rest, 1e-4);
    EXPECT_EQ(box->ownerMarshmalowList[0]->skeletonAnim->AnimationName(), "Idle");

    p.Tap(1);  // an empty box with nothing lifted
    EXPECT_EQ(p.game->currentBox.Get(), nullptr);
    EXPECT_EQ(p.box(1)->boxState, BoxState::Normal);
}

TEST(MarshmallowBoard, ABoxLiftedRightAfterARefusedMoveStaysLifted) {
    TestWorld tw;
    Puzzle p(tw, Board({"VSSS", "VV", "L"}));
    p.Tap(0);
    p.Tap(1);  // three onto two: refused, taps back at once
    p.Tap(2);
    tw.StepSeconds(0.6);  // past the moment the refused box is put back
    EXPECT_EQ(p.box(2)->boxState, BoxState::Selected);
    EXPECT_EQ(p.game->currentBox.Get(), p.box(2));
    EXPECT_EQ(p.box(0)->boxState, BoxState::Normal);
}

TEST(MarshmallowBoard, ARunThatDoesNotFitIsRefusedAndOneThatFitsJumpsOver) {
    struct Case {
        const char* what;
        std::string_view from, to;
        MarshmallowBoard after;
    } cases[] = {
        {"three onto two", "VSSS", "VV", Board({"VSSS", "VV"})},
        {"three onto one", "VSSS", "V", Board({"V", "VSSS"})},
        {"onto another kind", "SV", "SSS", Board({"S", "SSSV"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        Puzzle p(tw, Board({c.from, c.to}));
        bool accepted = c.after != Board({c.from, c.to});
        p.Tap(0);
        p.Tap(1);
        EXPECT_EQ(p.game->idle(), !accepted);  // a move keeps taps off until it lands
        tw.StepSeconds(2);
        EXPECT_EQ(p.Kinds(), c.after);
        EXPECT_EQ(p.game->gameSteps.size(), accepted ? 1u : 0u);
        EXPECT_EQ(p.box(0)->boxState, BoxState::Normal);
        EXPECT_EQ(p.game->currentBox.Get(), nullptr);
        EXPECT_TRUE(p.game->idle());
        EXPECT_TRUE(p.box(0)->GetComponent<engine::Collider2D>()->enabled());
        // Every marshmallow rests where its place in its box says.
        for (int b = 0; b < 2; ++b)
            for (size_t j = 0; j < p.box(b)->ownerMarshmalowList.size(); ++j) {
                auto* item = p.box(b)->ownerMarshmalowList[j].Get();
                EXPECT_EQ(item->transform()->parent(), p.box(b)->transform());
                EXPECT_NEAR(item->transform()->localPosition.y, -4 + 2.25f * float(j), 1e-4);
                EXPECT_EQ(item->skeletonAnim->sortingOrder, 110 + int(j));
            }
    }
}

TEST(MarshmallowBoard, AJumpTakesAsLongIntoALowRowAsIntoAHighOne) {
    auto framesToLand = [](int target) {
        TestWorld tw;
        Puzzle p(tw, Board({"SV", "", "", "", "", "", "", "", ""}));  // three rows
        p.Tap(0);
        p.Tap(target);
        int frames = 1;
        while (!p.game->idle() && frames < 300) {
            tw.Step();
            ++frames;
        }
        EXPECT_EQ(p.box(target)->count(), 1);
        return frames;
    };
    int high = framesToLand(1), low = framesToLand(8);
    // Rise 0.15 s, flight 0.5 s, then a fall that is never skipped.
    EXPECT_GE(high, 50);
    EXPECT_NEAR(high, low, 1);
}

TEST(MarshmallowBoard, FourOfOneKindShowTheFireAndFourMixedDoNot) {
    TestWorld tw;
    Puzzle p(tw, Board({"SSS", "S", "SVV", "V", ""}));
    p.Move(1, 0);
    EXPECT_TRUE(p.box(0)->corrected);
    EXPECT_TRUE(p.box(0)->fireEff->activeSelf());
    p.Move(3, 2);
    EXPECT_EQ(p.box(2)->count(), 4);
    EXPECT_FALSE(p.box(2)->corrected);
    EXPECT_FALSE(p.box(2)->fireEff->activeSelf());
    EXPECT_EQ(p.wins, 0);
    // The complete box still takes taps: its run may move on to an empty box.
    EXPECT_TRUE(p.box(0)->GetComponent<engine::Collider2D>()->enabled());
}

// A complete box may still be lifted: its four move on, and the fire with them.
TEST(MarshmallowBoard, TheFireGoesWithItsMarshmallows) {
    TestWorld tw;
    Puzzle p(tw, Board({"SSS", "S", "", "VVV", "V"}));
    p.Move(1, 0);
    ASSERT_TRUE(p.box(0)->fireEff->activeSelf());
    p.Move(0, 2);
    EXPECT_EQ(p.box(0)->count(), 0);
    EXPECT_FALSE(p.box(0)->fireEff->activeSelf()) << "an empty box does not burn";
    EXPECT_FALSE(p.box(0)->corrected);
    EXPECT_TRUE(p.box(2)->fireEff->activeSelf());
    EXPECT_TRUE(p.box(2)->corrected);
    // Undone, they come back with their fire.
    p.Undo();
    EXPECT_TRUE(p.box(0)->fireEff->activeSelf());
    EXPECT_FALSE(p.box(2)->fireEff->activeSelf());
    EXPECT_EQ(p.wins, 0);
}

// The move into a dead end is answered with a note and a hand on the way out: a free undo, else
// the extra box, else an undo for a video, else restart. Any way on takes them away.
TEST(MarshmallowBoard, ADeadEndShowsItsWayOut) {
    TestWorld tw;
    Puzzle p(tw, Board({"LVV", "SVV", "SL", "LSSL"}));
    auto* hint = p.game->noMovesHint.Get();
    auto* hand = p.game->wayOutPointer.Get();
    ASSERT_TRUE(hint && hand);
    EXPECT_FALSE(p.game->stuck());
    EXPECT_FALSE(hint->activeSelf());
    p.Move(3, 2);
    ASSERT_TRUE(p.game->stuck());
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    auto x = [](engine::Component* c) {
        return c->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    };
    EXPECT_EQ(p.game->WayOut(), p.game->backButton.Get());
    EXPECT_FLOAT_EQ(x(hand->transform()), x(p.game->backButton.Get()));

    struct Case {
        int undos, boxes;
        engine::Button* way;
    } cases[] = {{0, 1, p.game->tubeButton.Get()}, {0, 0, p.game->backButton.Get()}};
    for (const Case& c : cases) {
        p.game->SetBackLeftCount(c.undos);
        p.game->SetTubeLeftCount(c.boxes);
        EXPECT_EQ(p.game->WayOut(), c.way);
    }
    p.game->SetBackLeftCount(3);
    p.Undo();
    EXPECT_FALSE(p.game->stuck());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    p.Move(3, 2);
    ASSERT_TRUE(p.game->stuck());
    // A tap on a box takes the note away; with nothing to undo and no extra box, restart.
    p.Tap(0);
    EXPECT_FALSE(hint->activeSelf());
    p.Tap(0);
    p.game->gameSteps = {};
    p.game->SetTubeLeftCount(0);
    EXPECT_EQ(p.game->WayOut(), p.game->restartButton.Get());
}

TEST(MarshmallowBoard, TheWinComesOnceSomeTimeAfterTheLastBoxIsComplete) {
    TestWorld tw;
    Puzzle p(tw, Board({"SSS", "S", "VVV", "V"}));
    p.Move(1, 0);
    EXPECT_FALSE(p.game->won());
    p.Tap(3);
    p.Tap(2);
    int frames = 0;
    while (!p.game->won() && frames++ < 120) tw.Step();
    ASSERT_TRUE(p.game->won());
    EXPECT_FALSE(p.game->idle());
    for (auto& box : p.game->lstBox)
        EXPECT_FALSE(box->GetComponent<engine::Collider2D>()->enabled());
    tw.StepSeconds(1.0);
    EXPECT_EQ(p.wins, 0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(p.wins, 1);
    tw.StepSeconds(3);
    EXPECT_EQ(p.wins, 1);
}

TEST(MarshmallowBoard, UndoPutsBackExactlyWhatTheMoveChanged) {
    TestWorld tw;
    Puzzle p(tw, Board({"VSSS", "SVVV", ""}));
    auto start = Placements(*p.game);
    p.Move(0, 2);  // SSS into the empty box
    auto afterFirst = Placements(*p.game);
    p.Move(1, 0);  // VVV onto the lone V: complete
    ASSERT_TRUE(p.box(0)->corrected);

    p.Undo();
    EXPECT_EQ(Placements(*p.game), afterFirst);
    EXPECT_FALSE(p.box(0)->fireEff->activeSelf());
    EXPECT_FALSE(p.box(0)->corrected);
    EXPECT_EQ(p.game->BackLeftCount(), 2);
    EXPECT_EQ(p.CountText(), "2");
    p.Undo();
    EXPECT_EQ(Placements(*p.game), start);
    EXPECT_EQ(p.Kinds(), Board({"VSSS", "SVVV", ""}));
    EXPECT_EQ(p.game->BackLeftCount(), 1);
    EXPECT_TRUE(p.game->idle());
    p.Undo();  // nothing left to undo: no step is used
    EXPECT_EQ(p.game->BackLeftCount(), 1);
    EXPECT_EQ(p.wins, 0);
}

TEST(MarshmallowBoard, AnUndoneCompletionNoLongerCountsTowardsTheWin) {
    // Eight of one kind: two boxes can be made complete and undone, then a third completed.
    TestWorld tw;
    Puzzle p(tw, Board({"SS", "SS", "SS", "SS", ""}));
    p.Move(1, 0);
    p.Undo();
    p.Move(3, 2);
    p.Undo();
    p.Move(1, 3);  // boxes 0 and 2 hold two each: not solved
    EXPECT_EQ(p.Kinds(), Board({"SS", "", "SS", "SSSS", ""}));
    tw.StepSeconds(2);
    EXPECT_FALSE(p.game->won());
    EXPECT_EQ(p.wins, 0);
}

TEST(MarshmallowBoard, UndoAndTheExtraBoxWaitForTheBoardToBeAtRest) {
    TestWorld tw;
    Puzzle p(tw, Board({"SV", "L", ""}));
    p.Tap(0);
    p.Tap(2);  // the V is in the air
    p.game->OnBack();
    EXPECT_EQ(p.game->gameSteps.size(), 1u);
    tw.StepSeconds(2);
    EXPECT_EQ(p.Kinds(), Board({"S", "L", "V"}));
    EXPECT_EQ(p.game->BackLeftCount(), 3);
}

// ---- videos and the interstitial ----

namespace {

struct MarshmallowAds : ads_testing::AdsFixture {
    // The ad events with this board's location, by name.
    std::vector<ads_testing::AdEvent> BoardEvents() {
        std::vector<ads_testing::AdEvent> out;
        for (auto& e : TakeEvents())
            if (e.location == "Marsh mallow") out.push_back(e);
        return out;
    }
};

}  // namespace

TEST(MarshmallowVideo, TheFourthUndoAsksForAVideoAndOnlyAWatchedOneRefills) {
    enum class Outcome { Skipped, DisplayFails, Watched };
    for (Outcome outcome : {Outcome::Skipped, Outcome::DisplayFails, Outcome::Watched}) {
        SCOPED_TRACE(int(outcome));
        ads_testing::AdsApp app;
        app.StartAds();
        Puzzle p(app.tw, Board({"SV", "LS", "VL", "", ""}));
        for (int i = 0; i < 4; ++i) p.Move(i % 3, 3 + i % 2);
        for (int i = 0; i < 3; ++i) p.Undo();
        EXPECT_EQ(p.game->BackLeftCount(), 0);
        EXPECT_EQ(p.CountText(), "0");
        EXPECT_TRUE(p.VideoMarkShown());
        MarshmallowBoard before = p.Kinds();
        app.TakeEvents();

        std::optional<testing_support::ScopedSetting> failing;
        if (outcome == Outcome::DisplayFails)
            failing.emplace("adNetworkDisplayFailCode", "NetworkError");
        testing_support::LogCapture log;
        p.game->OnBack();
        if (outcome == Outcome::Skipped) {
            ASSERT_NE(app.Card(), nullptr);
            app.tw.StepSeconds(0.5);
            app.Tap(app.Card()->skipButton.Get());
        } else if (outcome == Outcome::Watched) {
            app.WatchToTheEnd();
            app.Tap(app.Card()->closeButton.Get());
        }
        app.tw.StepSeconds(1.5);
        auto events = app.TakeEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(),
                  (ads_testing::AdEvent{"ad_rv_click", "Marsh mallow", "BackButton"}));
        EXPECT_EQ(p.Kinds(), before);  // the video request itself undoes nothing
        EXPECT_EQ(p.game->gameSteps.size(), 1u);
        if (outcome == Outcome::Watched) {
            EXPECT_EQ(p.game->BackLeftCount(), 3);
            EXPECT_EQ(p.CountText(), "3");
            EXPECT_FALSE(p.VideoMarkShown());
            p.Undo();
            EXPECT_EQ(p.game->BackLeftCount(), 2);
            EXPECT_EQ(p.Kinds(), Board({"SV", "LS", "VL", "", ""}));
        } else {
            EXPECT_EQ(p.game->BackLeftCount(), 0);
            EXPECT_TRUE(p.VideoMarkShown());
            if (outcome == Outcome::Skipped) EXPECT_TRUE(log.Contains("fail video"));
        }
    }
}

TEST_F(MarshmallowAds, TheExtraBoxComesOnceForAVideoAndRestartOffersItAgain) {
    StartAds();
    Puzzle p(tw, Board({"SSS", "VVV", "VS"}));
    p.Move(2, 0);  // the S on top: box 0 complete
    TakeEvents();

    // Skipped: nothing changes.
    p.game->OnTube();
    ASSERT_NE(Card(), nullptr);
    tw.StepSeconds(0.5);
    Tap(Card()->skipButton.Get());
    tw.StepSeconds(1.5);
    EXPECT_EQ(p.game->totalBox, 3);
    EXPECT_EQ(p.game->TubeLeftCount(), 1);
    EXPECT_EQ(p.Kinds(), Board({"SSSS", "VVV", "V"}));

    // Watched: the starting layout comes back with one more, empty, box.
    p.game->OnTube();
    WatchToTheEnd();
    Tap(Card()->closeButton.Get());
    tw.StepSeconds(1.5);
    EXPECT_EQ(p.game->totalBox, 4);
    EXPECT_EQ(p.game->lstBox.size(), 4u);
    EXPECT_EQ(p.Kinds(), Board({"SSS", "VVV", "VS", ""}));
    EXPECT_EQ(p.game->TubeLeftCount(), 0);
    EXPECT_FALSE(p.game->tubeButton->interactable);
    EXPECT_TRUE(p.game->gameSteps.empty());  // the old board's moves are gone with it
    EXPECT_EQ(p.game->BackLeftCount(), 3);
    EXPECT_EQ(BoardEvents().front(),
              (ads_testing::AdEvent{"ad_rv_click", "Marsh mallow", "TubeButton"}));

    // No second extra box.
    tw.StepSeconds(11);  // past the pause between videos
    p.game->OnTube();
    tw.Step(3);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(BoardEvents().empty());

    // The win needs the extra box done too.
    p.Move(2, 3);  // S into the extra box
    p.Move(2, 1);  // V onto the Vs: complete, but Ss are in two boxes
    EXPECT_FALSE(p.game->won());
    p.Move(3, 0);
    EXPECT_TRUE(p.game->won());

    // Restart: the interstitial, the level as it starts, and the allowances back.
    p.game->OnRestart();  // refused once won
    tw.Step(3);
    EXPECT_EQ(p.game->totalBox, 4);
    EXPECT_TRUE(BoardEvents().empty());
}

TEST_F(MarshmallowAds, RestartShowsAnInterstitialAndBuildsTheLevelAsItStarts) {
    StartAds();
    Puzzle p(tw, Board({"SSS", "VVV", "SV"}));
    p.game->OnTube();
    WatchToTheEnd();
    Tap(Card()->closeButton.Get());
    tw.StepSeconds(12);  // the interstitial pause after a video
    p.Move(2, 3);
    p.Undo();
    TakeEvents();

    p.game->OnRestart();
    tw.Step(3);
    auto events = BoardEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(),
              (ads_testing::AdEvent{"ad_interstitial_eligible", "Marsh mallow", "RestartButton"}));
    if (Card()) Card()->Close();
    tw.StepSeconds(1.5);
    EXPECT_EQ(p.Kinds(), Board({"SSS", "VVV", "SV"}));
    EXPECT_EQ(p.game->totalBox, 3);
    EXPECT_EQ(p.game->TubeLeftCount(), 1);
    EXPECT_TRUE(p.game->tubeButton->interactable);
    EXPECT_EQ(p.game->BackLeftCount(), 3);
    EXPECT_TRUE(p.game->gameSteps.empty());
    EXPECT_EQ(p.game->container->children().size(), 3u);  // the old boxes are gone
}

// ---- tutorial ----

TEST(MarshmallowTutorial, AHandUnderEveryBoxHidesWhenItsBoxIsTapped) {
    TestWorld tw;
    Puzzle p(tw, Board({"SV", "V", ""}), "Prefabs/Marshmallow/BoardTutorial");
    MarshmallowGameplay& g = *p.game;
    EXPECT_FALSE(g.uiCanvas->activeSelf());  // the tutorial board has no buttons
    ASSERT_EQ(g.handTutorials.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::Transform* hand = g.handTutorials[size_t(i)]->transform();
        // (the box's x, -4) on the board
        engine::Vector3 under = g.container->transform()->TransformPoint(
            {p.box(i)->transform()->localPosition.x, -4, 0});
        EXPECT_NEAR(hand->position().x, p.box(i)->transform()->position().x, 1e-4);
        EXPECT_NEAR(hand->position().y, under.y, 1e-4);
        EXPECT_NEAR(hand->eulerAngles().z, 45, 1e-3);
        EXPECT_EQ(
            hand->gameObject()->GetComponentInChildren<engine::SpriteRenderer>()->sortingOrder,
            100);
        EXPECT_TRUE(hand->gameObject()->activeSelf());
    }
    p.Tap(0);
    EXPECT_FALSE(g.handTutorials[0]->activeSelf());
    p.Tap(0);  // put back: its hand shows again
    EXPECT_TRUE(g.handTutorials[0]->activeSelf());
    p.Tap(2);  // an empty box: its hand hides too
    EXPECT_FALSE(g.handTutorials[2]->activeSelf());

    g.InitGamePlay([] {});  // as a restart does: new hands, not more hands
    tw.Step();
    EXPECT_EQ(g.handTutorials.size(), 3u);
    EXPECT_EQ(g.tutorial->children().size(), 3u);
}

// ---- content ----

TEST(MarshmallowContent, BadTemplatesAreLoggedAndBuildNothing) {
    testing_support::LogCapture log;
    TestWorld tw;
    engine::GameObject* root = engine::InstantiateNode(nlohmann::json::parse(R"({
        "components": [
          {"type": "MarshmallowLevelData", "totalBox": 2, "boxes": [{"box": ["Mint"]}]},
          {"type": "MarshmallowGameplay", "marshmallowBox": "Prefabs/Marshmallow/Nope",
           "container": {"ref": "C"}}],
        "children": [{"name": "C"}]})"),
                                                       "bad board");
    ASSERT_NE(root, nullptr);
    auto* game = root->GetComponent<MarshmallowGameplay>();
    game->InitGamePlay([] {});
    tw.Step();
    EXPECT_TRUE(game->lstBox.empty());
    EXPECT_GE(log.Errors(), 1);

    // A kind the skeleton has no skin for is logged; the marshmallow stays as it was.
    Puzzle p(tw, Board({"Q", ""}));
    EXPECT_TRUE(log.Contains("no skin named 'Q'"));
    EXPECT_EQ(p.Kinds(), Board({"Q", ""}));
}

TEST(MarshmallowLevels, TheTwentySeriesLevelsAreSoundSolvableAndGrowHarder) {
    TestWorld tw;
    auto table = LevelDesignData::LoadResource("Configuration/LevelDesign0");
    ASSERT_NE(table, nullptr);
    testing_support::LogCapture log;  // the other series' templates are not ours to check
    ASSERT_GE(table->hintLevels.size(), 60u);
    auto skeleton = engine::SkeletonData::Load("Skeletons/Marshmallow/marshmallow");
    std::vector<std::string> skins = skeleton->SkinNames();
    std::set<std::string> skinSet(skins.begin(), skins.end());

    size_t lastKinds = 0, lastBoxes = 0, lastShortest = 0;
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE("marshmallow level " + std::to_string(k));
        const LevelDesign& row = table->hintLevels[size_t(40 + k - 1)];
        ASSERT_NE(row.prefabLevel, nullptr);
        engine::GameObject* level = engine::Instantiate(row.prefabLevel);
        ASSERT_NE(level, nullptr);
        auto* game = level->GetComponent<MarshmallowGameplay>();
        auto* data = level->GetComponent<MarshmallowLevelData>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(bool(game->tutorial), k == 1);  // the first level teaches
        EXPECT_EQ(data->fillBox, int(data->boxes.size()));
        EXPECT_EQ(data->emptyBox, data->totalBox - data->fillBox);

        MarshmallowBoard board = Solver::FromLevel(*data);
        ASSERT_EQ(int(board.size()), data->totalBox);
        std::map<std::string, int> counts;
        for (auto& box : board) {
            EXPECT_LE(box.size(), 4u);
            EXPECT_FALSE(Solver::IsComplete(box));  // nothing is done before the first move
            for (auto& kind : box) ++counts[kind];
        }
        for (auto& [kind, n] : counts) {
            EXPECT_TRUE(skinSet.count(kind)) << kind;
            EXPECT_EQ(n, 4) << kind;
        }
        MarshmallowSolution answer = Solver::Solve(board, 3);
        EXPECT_TRUE(answer.solved);
        EXPECT_GE(counts.size(), lastKinds);
        EXPECT_GE(board.size(), lastBoxes);
        lastKinds = counts.size();
        lastBoxes = board.size();
        if (k <= 12) {  // shortest answers are quick to find for the smaller boards
            MarshmallowSolution shortest = Solver::Solve(board);
            ASSERT_TRUE(shortest.solved);
            EXPECT_GE(shortest.moves.size(), lastShortest);
            lastShortest = shortest.moves.size();
        }
        game->InitGamePlay([] {});
        EXPECT_EQ(game->CurrentBoard(), board);
        engine::Destroy(level);
        tw.Step();
    }
    EXPECT_GE(lastKinds, 8u);
    EXPECT_EQ(log.Errors(), 0);
}

// ---- the whole board through the player's taps ----

TEST(MarshmallowScenario, TheFixtureBoardIsWonByTapsAndReportsTheWinOnce) {
    app::Options o;
    o.scene = "FixtureMarshmallow";
    app::HeadlessHost host(o);
    host.StepFrames(2);
    engine::GameObject* root = host.Find("Board");
    ASSERT_NE(root, nullptr);
    auto* game = root->GetComponent<MarshmallowGameplay>();
    auto* standalone = root->GetComponent<MarshmallowStandalone>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(standalone, nullptr);

    MarshmallowSolution answer = Solver::Solve(game->CurrentBoard(), 3);
    ASSERT_TRUE(answer.solved);
    ASSERT_GT(answer.moves.size(), 3u);
    MarshmallowBoard expected = game->CurrentBoard();
    for (const MarshmallowMove& m : answer.moves) {
        ASSERT_TRUE(host.TapObject("Box" + std::to_string(m.fromBox)));
        ASSERT_TRUE(host.TapObject("Box" + std::to_string(m.toBox)));
        Solver::Apply(expected, m.fromBox, m.toBox);
        ASSERT_EQ(game->CurrentBoard(), expected);
        if (&m != &answer.moves.back()) {
            ASSERT_TRUE(host.StepUntil([&] { return game->idle(); }, 3));
            host.StepSeconds(0.6);  // the lifted box has dropped back
        }
    }
    ASSERT_TRUE(host.StepUntil([&] { return game->won(); }, 3));
    EXPECT_EQ(standalone->wins, 0);
    host.StepSeconds(1.2);
    EXPECT_EQ(standalone->wins, 1);
    // Taps on a won board do nothing, and the win is not reported again.
    // (the boxes take no taps now: the finger lands on whatever is there)
    for (const char* box : {"Box0", "Box1"}) {
        auto at = app::HeadlessHost::ScreenPointOf(host.Find(box));
        ASSERT_TRUE(at);
        ASSERT_TRUE(host.Tap(nullptr, *at));
    }
    host.StepSeconds(3);
    EXPECT_EQ(standalone->wins, 1);
    EXPECT_TRUE(Solver::IsSolved(game->CurrentBoard()));
}
