/*
 * Checks which mini-game a host builds for a given kind and player segment. Small prefabs are
 * written first, and a host gets one as its own template and another as its replacement. Init
 * chooses between them from the segment on the player record, so the tests set the segment before
 * Init, run a frame and read the board left under the host. Firing that board's callbacks then
 * shows, through the shared win and lose counters, whether the host passed them on.
 */
#include "story/init_gameplay.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/utils.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "support/game_fixture.h"
#include "support/temp_assets.h"

using testing_support::GameFixture;
using testing_support::LogCapture;
using testing_support::TempAssets;

namespace {

// One small template per kind, each with the kind's game component on its root.
const std::map<int, std::string> kTemplates = {{InitGameplay::DRESS_UP, "Dress"},
                                               {InitGameplay::HIDE_AND_SEEK, "HnS"},
                                               {InitGameplay::DOT_CONNECT, "Dots"},
                                               {InitGameplay::PAIR_LINK, "Pair"},
                                               {InitGameplay::MARSHMALLOW, "Marsh"}};

// gtest makes a new fixture for each test, but the loops below run several hosts inside one test,
// so the counters are reset by hand between cases.
struct InitGameplayTest : ::testing::Test {
    GameFixture game{false};
    TempAssets assets;
    LogCapture quiet;  // the bare templates complain about their missing boards
    int wins = 0, loses = 0;

    void SetUp() override {
        auto write = [&](const std::string& name, const std::string& component) {
            std::string comps = component.empty() ? "[]" : "[{\"type\": \"" + component + "\"}]";
            assets.Write("Prefabs/Test/" + name + ".json",
                         "{\"name\": \"" + name + "\", \"components\": " + comps + "}");
        };
        write("Dress", "Match2Gameplay");
        write("HnS", "HnSGameplay");
        write("Dots", "ConnectGameplay");
        write("Pair", "PikachuGameplay");
        write("Marsh", "MarshmallowGameplay");
    }

    // A host of `kind` as a chapter sets it up: the kind's template, the replacement its
    // segments would use, and counting callbacks.
    InitGameplay* Host(int kind) {
        auto* step = engine::GameObject::Create("Step");
        auto* host = step->AddComponent<InitGameplay>();
        host->type = kind;
        host->childPrefab.path = "Prefabs/Test/" + kTemplates.at(kind);
        // Dots and pair-link hosts get a replacement too, although the table below never swaps
        // them: a wrong swap then shows as a different board name.
        host->otherChildPrefab.path =
            std::string("Prefabs/Test/") + (kind == InitGameplay::DRESS_UP ? "Pair" : "Marsh");
        host->SetCallback([this] { ++wins; }, [this] { ++loses; });
        return host;
    }

    // The one mini-game under the host once the frame has ended.
    engine::GameObject* Built(InitGameplay* host) {
        game.Step();
        const auto& children = host->gameObject()->children();
        // Two children give null just as none does, so an old board left beside the new one fails
        // the caller's check.
        return children.size() == 1 ? children[0].get() : nullptr;
    }

    // Calls the win (and lose, where the kind has one) that the built game was handed.
    void FireCallbacks(engine::GameObject* g) {
        // A callback that was not handed over is skipped, so it shows as a count of 0 and not as a
        // crash.
        if (auto* b = g->GetComponent<Match2Gameplay>(); b && b->winCallback) b->winCallback();
        if (auto* b = g->GetComponent<PikachuGameplay>(); b && b->winCallback) b->winCallback();
        if (auto* b = g->GetComponent<MarshmallowGameplay>(); b && b->winCallback) b->winCallback();
        if (auto* b = g->GetComponent<HnSGameplay>()) {
            if (b->winCallback) b->winCallback();
            if (b->loseCallback) b->loseCallback();
        }
        if (auto* b = g->GetComponent<ConnectGameplay>()) {
            if (b->winCallback) b->winCallback();
            if (b->loseCallback) b->loseCallback();
        }
    }
};

}  // namespace

