// Rewarded videos from the caller's button to its handlers, on the ad network set to fill, to
// fail loading, to fail display and to be skipped.
#include "services/ads_fixture.h"

#include "data/utility_game.h"

using namespace ads_testing;
namespace Time = engine::Time;

namespace {

// Counts each handler apart, so that a second run shows as 2. The two frame fields stay at -1
// until their handler runs and let a test compare it with the network's own callback.
struct Calls {
    int finished = 0, failed = 0, skipped = 0;
    long long finishedFrame = -1, failedFrame = -1;
};

struct AdsRewarded : AdsFixture {
    Calls calls;
    // Filled in only after SpyOnNetwork() and the matching callback; -1 means the network has told
    // nothing yet.
    long long rewardFrame = -1, hiddenFrame = -1;
    engine::GameObject* spy = nullptr;

    // Notes the frames in which the network tells of the reward and the close.
    void SpyOnNetwork() {
        spy = engine::GameObject::Create("Spy");
        engine::AdUnitListener l;
        // The lambdas hold this and write into the fixture, so it has to outlive their last call.
        l.rewardReceived = [this](const engine::AdInfo&, const engine::AdReward&) {
            rewardFrame = Time::frameCount();
        };
        l.hidden = [this](const engine::AdInfo&) { hiddenFrame = Time::frameCount(); };
        net->Subscribe(engine::AdFormat::Rewarded, spy, l);
    }
    // The location and button come back as the second and third parts of the ad events, which is
    // how a test knows its own call.
    void Watch(const char* location = "shop", const char* button = "shop_watch_ads_button") {
        ads->ShowRewardVideo(
            location, button,
            [this] { ++calls.finished; calls.finishedFrame = Time::frameCount(); },
            [this] { ++calls.failed; calls.failedFrame = Time::frameCount(); },
            [this] { ++calls.skipped; });
    }
};

}  // namespace

TEST_F(AdsRewarded, FilledVideoPaysOnceAFrameAfterTheRewardAndCountsIt) {
    StartAds();
    SpyOnNetwork();
    // Taking the start-up events here lets the list further down begin at the click.
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_interstitial_request", "ad_rv_request",
                                                     "ad_interstitial_fill", "ad_rv_fill"}));
    ASSERT_TRUE(ads->HaveAds());

    Watch();
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->format(), engine::AdFormat::Rewarded);
    WatchToTheEnd();
    tw.Step(3);
    EXPECT_EQ(calls.finished, 1);
    // The payment is put off by one frame: a reward told in frame 40 runs the handler in frame 41.
    EXPECT_EQ(calls.finishedFrame, rewardFrame + 1);
    EXPECT_EQ(gm->dataCreatePlayer.numberAds, 1);
    EXPECT_FALSE(ads->CanWatchInterstitialAds);

    Tap(Card()->closeButton.Get());
    // Long enough for the next video to load, which puts ad_rv_request and ad_rv_fill at the end
    // of the list. The counts are checked again because the close must not pay a second time.
    tw.StepSeconds(1.2);
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(calls.failed, 0);
    EXPECT_EQ(calls.skipped, 0);
    EXPECT_EQ(TakeEvents(), (std::vector<AdEvent>{
                                {"ad_rv_click", "shop", "shop_watch_ads_button"},
                                {"ad_rv_eligible", "shop", "shop_watch_ads_button"},
                                {"ad_rv_impress", "shop", "shop_watch_ads_button"},
                                {"ad_rv_success", "shop", "shop_watch_ads_button"},
                                {"ad_rv_closed", "shop", "shop_watch_ads_button"},
                                {"ad_rv_request", "", ""},
                                {"ad_rv_fill", "", ""},
                            }));
    EXPECT_TRUE(ads->HaveAds());  // the next video is loaded
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsRewarded, ClosingBeforeTheRewardIsASkipThatRunsTheFailedHandler) {
    StartAds();
    TakeEvents();
    SpyOnNetwork();
    Watch("endgame", "endgame_watch_ads_button");
    // Half a second in, the reward has not been earned yet, so this close counts as a skip.
    tw.StepSeconds(0.5);
    Tap(Card()->skipButton.Get());
    tw.Step(3);
    EXPECT_EQ(calls.failed, 1);
    // Failure waits a frame as the reward does, but is counted from the close.
    EXPECT_EQ(calls.failedFrame, hiddenFrame + 1);
    EXPECT_EQ(calls.finished, 0);
    EXPECT_EQ(calls.skipped, 0);  // accepted, never run
    EXPECT_EQ(gm->dataCreatePlayer.numberAds, 0);
    EXPECT_TRUE(ads->CanWatchInterstitialAds);
    // The next request goes out before ad_rv_skip. There is no ad_rv_fill yet, as three frames are
    // too short for a load.
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_rv_click", "ad_rv_eligible", "ad_rv_impress",
                                                     "ad_rv_closed", "ad_rv_request", "ad_rv_skip"}));
}

