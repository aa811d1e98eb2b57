// The coin shop's video: 50 coins for each finished video, nothing for one closed early.
#include "ui/hud_fixture.h"

#include "ui/shop_window_controller.h"

using namespace hud_testing;

namespace {
struct ShopWindowTest : HudFixture {
    ShopWindowController* shop = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        engine::GameObject* root =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Screens/CoinShop"));
        ASSERT_NE(root, nullptr);
        shop = root->GetComponent<ShopWindowController>();
        ASSERT_NE(shop, nullptr);
        tw.Step();
    }
};
}  // namespace

TEST_F(ShopWindowTest, TwoFinishedVideosPayFiftyEachAndCountAsWatched) {
    for (int i = 1; i <= 2; ++i) {
        TapWidget(shop->watchButton.Get());
        WatchVideo();
        // The balance is checked after each video, 50 and then 100, so a payment that came late or
        // twice would show in the pass where it happened.
        EXPECT_EQ(Gold(), 50 * i);
        EXPECT_EQ(gm->dataCreatePlayer.numberAds, i);
    }
    EXPECT_EQ(shop->coinText->text, "100");
    // Lets more time pass to show that no further payment trickles in once the second video is
    // settled.
    tw.StepSeconds(2);
    EXPECT_EQ(Gold(), 100);
}

TEST_F(ShopWindowTest, AVideoClosedBeforeItsRewardPaysNothing) {
    TapWidget(shop->watchButton.Get());
    // The video was started by the same tap as in the paying test, so only the way it ends makes
    // the difference.
    CloseVideoEarly();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(gm->dataCreatePlayer.numberAds, 0);
}

TEST_F(ShopWindowTest, WithoutALoadedVideoOnlyTheClickIsReported) {
    TakeEvents();
    // Stops new videos from loading until the end of the test, but leaves the one already loaded,
    // which is why that one is watched first.
    ads_testing::ScopedSetting noFill{"adNetworkFillRate", "0"};
    // Use up the loaded video so none is left.
    TapWidget(shop->watchButton.Get());
    WatchVideo();
    ASSERT_FALSE(ads->HaveAds());
    // Drops the events of the first tap. Its click has the same name and would otherwise satisfy
    // the check below.
    TakeEvents();
    TapWidget(shop->watchButton.Get());
    EXPECT_EQ(Card(), nullptr);
    // These 50 coins are from the first video; the second tap added nothing.
    EXPECT_EQ(Gold(), 50);
    auto names = TakeNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "button_click_shop_watch_ads_button"),
              names.end());
}

TEST_F(ShopWindowTest, CloseHidesTheWindow) {
    TapWidget(shop->closeButton.Get());
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}
