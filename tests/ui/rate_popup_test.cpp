// The standalone rating popup: "no" only closes it, "rate" remembers the rating and opens the
// store page; both start the retry count again.
#include "ui/hud_fixture.h"

#include "platform/application.h"
#include "platform/url.h"
#include "services/tracking_helper.h"
#include "ui/rate_popup.h"

using namespace hud_testing;

namespace {
// Adds the popup to the HUD fixture. Each test starts with no opened page on record, so what it
// finds in the opened list comes from its own tap.
struct RatePopupTest : HudFixture {
    RatePopup* popup = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        engine::Url::ClearOpened();
        engine::GameObject* root =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Screens/RatePopup"));
        ASSERT_NE(root, nullptr);
        popup = root->GetComponent<RatePopup>();
        ASSERT_NE(popup, nullptr);
        tw.Step();
        // Starts at 3 and not at zero, so the later check for 0 can only pass if the tapped button
        // reset it.
        TrackingHelper::countRetry = 3;
    }
};
}  // namespace

TEST_F(RatePopupTest, NopeClosesWithoutRating) {
    TapWidget(popup->nopeBtn.Get());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(gm->dataCreatePlayer.isRate);
    EXPECT_TRUE(engine::Url::Opened().empty());
    EXPECT_EQ(TrackingHelper::countRetry, 0);
}

TEST_F(RatePopupTest, RateRemembersItAndOpensTheStorePage) {
    TapWidget(popup->rateBtn.Get());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(gm->dataCreatePlayer.isRate);
    // Stops the test here when nothing was opened, since the next check indexes element 0.
    ASSERT_EQ(engine::Url::Opened().size(), 1u);
    EXPECT_EQ(engine::Url::Opened()[0],
              std::string(AdsManager::URL_RATE) + engine::Application::identifier());
    EXPECT_EQ(TrackingHelper::countRetry, 0);
}
