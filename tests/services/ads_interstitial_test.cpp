// Interstitials: outcome reports, every spacing rule, failures, counters, and the game
// manager's requests reaching the ad layer.
#include <functional>

#include "services/ads_fixture.h"

using namespace ads_testing;

namespace {

// The helper needs StartAds() first and enough time since the last ad, because it fails when no
// card appears. Its ASSERT lines leave only the helper, not the calling test, so a caller runs on
// after a failure here.
struct AdsInterstitial : AdsFixture {
    void ShowAndCloseInterstitial() {
        // False is the expected result of a show that worked: the loaded unit has moved to the
        // screen, so no loaded one is left.
        ASSERT_FALSE(ads->ShowInterstitialAds("gameplay", "gameplay_retry_button"));
        ASSERT_NE(Card(), nullptr);
        WatchToTheEnd();
        Card()->Close();
        tw.Step(3);
    }
};

}  // namespace

TEST_F(AdsInterstitial, ShownInterstitialReportsSuccessFromItsRevenueAndCountsIt) {
    StartAds();
    // Drops the events of the start-up, since the list below is compared as a whole and one extra
    // entry would fail it.
    TakeEvents();
    // Right after the show the unit is on screen, so none is "loaded" and one is asked for.
    EXPECT_FALSE(ads->ShowInterstitialAds("gameplay", "gameplay_retry_button"));
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->format(), engine::AdFormat::Interstitial);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The counter rises with the show itself, before the ad is watched or closed.
    EXPECT_EQ(gm->dataCreatePlayer.interstitialAds, 1);
    tw.Step(3);
    WatchToTheEnd();
    Tap(Card()->closeButton.Get());
    // Long enough for the replacement ad to load, which is why the fill is the last event in the
    // list and the service has a loaded unit again at the end.
    tw.StepSeconds(1.2);
    EXPECT_EQ(TakeEvents(), (std::vector<AdEvent>{
                                {"ad_interstitial_eligible", "gameplay", "gameplay_retry_button"},
                                {"ad_interstitial_show", "gameplay", "gameplay_retry_button"},
                                {"ads_impression", "", ""},
                                {"ad_interstitial_request", "", ""},
                                {"ad_interstitial_impress", "gameplay", "gameplay_retry_button"},
                                {"ad_interstitial_success", "gameplay", "gameplay_retry_button"},
                                {"ad_interstitial_request", "", ""},
                                {"ad_interstitial_closed", "gameplay", "gameplay_retry_button"},
                                {"ad_interstitial_fill", "gameplay", "gameplay_retry_button"},
                            }));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(service->IsLoadedInterstitial());
}

