// The bot in the shops: from a story save with coins it buys the cheapest cat through the HUD's
// shop button (shown from chapter 6 on), closes the shop again and plays the chapter on; in the décor shop it buys a
// variant and wears an owned one instead of the one in use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/hud_panel_controller.h"
#include "ui/ui_actions.h"

using testing_support::TempDataDir;

namespace {

struct AutoplayShop : ::testing::Test {
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;

    void Boot(int level, const std::function<void()>& more = {}) {
        // What the chapters before it leave behind: the sofa.
        auto keys = [&] {
            testing_support::Place(PlayerDataPrefabs::SLOT_LIVINGROOM_SOFA);
            if (more) more();
        };
        testing_support::WriteStorySave({.level = level, .earlierDecor = false, .more = keys});
        host = testing_support::StartApp(data);
        ASSERT_TRUE(host->StepUntil([] { return HUDPanelController::Instance() != nullptr; }, 10));
    }
};

}  // namespace

TEST_F(AutoplayShop, BuysTheCheapestCatItCanPayForThenPlaysTheChapterOn) {
    Boot(6);
    ui_actions::AddGold(250);
    auto goal = app::ParseAutoplayGoal("story:7");
    app::AutoplayResult r = app::Autoplay(*host, *goal, [](const std::string&) {});
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_TRUE(PlayerDataPrefabs::CAT_OWNER_(1));
    EXPECT_FALSE(PlayerDataPrefabs::CAT_OWNER_(2)) << "one visit per level";
    // Reaching the next chapter shows the shop was closed again and time ran on.
    EXPECT_FALSE(HUDPanelController::Instance()->shopOpen());
    EXPECT_EQ(ui_actions::Gold(), 250 - 100 + 50);  // cat 1, then the window's 50 for moving on
}

TEST_F(AutoplayShop, WithoutCoinsForAnyCatTheShopStaysShut) {
    Boot(6);
    auto goal = app::ParseAutoplayGoal("story:7");
    int64_t before = ui_actions::Gold();
    ASSERT_LT(before, 100);
    app::AutoplayResult r = app::Autoplay(*host, *goal, [](const std::string&) {});
    ASSERT_TRUE(r.reached) << r.reason;
    for (int id = 1; id <= 11; ++id) EXPECT_FALSE(PlayerDataPrefabs::CAT_OWNER_(id)) << id;
}

// The finished story in the free house, the sofa slot open with both variants owned and the
// first in use, the bedside table that starts the marshmallow levels, and coins for all three
// errands: each level's visit does the next one.
TEST_F(AutoplayShop, InTheDecorShopBuysACatAVariantAndWearsAnOwnedOne) {
    Boot(21, [] {
        PlayerDataPrefabs::BUY_LIVINGROOM_SOFA(2);
        PlayerDataPrefabs::BUY_LIVINGROOM_SOFA(1);
        PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1);
        PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1);
        PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE(1);
        PlayerDataPrefabs::BUY_BEDROOM_TABLE(1);
        PlayerDataPrefabs::PASS_MOVE_TUTORIAL(1);
        PlayerDataPrefabs::MARSHMALLOW_LEVEL(1);
    });
    ASSERT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);
    ui_actions::AddGold(2000);
    auto goal = app::ParseAutoplayGoal("mm:4");
    app::AutoplayResult r = app::Autoplay(*host, *goal, [](const std::string&) {});
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_TRUE(PlayerDataPrefabs::CAT_OWNER_(1));
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CATSIT_USED(), 2) << "the variant bought is worn";
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 2) << "the owned sofa is worn instead";
    EXPECT_FALSE(HUDPanelController::Instance()->shopOpen());
}
