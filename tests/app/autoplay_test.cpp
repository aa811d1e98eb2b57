// The autoplay bot: its goals, a marshmallow run from a finished story played through taps, and
// a stuck run that says why.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/command_line.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/rooms/choose_item_controller.h"
#include "house/rooms/item_type.h"
#include "platform/prefs.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/hud_panel_controller.h"

using testing_support::TempDataDir;

TEST(AutoplayGoal, ParsesTheThreeKindsAndRefusesTheRest) {
    using Kind = app::AutoplayGoal::Kind;
    // Refused rows fill kind and level with placeholders, which the loop never compares.
    struct Case {
        const char* text;
        bool ok;
        Kind kind;
        int level;
    } cases[] = {
        {"story:6", true, Kind::Story, 6},
        {"vl:1", true, Kind::VexaLumo, 1},
        {"mm:3", true, Kind::Marshmallow, 3},
        {"mm:0", false, {}, 0},
        {"mm:-2", false, {}, 0},
        {"mm:", false, {}, 0},
        {"mm3", false, {}, 0},
        {"cats:3", false, {}, 0},
        {"mm:3x", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        auto goal = app::ParseAutoplayGoal(c.text);
        ASSERT_EQ(goal.has_value(), c.ok) << c.text;
        // A refused goal is an empty optional, so the loop must move on before the two checks
        // below dereference it.
        if (!c.ok) continue;
        EXPECT_EQ(goal->kind, c.kind) << c.text;
        EXPECT_EQ(goal->level, c.level) << c.text;
    }
}

namespace {
// A save with the story finished (the cat seat of chapter 11 placed) and maybe the bedside table
// that opens the marshmallow levels, written by the record code.
void WriteFinishedStory(bool table, bool walked = true) {
    // Puts the marshmallow counter at 1, so "mm:1" already holds on this save and "mm:2" takes one
    // won level.
    auto firstBoard = [] { PlayerDataPrefabs::MARSHMALLOW_LEVEL(1); };
    testing_support::WriteFinishedStory({.table = table, .walked = walked, .more = firstBoard});
}

// Members are destroyed in reverse order, so the host goes down before the data folder it runs on.
// Keep `data` declared above `host`.
struct AutoplayRun : ::testing::Test {
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<std::string> lines;

    // The save has to be written before the app starts, because the app begins from what it finds
    // there.
    void Boot(bool table = true, bool walked = true) {
        WriteFinishedStory(table, walked);
        host = testing_support::StartApp(data);
    }
    // Boots the default save, table placed and walking hint passed, only when no host is up yet. A
    // test that needs another save must call Boot itself first. Progress lines are appended to
    // `lines`, one for each level finished.
    app::AutoplayResult Run(const std::string& goal, app::AutoplayLimits limits = {}) {
        if (!host) Boot();
        auto parsed = app::ParseAutoplayGoal(goal);
        EXPECT_TRUE(parsed);
        return app::Autoplay(
            *host, *parsed, [&](const std::string& line) { lines.push_back(line); }, limits);
    }
};
}  // namespace

TEST_F(AutoplayRun, SolvesTheFirstMarshmallowLevelThroughTaps) {
    ASSERT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 1);
    app::AutoplayResult r = Run("mm:2");
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 2);
    // Fatal on a mismatch, because the next line indexes the first entry.
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test and whatever
    // follows "finished" in the line is left open.
    EXPECT_EQ(lines[0].rfind("mm level 1 finished", 0), 0u) << lines[0];
    // The story record is untouched by a marshmallow level.
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 21);
}

// Right after the story the MC stands still until a tap on the floor passes the walking hint;
// only then can it walk to the bedroom.
TEST_F(AutoplayRun, PassesTheWalkingHintWithATapOnTheFloorBeforeWalkingToTheBedroom) {
    Boot(true, false);
    app::AutoplayResult r = Run("mm:2");
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_TRUE(PlayerDataPrefabs::PASS_MOVE_TUTORIAL());
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 2);
}

// What a story chapter leaves open at its end; the bot closes it by taps before it plays on.
TEST_F(AutoplayRun, ClosesTheRatingPromptAndMakesTheDecorChoiceFirst) {
    // Each case opens its window through `open` and passes on `closed`, which is how the loop
    // learns that the bot really dismissed it.
    struct Case {
        const char* what;
        std::function<void(std::function<void()> closed)> open;
    } cases[] = {
        {"rating prompt",
         [](std::function<void()> closed) {
             HUDPanelController::Instance()->OpenRatePopup(true, std::move(closed));
         }},
        {"decor choice",
         [](std::function<void()> closed) {
             ChooseItemController::Instance()->Show(ItemType::Sofa, std::move(closed));
         }},
    };
    for (const Case& c : cases) {
        // The previous case's app must be gone before Boot writes a new save. Assigning the new
        // host alone would destroy the old one only after the new one had started.
        host.reset();
        Boot();
        // The HUD has to exist before a case may call into it, since Boot returns without waiting
        // for the house to come up.
        ASSERT_TRUE(host->StepUntil([] { return HUDPanelController::Instance() != nullptr; }, 10));
        host->StepSeconds(0.5);
        bool closed = false;
        c.open([&] { closed = true; });
        app::AutoplayResult r = Run("mm:2");
        EXPECT_TRUE(r.reached) << c.what << ": " << r.reason;
        EXPECT_TRUE(closed) << c.what;
    }
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);  // the free variant
}