// Each row runs in its own app and tells two gates apart. AdsManager's gate decides "eligible",
// the service's decides "shown". The rows show that the first counts from a video's reward and the
// second from the last ad's close: 10.5 s after the reward but 5.5 s after the close is eligible,
// yet not shown.
TEST(AdsInterstitialSpacing, EveryRuleHoldsBackOrLetsThrough) {
    struct Case {
        const char* name;
        std::function<void(AdsApp&)> before;
        bool eligible;  // AdsManager let it through: reported eligible
        bool shown;     // on screen: only then counted and reported as an impression
    };
    // The pause between reward and close separates the two clocks. With closeAfterReward 5 and 5.5
    // s more, the reward is 10.5 s old and the close 5.5 s old; with 0 both have practically the
    // same age.
    auto watchVideo = [](AdsApp& a, double closeAfterReward) {
        a.ads->ShowRewardVideo("shop", "shop_watch_ads_button", [] {}, [] {});
        a.WatchToTheEnd();
        a.tw.StepSeconds(closeAfterReward);
        a.Card()->Close();
        a.tw.Step(3);
    };
    auto interstitial = [](AdsApp& a) {
        a.ads->ShowInterstitialAds("gameplay", "gameplay_retry_button");
        a.WatchToTheEnd();
        a.Card()->Close();
        a.tw.Step(3);
    };
    // The rows capture the two helper lambdas by reference, so the helpers must be declared before
    // this table and live as long as it does.
    const Case cases[] = {
        {"nothing before", [](AdsApp&) {}, true, true},
        {"5 s after a finished video", [&](AdsApp& a) { watchVideo(a, 0); a.tw.StepSeconds(5); }, false, false},
        {"10.5 s after the reward, 5.5 s after the video closed",
         [&](AdsApp& a) { watchVideo(a, 5); a.tw.StepSeconds(5.5); }, true, false},
        {"11 s after a video", [&](AdsApp& a) { watchVideo(a, 0); a.tw.StepSeconds(11); }, true, true},
        {"5 s after an interstitial", [&](AdsApp& a) { interstitial(a); a.tw.StepSeconds(5); }, true, false},
        {"11 s after an interstitial", [&](AdsApp& a) { interstitial(a); a.tw.StepSeconds(11); }, true, true},
        {"a skipped video holds back only the service",
         [&](AdsApp& a) {
             a.ads->ShowRewardVideo("shop", "shop_watch_ads_button", [] {}, [] {});
             // Closing after half a second earns no reward, so AdsManager's gate stays open. The
             // service still counts from the close and holds the interstitial back 5 s later.
             a.tw.StepSeconds(0.5);
             a.Card()->Close();
             a.tw.StepSeconds(5);
         },
         true, false},
        {"test mode", [](AdsApp& a) { a.gm->isTest = true; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsApp app;
        app.StartAds();
        c.before(app);
        // Read after the row's setup, because the setup may itself show an interstitial. In the
        // row with 11 s after an interstitial the counter is already 1 here, and the check is on
        // the rise by one.
        int countBefore = app.gm->dataCreatePlayer.interstitialAds;
        // Without this the impressions and eligible reports of the setup's own ads would be
        // counted for the request under test.
        app.TakeEvents();
        // The result is true only when the request was eligible but not shown. Five seconds after
        // an interstitial it is true; in test mode, where the request is not even eligible, it is
        // false.
        bool loaded = app.ads->ShowInterstitialAds("gameplay", "gameplay_retry_button");
        // The events are taken once and kept as names, because taking them empties the record and
        // the checks below each need the full list.
        auto names = [&] {
            std::vector<std::string> n;
            for (auto& e : app.TakeEvents()) n.push_back(e.name);
            return n;
        }();
        bool eligible = std::find(names.begin(), names.end(), "ad_interstitial_eligible") != names.end();
        bool showReported = std::find(names.begin(), names.end(), "ad_interstitial_show") != names.end();
        EXPECT_EQ(app.gm->dataCreatePlayer.interstitialAds - countBefore, c.shown ? 1 : 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "ads_impression"), c.shown ? 1 : 0);
        EXPECT_EQ(eligible, c.eligible);
        EXPECT_EQ(app.Card() != nullptr, c.shown);
        EXPECT_EQ(showReported, c.shown);
        // Held back by the service, the loaded ad is still there for the caller to know.
        EXPECT_EQ(loaded, c.eligible && !c.shown);
        if (app.Card()) app.Card()->Close();
        app.tw.Step(2);
    }
}

// The gap of 5 s is too short for the service, so the second request leaves both the screen and
// the counter as they were.
TEST_F(AdsInterstitial, TwoRequestsFiveSecondsApartShowOneAndCountOne) {
    StartAds();
    ShowAndCloseInterstitial();
    tw.StepSeconds(5);
    ads->ShowInterstitialAds("gameplay", "gameplay_retry_button");
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(gm->dataCreatePlayer.interstitialAds, 1);
}

TEST_F(AdsInterstitial, NotReadyShowsNothingAndRunsNoHandler) {
    // Set before StartAds() so that the first load already gets no ad. The named object keeps the
    // setting in force until the test ends.
    ScopedSetting rate("adNetworkFillRate", "0");
    StartAds();
    TakeEvents();
    EXPECT_FALSE(ads->ShowInterstitialAds("EndGame", ""));
    // Other tests here see a load finish within 1.2 s, so two seconds leave room for a late ad or
    // handler to show itself.
    tw.StepSeconds(2);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(gm->dataCreatePlayer.interstitialAds, 0);
    auto names = TakeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ads_impression"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_interstitial_success"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_interstitial_fail"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_interstitial_show"), 0);
}

