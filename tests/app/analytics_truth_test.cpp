// What the analytics store holds after the bot has played: every install's segment, story and
// series wins under the level played, and the app-open ad at the play scene's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "platform/ad_network.h"
#include "platform/analytics.h"
#include "platform/scene.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

namespace {

using Rows = std::vector<engine::Analytics::StoredRecord>;

Rows Stored() {
    auto rows = engine::Analytics::ReadAll(engine::Analytics::Service().file());
    return rows ? *rows : Rows{};
}

std::string Param(const engine::Analytics::StoredRecord& r, const std::string& name) {
    for (auto& p : r.params)
        if (p.name == name)
            if (auto* text = std::get_if<std::string>(&p.value)) return *text;
    return "";
}

// "level_win 03/02" for every level event, in order.
std::vector<std::string> LevelEvents(const Rows& rows) {
    std::vector<std::string> out;
    for (auto& r : rows) {
        if (r.kind != "event" || r.name.rfind("level_", 0) != 0) continue;
        std::string line = r.name + " " + Param(r, "level_id") + "/" + Param(r, "level_retry");
        if (r.name == "level_end") line += " " + Param(r, "result");
        out.push_back(line);
    }
    return out;
}

std::optional<std::string> LastProperty(const Rows& rows, const std::string& name) {
    std::optional<std::string> v;
    for (auto& r : rows)
        if (r.kind == "user_property" && r.name == name) v = r.value;
    return v;
}

struct SegmentScope {
    std::optional<int> saved = GameManager::qaTestSegment;
    explicit SegmentScope(std::optional<int> s) { GameManager::qaTestSegment = s; }
    ~SegmentScope() { GameManager::qaTestSegment = saved; }
};

}  // namespace

TEST(AnalyticsTruth, AFreshInstallKeepsItsSegmentAndReportsEachStoryWinUnderItsLevel) {
    TempDataDir data;
    SegmentScope segment(1711);
    {
        auto host = testing_support::StartApp(data);
        std::vector<std::string> lines;
        auto r = testing_support::PlayTo(*host, "story:3", lines);
        ASSERT_TRUE(r.reached) << r.reason;
        host->StepFrames(3);  // the properties of the last win go out a frame later
    }
    Rows rows = Stored();
    // Set before the service had answered, kept until it did.
    EXPECT_EQ(LastProperty(rows, "test_segment"), "1711");
    EXPECT_TRUE(LastProperty(rows, "created_timestamp"));
    std::vector<std::string> wins;
    for (auto& e : LevelEvents(rows))
        if (e.rfind("level_start", 0) != 0 && e.find("quit") == std::string::npos)
            wins.push_back(e);
    EXPECT_EQ(wins, (std::vector<std::string>{"level_win 01/00", "level_end 01/01 win",
                                              "level_win 02/00", "level_end 02/01 win"}));
    EXPECT_EQ(LastProperty(rows, "best_level"), "02");
    // Closing the app ends the level on screen, with its time, though no frame follows.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2].name, "current_level_time");
    EXPECT_EQ(rows.back().name, "level_end");
    EXPECT_EQ(Param(rows.back(), "result"), "quit");
}

TEST(AnalyticsTruth, SeriesLevelsStartAndWinUnderTheirOwnIdsAndTimes) {
    TempDataDir data;
    SegmentScope segment(std::nullopt);
    testing_support::WriteFinishedStory({.tv = 2});
    {
        auto host = testing_support::StartApp(data);
        std::vector<std::string> lines;
        auto r = testing_support::PlayTo(*host, "vl:3", lines);
        ASSERT_TRUE(r.reached) << r.reason;
    }
    Rows rows = Stored();
    std::vector<std::string> level;
    for (auto& e : LevelEvents(rows))
        if (e.find("quit") == std::string::npos) level.push_back(e);
    EXPECT_EQ(level, (std::vector<std::string>{"level_start 21/00", "level_win 21/00",
                                               "level_end 21/01 win", "level_start 22/00",
                                               "level_win 22/00", "level_end 22/01 win"}));
    // Each level's time is its own: a trick puzzle takes the bot well under two minutes.
    for (auto& r : rows)
        if (r.kind == "user_property" && r.name == "current_level_time")
            EXPECT_LT(std::stoi(r.value), 120) << r.value;
}

TEST(AnalyticsTruth, TheAppOpenAdShowsAtThePlaySceneLoadExceptForANewPlayerOf1714) {
    struct Case {
        int segment;
        bool shown;
    };
    for (Case c : {Case{1710, true}, Case{1714, false}}) {
        SCOPED_TRACE(c.segment);
        TempDataDir data;
        SegmentScope segment(c.segment);
        auto host = testing_support::StartApp(data);
        ASSERT_TRUE(host->StepUntil(
            [] {
                engine::Scene* scene = engine::SceneManager::GetActiveScene();
                return scene && scene->name() == "ModePlay";
            },
            10));
        host->StepSeconds(0.5);
        auto* card = engine::AdNetwork::Current().showingCard();
        EXPECT_EQ(card != nullptr, c.shown);
        if (card) EXPECT_EQ(card->format(), engine::AdFormat::AppOpen);
        // What was logged before the store answered is written by the answer, on its thread.
        engine::Analytics::Service().WaitForAnswers();
        Rows rows = Stored();
        bool impress = std::any_of(rows.begin(), rows.end(),
                                   [](auto& r) { return r.name == "ad_oaa_impress"; });
        EXPECT_EQ(impress, c.shown);
    }
}