TEST_F(AdsRewarded, ClosingTheCardEarlyThroughItsCloseIsASkipToo) {
    StartAds();
    Watch();
    tw.StepSeconds(1);
    // Goes past the skip button, so the skip has to be decided by the missing reward and not by
    // which button was tapped.
    Card()->Close();
    tw.Step(3);
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(calls.finished, 0);
}

TEST_F(AdsRewarded, DisplayFailureRunsNoCallerHandlerAndLoadsTheNextVideo) {
    StartAds();
    TakeEvents();
    ScopedSetting code("adNetworkDisplayFailCode", "NetworkError");
    testing_support::LogCapture log;
    Watch();
    EXPECT_EQ(Card(), nullptr);
    tw.StepSeconds(1.2);
    // Counts only go up, so a sum of 0 proves that no handler ran.
    EXPECT_EQ(calls.finished + calls.failed + calls.skipped, 0);
    // No impression and no close are sent for a video that never showed, and the next load is
    // requested before the failure is recorded.
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_rv_click", "ad_rv_eligible", "ad_rv_request",
                                                     "ad_rv_fail", "ad_rv_fill"}));
    EXPECT_TRUE(log.Contains("Rewarded ad failed to display with error code: NetworkError"));
}

TEST_F(AdsRewarded, FailedLoadsRetryEverySixSecondsAndNoVideoMeansNoHandler) {
    // Has to be set before StartAds(), whose first loads are the ones meant to fail.
    ScopedSetting rate("adNetworkFillRate", "0");
    testing_support::LogCapture log;
    StartAds();
    EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: NoFill"));
    EXPECT_FALSE(ads->HaveAds());
    Watch();
    tw.Step(3);
    EXPECT_EQ(calls.finished + calls.failed + calls.skipped, 0);
    EXPECT_EQ(Card(), nullptr);
    // Interstitials fail and retry as well, so the two retry events are searched for instead of
    // fixing the whole list.
    auto events = TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), AdEvent{"ad_retry", "RewardAds", ""}), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), AdEvent{"ad_retry", "InterAds", ""}), events.end());
    // The click is recorded even without a video, but ad_rv_eligible does not follow it.
    EXPECT_EQ(events.back(), (AdEvent{"ad_rv_click", "shop", "shop_watch_ads_button"}));

    // The network fills again: the retry, 6 s after the failure, brings a video.
    ScopedSetting rateBack("adNetworkFillRate", "1");
    // About 4 s after the failure the retry is not due; the next 3.5 s bring it to about 7.5 s,
    // past the 6 s wait and the load.
    tw.StepSeconds(4);
    EXPECT_FALSE(ads->HaveAds());
    tw.StepSeconds(3.5);
    EXPECT_TRUE(ads->HaveAds());
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_interstitial_request", "ad_rv_request",
                                                     "ad_interstitial_fill", "ad_rv_fill"}));
}

TEST_F(AdsRewarded, PaysWhileTheGameIsFrozenByAWindow) {
    StartAds();
    // With a scale of 0, scaled time stands still, so a payment that waited on it would never
    // come.
    Time::SetTimeScale(0);  // a popup holds the game
    Watch();
    WatchToTheEnd();
    Tap(Card()->closeButton.Get());
    tw.Step(3);
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(Time::timeScale(), 0);  // still the popup's
}

TEST_F(AdsRewarded, TestModePaysAtOnceWithoutShowingTheVideo) {
    StartAds();
    gm->isTest = true;
    TakeEvents();
    Watch();
    // Checked before any frame is stepped: here the handler runs inside the call, without the
    // usual frame of delay.
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(ads->HaveAds());  // the loaded video was not used
    tw.Step(3);
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_rv_click", "ad_rv_eligible"}));
}

TEST_F(AdsRewarded, RecordCountsAreSavedAndTheTenthAdIsAMilestoneOnce) {
    StartAds();
    // The milestone counts both kinds of ad: 5 + 4 is 9, the first video makes it 10 and sends the
    // event, the second makes it 11 and sends nothing.
    gm->dataCreatePlayer.numberAds = 5;
    gm->dataCreatePlayer.interstitialAds = 4;
    for (int i = 0; i < 2; ++i) {
        Watch();
        WatchToTheEnd();
        Card()->Close();
        // Gives the next video time to load, or the second round would have nothing to show.
        tw.StepSeconds(1.2);
    }
    EXPECT_EQ(calls.finished, 2);
    EXPECT_EQ(gm->dataCreatePlayer.numberAds, 7);
    auto names = TakeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ads_complete_10"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ads_complete_20"), 0);

    // Saved: a restart of the app reads the count back.
    data.Restart();
    bool fresh = false;
    EXPECT_EQ(UtilityGame::LoadDataCreatePlayer(fresh).numberAds, 7);
    EXPECT_FALSE(fresh);
}