TEST_F(AdsInterstitial, DisplayFailureReportsFailAndAsksForAnotherAtOnce) {
    StartAds();
    TakeEvents();
    // Set only after the start, so an ad is already loaded and it is the display that fails, not
    // the load. It stays in force to the end, and the next load still succeeds.
    ScopedSetting code("adNetworkDisplayFailCode", "Unspecified");
    testing_support::LogCapture log;
    ads->ShowInterstitialAds("Marsh mallow", "RestartButton");
    tw.Step(3);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(log.Contains("Interstitial failed to display with error code: Unspecified"));
    auto events = TakeEvents();
    // The whole event is matched, so the failure must carry the caller's location and button
    // unchanged, including the space and the capitals.
    auto fail = std::find(events.begin(), events.end(), AdEvent{"ad_interstitial_fail", "Marsh mallow", "RestartButton"});
    ASSERT_NE(fail, events.end());
    EXPECT_EQ(std::count(events.begin(), events.end(), AdEvent{"ad_interstitial_success", "Marsh mallow", "RestartButton"}), 0);
    tw.StepSeconds(1.2);
    EXPECT_TRUE(service->IsLoadedInterstitial());
}

TEST_F(AdsInterstitial, TheTwentiethAdIsAMilestoneOnce) {
    StartAds();
    // The milestone is on the sum of both counters: 10 + 9 = 19, so the first show makes 20 and
    // reports, and the second makes 21 and does not. The interstitial counter passes 10 on the
    // way, which must not report ads_complete_10.
    gm->dataCreatePlayer.numberAds = 10;
    gm->dataCreatePlayer.interstitialAds = 9;
    TakeEvents();
    ShowAndCloseInterstitial();
    // Any shorter wait risks the spacing rule, and the helper would then fail for want of a card.
    tw.StepSeconds(11);
    ShowAndCloseInterstitial();
    auto names = TakeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ads_complete_20"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ads_complete_10"), 0);
    EXPECT_EQ(gm->dataCreatePlayer.interstitialAds, 11);
}

TEST_F(AdsInterstitial, GameManagerRequestsGoThroughTheAdLayer) {
    StartAds();
    TakeEvents();
    gm->RequestInterstitialAds();  // one is loaded: nothing to ask
    EXPECT_TRUE(TakeEvents().empty());
    // The hook is how the game manager reaches the ad layer without calling it directly; stop here
    // if the start-up has not set it.
    ASSERT_TRUE(gm->hooks.showInterstitial);
    gm->hooks.showInterstitial("gameplay", "gameplay_complete_button");
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(TakeEvents().front(), (AdEvent{"ad_interstitial_eligible", "gameplay", "gameplay_complete_button"}));
}

TEST_F(AdsInterstitial, AnAdAskedForDuringAVideoNeitherCoversItNorTakesItsReward) {
    StartAds();
    int paid = 0;
    // The two handlers pay different amounts, 1 and 100, so the final sum tells which of them ran:
    // 1 means the first alone, 101 would mean both.
    ads->ShowRewardVideo("shop", "shop_watch_ads_button", [&] { ++paid; }, [] {});
    ASSERT_NE(Card(), nullptr);
    TakeEvents();
    // Timers running in real time ask for ads while the video plays.
    EXPECT_FALSE(ads->ShowInterstitialAds("gameplay", "gameplay_retry_button"));
    ads->ShowRewardVideo("endgame", "endgame_watch_ads_button", [&] { paid += 100; }, [] {});
    tw.Step(3);
    EXPECT_EQ(Card()->format(), engine::AdFormat::Rewarded);
    int cards = 0;
    // A destroyed object can still be among the roots until its removal is carried out, so those
    // pending are left out of the count.
    tw.world.ForEachRoot([&](engine::GameObject* r) { cards += r->name == "Test Ad" && !r->IsPendingDestroy(); });
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(gm->dataCreatePlayer.interstitialAds, 0);
    WatchToTheEnd();
    Card()->Close();
    tw.Step(3);
    EXPECT_EQ(paid, 1);  // the video's own handler, once
    // Closed at once after the countdown: the reward's handler comes a frame after the close.
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_rv_click", "ad_rv_impress", "ad_rv_closed",
                                                     "ad_rv_request", "ad_rv_success"}));
}
