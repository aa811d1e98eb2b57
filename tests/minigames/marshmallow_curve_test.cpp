// The marshmallow series grows harder as it goes, by the figures the content tool prints: random
// play wins the first levels and rarely the last, shortest answers lengthen, and no board is
// another one renamed, in the series or in the chapters. A shortest answer of every level, tapped
// box by box where a player would, wins it.
#include <gtest/gtest.h>

#include <map>

#include "app/autoplay/screen.h"
#include "app/headless_host.h"
#include "minigames/board_census.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

std::vector<BoardFigures> Census(TestWorld& tw, bool series, bool chapters,
                                 MarshmallowSolver::MeasureOptions measure = {}) {
    CensusOptions options;
    options.measure = measure;
    options.series = series;
    options.chapters = chapters;
    options.step = [&tw] { tw.Step(); };
    return BoardCensus::MeasureShippedBoards(options);
}

TEST(MarshmallowCurve, RandomPlayWinsLessAndAnswersLengthenAsTheSeriesGoesOn) {
    TestWorld tw;
    MarshmallowSolver::MeasureOptions measure;  // the tool's random games and seed
    measure.maxPositions = 1000;                // the position counts are not asked for here
    std::vector<BoardFigures> series = Census(tw, true, false, measure);
    ASSERT_EQ(series.size(), 20u);
    for (size_t i = 0; i < series.size(); ++i) {
        SCOPED_TRACE(series[i].name);
        EXPECT_EQ(series[i].game, "marshmallow");
        EXPECT_TRUE(series[i].shortestProven);
        if (i >= 2)
            EXPECT_LE(series[i].randomWins, series[i - 2].randomWins)
                << "easier than " << series[i - 2].name;
    }
    EXPECT_GT(series.front().randomWins, 0.8);
    EXPECT_LT(series.back().randomWins, 0.2);
    // Each five levels ask for longer answers than the five before.
    double previous = 0;
    for (size_t group = 0; group < 4; ++group) {
        double sum = 0;
        for (size_t i = group * 5; i < group * 5 + 5; ++i) sum += series[i].shortest;
        EXPECT_GT(sum / 5, previous) << "levels " << group * 5 + 1 << "-" << group * 5 + 5;
        previous = sum / 5;
    }
}

TEST(MarshmallowCurve, NoBoardIsAnotherRenamed) {
    TestWorld tw;
    MarshmallowSolver::MeasureOptions quick;
    quick.randomGames = 0;
    quick.maxPositions = 1;
    quick.maxSearchStates = 1;
    std::map<std::string, std::string> seen;  // puzzle key -> first board with it
    int marshmallowBoards = 0;
    for (const BoardFigures& b : Census(tw, true, true, quick)) {
        if (b.game != "marshmallow") continue;
        ++marshmallowBoards;
        ASSERT_FALSE(b.puzzleKey.empty()) << b.name;
        auto [it, fresh] = seen.emplace(b.puzzleKey, b.name);
        EXPECT_TRUE(fresh) << b.name << " (" << b.prefab << ") is " << it->second << " again";
    }
    EXPECT_GT(marshmallowBoards, 20) << "the chapters' boards were not found";
    // The key sees through renamed kinds and reordered boxes.
    MarshmallowBoard a = {{"Mint", "Lemon"}, {"Lemon", "Mint"}, {}};
    MarshmallowBoard renamed = {{}, {"Cocoa", "Mint"}, {"Mint", "Cocoa"}};
    MarshmallowBoard other = {{"Mint", "Mint"}, {"Lemon", "Lemon"}, {}};
    EXPECT_EQ(MarshmallowSolver::PuzzleKey(a), MarshmallowSolver::PuzzleKey(renamed));
    EXPECT_NE(MarshmallowSolver::PuzzleKey(a), MarshmallowSolver::PuzzleKey(other));
}

TEST(MarshmallowCurve, AShortestAnswerOfEveryLevelWinsItByTaps) {
    app::Options o;
    o.scene = "FixtureMarshmallow";
    app::HeadlessHost host(o);
    host.StepFrames(2);
    if (engine::GameObject* fixture = host.Find("Board")) engine::Destroy(fixture);
    host.StepFrames(1);
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE("marshmallow level " + std::to_string(k));
        auto prefab = engine::Resources::LoadPrefab("Prefabs/Levels/Level" + std::to_string(200 + k));
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* level = engine::Instantiate(prefab);
        ASSERT_NE(level, nullptr);
        auto* game = level->GetComponent<MarshmallowGameplay>();
        ASSERT_NE(game, nullptr);
        int wins = 0;
        game->InitGamePlay([&wins] { ++wins; });
        host.StepFrames(2);

        MarshmallowSolution answer = MarshmallowSolver::Solve(game->CurrentBoard());
        ASSERT_TRUE(answer.solved);
        MarshmallowBoard expected = game->CurrentBoard();
        for (const MarshmallowMove& m : answer.moves) {
            ASSERT_TRUE(host.StepUntil([&] { return game->idle(); }, 3));
            ASSERT_TRUE(app::autoplay::TapAt(host, game->lstBox[size_t(m.fromBox)]->gameObject()));
            host.StepFrames(2);
            ASSERT_TRUE(app::autoplay::TapAt(host, game->lstBox[size_t(m.toBox)]->gameObject()));
            MarshmallowSolver::Apply(expected, m.fromBox, m.toBox);
            ASSERT_EQ(game->CurrentBoard(), expected);
        }
        ASSERT_TRUE(host.StepUntil([&] { return wins == 1; }, 4));
        engine::Destroy(level);
        host.StepFrames(1);
    }
}

}  // namespace