TEST_F(InitGameplayTest, TestSegmentsSwapTheirKindsForOtherBoards) {
    struct Case {
        int segmentDraw, kind;
        std::string built;
        int typeAfter;
        // Follows the board that is built, not the kind asked for: hide and seek hands over a lose
        // in 1710, but in 1711 it builds the marshmallow board, which is checked for a win alone,
        // so 0.
        int losesHandedOver;
    } cases[] = {
        // Segment 1710 never swaps.
        {0, 1, "Dress", 1, 0},
        {0, 2, "HnS", 2, 1},
        {0, 3, "Dots", 3, 1},
        {0, 4, "Pair", 4, 0},
        {0, 5, "Marsh", 5, 0},
        // 1711 and 1712: dress-up becomes pair-link, hide and seek and marshmallow marshmallow.
        {1, 1, "Pair", 4, 0},
        {1, 2, "Marsh", 5, 0},
        {1, 3, "Dots", 3, 1},
        {1, 4, "Pair", 4, 0},
        {1, 5, "Marsh", 5, 0},
        {2, 1, "Pair", 4, 0},
        {2, 2, "Marsh", 5, 0},
        {2, 3, "Dots", 3, 1},
        {2, 4, "Pair", 4, 0},
        {2, 5, "Marsh", 5, 0},
        // Other segments keep their kinds.
        {3, 1, "Dress", 1, 0},
        {4, 2, "HnS", 2, 1},
        {4, 5, "Marsh", 5, 0},
    };
    // The rows with segmentDraw 2 rely on this index being the marshmallow segment; with another
    // numbering they would test something else.
    ASSERT_EQ(Utils::GetSegmentId(2), InitGameplay::MARSHMALLOW_SEGMENT);
    for (const Case& c : cases) {
        SCOPED_TRACE("segment " + std::to_string(Utils::GetSegmentId(c.segmentDraw)) + ", kind " +
                     std::to_string(c.kind));
        game.gm->dataCreatePlayer.testSegment = Utils::GetSegmentId(c.segmentDraw);
        InitGameplay* host = Host(c.kind);
        wins = loses = 0;
        host->Init();
        engine::GameObject* g = Built(host);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->name, c.built);
        EXPECT_EQ(host->type, c.typeAfter);
        FireCallbacks(g);
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(loses, c.losesHandedOver);
        engine::Destroy(host->gameObject());
    }
}

// The first Init changes the host's type: dress-up becomes 4, a kind that 1711 does not swap. The
// second Init must still build Pair and not go back to the Dress template.
TEST_F(InitGameplayTest, ASecondInitOfASwappedHostBuildsTheReplacementAgain) {
    struct Case {
        int kind;
        std::string built;
    } cases[] = {{2, "Marsh"}, {5, "Marsh"}, {1, "Pair"}};
    game.gm->dataCreatePlayer.testSegment = Utils::GetSegmentId(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        InitGameplay* host = Host(c.kind);
        host->Init();
        // A Ref turns false once its object is destroyed, which a raw pointer could not show after
        // the second Init.
        engine::Ref<engine::GameObject> first = Built(host);
        ASSERT_TRUE(first);
        wins = 0;
        host->Init();
        engine::GameObject* second = Built(host);
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(first);  // the old board is gone
        EXPECT_EQ(second->name, c.built);
        FireCallbacks(second);
        EXPECT_EQ(wins, 1);
        engine::Destroy(host->gameObject());
    }
}

TEST_F(InitGameplayTest, MissingOrBrokenTemplatesBuildNothingAndSayWhy) {
    // Segment 1710 never swaps, so the replacement cannot stand in for the bad childPrefab.
    game.gm->dataCreatePlayer.testSegment = Utils::GetSegmentId(0);
    LogCapture log;
    InitGameplay* none = Host(InitGameplay::DOT_CONNECT);
    none->childPrefab.path.clear();
    none->Init();
    EXPECT_EQ(Built(none), nullptr);
    EXPECT_TRUE(log.Contains("has no childPrefab"));

    InitGameplay* wrong = Host(InitGameplay::PAIR_LINK);
    wrong->childPrefab.path = "Prefabs/Test/HnS";  // a template without the board
    wrong->Init();
    // The object is still built, because the template itself loads; the missing pair-link
    // component shows in the log.
    EXPECT_NE(Built(wrong), nullptr);
    EXPECT_TRUE(log.Contains("has no pair-link game"));
}