TEST_F(AutoplayRun, TheSecondDecorChoiceTakesTheVideoVariant) {
    Boot();
    ASSERT_TRUE(host->StepUntil([] { return HUDPanelController::Instance() != nullptr; }, 10));
    host->StepSeconds(0.5);
    // Counts closed choices: the sofa's callback makes it 1 and queues the table's, whose callback
    // makes it 2 and queues nothing, so the chain ends there.
    int finished = 0;
    // Each choice opens the next one a frame after it closes, as a chapter's steps do.
    std::function<void(ItemType)> offer = [&](ItemType type) {
        // `type` is captured by value because this callback runs after the call to `offer` has
        // returned. `offer` and `finished` can be captured by reference, as both live until the
        // test ends, after Run has played the choices through.
        ChooseItemController::Instance()->Show(type, [&, type] {
            ++finished;
            if (type == ItemType::Sofa)
                host->world().PostToMainThread([&] { offer(ItemType::Table); });
        });
    };
    offer(ItemType::Sofa);
    app::AutoplayResult r = Run("mm:2");
    EXPECT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);
    // The same bot took variant 1 for the sofa and variant 2 here, so its pick depends on how many
    // choices came before.
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 2);
}

TEST_F(AutoplayRun, ALevelThatTakesTooLongIsStuckToo) {
    app::AutoplayLimits limits;
    // Only this limit is changed; the others keep their defaults. The value shows up again in the
    // reason checked below as "2 s".
    limits.levelSeconds = 2;  // less than a walk to the bedroom and one board
    app::AutoplayResult r = Run("mm:2", limits);
    EXPECT_FALSE(r.reached);
    EXPECT_NE(r.reason.find("one level took over 2 s"), std::string::npos) << r.reason;
}

TEST_F(AutoplayRun, AGoalAlreadyReachedEndsAtOnce) {
    // The counter starts at 1, so the goal holds before any level is played and no progress line
    // is written.
    app::AutoplayResult r = Run("mm:1");
    EXPECT_TRUE(r.reached);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AutoplayRun, WithoutTheTableItIsStuckAndSaysSo) {
    // Has to come before Run, which would otherwise boot the default save with the table in place
    // and let the level be won.
    Boot(false);

    app::AutoplayLimits limits;
    limits.idleSeconds = 20;
    app::AutoplayResult r = Run("mm:2", limits);
    EXPECT_FALSE(r.reached);
    // The reason carries the idle limit set above, then the room and what was missing there, so a
    // stuck run can be understood from its text alone.
    EXPECT_NE(r.reason.find("nothing to do for 20 s"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("bedroom"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("no bedside table to tap"), std::string::npos) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 1);
    EXPECT_TRUE(lines.empty());
}

// The command line as a player's QA run types it, in-process: exit codes and printed lines.
TEST_F(AutoplayRun, TheCommandLinePlaysTwoLevelsAndExitsZero) {
    // No host is booted in the command line tests: RunFromCommandLine starts its own app on the
    // folder given by --data-dir, so the save must already be there.
    WriteFinishedStory(true);
    data.Restart();
    std::string dir = data.dir().string();
    std::vector<std::string> args = {"whiskerhouse", "--headless", "--autoplay", "--until",
                                     "mm:3",         "--data-dir", dir};
    std::vector<char*> argv;
    // The pointers refer to the strings' own buffers, so `args` must stay alive and unchanged
    // until the call returns.
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    int rc = app::RunFromCommandLine(int(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("mm level 1 finished"), std::string::npos) << out;
    EXPECT_NE(out.find("mm level 2 finished"), std::string::npos) << out;
    // "mm:3" means the counter reaches 3, which takes levels 1 and 2. A line for level 3 would
    // mean the bot played past its goal.
    EXPECT_EQ(out.find("mm level 3 finished"), std::string::npos) << out;
    data.Restart();
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 3);
}

// --then goals are played in turn after --until's, each reported once it holds.
TEST_F(AutoplayRun, TheCommandLinePlaysItsGoalsInTurn) {
    WriteFinishedStory(true);
    data.Restart();
    std::string dir = data.dir().string();
    // The middle goal already holds, as the finished story stands at level 21, so it is reported
    // without play. The last goal goes on from counter 2 and needs only level 2.
    std::vector<std::string> args = {"whiskerhouse", "--autoplay", "--until", "mm:2",
                                     "--then",       "story:21",   "--then",  "mm:3",
                                     "--data-dir",   dir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    int rc = app::RunFromCommandLine(int(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    size_t first = out.find("autoplay: goal mm:2 reached");
    size_t second = out.find("autoplay: goal story:21 reached");
    size_t third = out.find("autoplay: goal mm:3 reached");
    // Checking `third` is enough: npos is the largest size_t, so if either earlier text were
    // absent, one of the two comparisons below would fail.
    ASSERT_NE(third, std::string::npos) << out;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(out.find("mm level 2 finished"), std::string::npos) << out;
    data.Restart();
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 3);
}

TEST_F(AutoplayRun, TheCommandLineRefusesABadGoalAndExitsNonZeroWhenStuck) {
    // Without the table "mm:2" parses but cannot be played, which gives exit code 1, while "mm:x"
    // is refused by the parser with code 2.
    WriteFinishedStory(false);
    data.Restart();
    std::string dir = data.dir().string();
    struct Case {
        std::string goal;
        int rc;
    } cases[] = {{"mm:x", 2}, {"mm:2", 1}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"whiskerhouse", "--autoplay", "--until",
                                         c.goal,         "--data-dir", dir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        int rc = app::RunFromCommandLine(int(argv.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.rc) << c.goal << ": " << err;
        // Only the stuck run is held to its wording; for the refused goal the exit code alone is
        // checked.
        if (c.rc == 1)
            EXPECT_NE(err.find("autoplay: stuck: nothing to do"), std::string::npos) << err;
    }
}
