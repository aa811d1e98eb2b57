// App-open ads around the app's trips to the background, the banner, the rating link, and the
// rule that no SDK key or ad-unit identifier is ever written in code or in the log.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/utility_game.h"
#include "platform/app_pause.h"
#include "platform/url.h"
#include "services/ads_fixture.h"

using namespace ads_testing;

namespace {

// Sends the app to the background and back on the test's clock and checks when an app-open ad
// appears and which events are reported. The base fixture sets the same ad unit, but derived
// members are built after the base and destroyed before it, so the value here is in force during a
// test. Each test starts the ad stack, makes trips of chosen lengths, then reads the card on
// screen and the events queued since the last read.
struct AdsAppOpen : AdsFixture {
    ScopedSetting openUnit{"adUnitAppOpen", "fixture-open-unit"};

    void Away(double seconds) {
        engine::SendApplicationPause(tw.world, true);
        tw.clock().Advance(seconds);  // the host does not step while the app is away
        engine::SendApplicationPause(tw.world, false);
        // One frame runs after the return, so callers can look for a card straight away.
        tw.Step();
    }
    // Runs while the world still exists, since gtest calls TearDown before the fixture's members
    // are destroyed, and leaves the app resumed.
    void TearDown() override { engine::SendApplicationPause(tw.world, false); }
};

}  // namespace

// The trips of 30, 5 and 11 seconds separate two conditions: 30 is long enough but not yet armed,
// 5 is armed but too short, and only 11 meets both.
TEST_F(AdsAppOpen, FirstReturnOnlyArmsThenALongerAbsenceShowsOne) {
    StartAds();
    // The app-open unit told the ad layer of its first request and fill as they happened.
    auto start = TakeNames();
    EXPECT_EQ(std::count(start.begin(), start.end(), "ad_oaa_eligible"), 1);
    EXPECT_EQ(std::count(start.begin(), start.end(), "ad_oaa_request"), 1);
    EXPECT_EQ(std::count(start.begin(), start.end(), "ad_oaa_fill"), 1);
    // StartAds steps 1.5 s against a load delay of 1 s, so the first ad has arrived by now.
    ASSERT_TRUE(service->isReadyAppOpenAds());

    Away(30);
    EXPECT_EQ(Card(), nullptr);  // the first return only arms
    EXPECT_TRUE(service->isReadyToShowOpenAppAds);
    Away(5);
    EXPECT_EQ(Card(), nullptr);  // back within 10 s
    Away(11);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->format(), engine::AdFormat::AppOpen);
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_oaa_impress"}));  // its fill was heard

    WatchToTheEnd();
    Card()->Close();
    // Closing asks for the next ad at once, and 1.2 s covers the 1 s load delay, so the new fill
    // is the last event in the list.
    tw.StepSeconds(1.2);
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_oaa_closed", "ad_oaa_eligible", "ad_oaa_request",
                                                     "ad_oaa_fill"}));
}

TEST_F(AdsAppOpen, AVideoOnScreenDisarmsTheNextReturn) {
    StartAds();
    // Without this arming trip the flag would be false anyway, and the check after the video
    // starts would prove nothing.
    Away(1);  // armed
    ads->ShowRewardVideo("shop", "shop_watch_ads_button", [] {}, [] {});
    EXPECT_FALSE(service->isReadyToShowOpenAppAds);
    Away(20);  // leaving while the video plays: this return only arms again
    // The 20 s absence was long enough for an app-open ad, yet the video's card must still be the
    // one showing.
    EXPECT_EQ(Card()->format(), engine::AdFormat::Rewarded);
    Card()->Close();
    tw.Step(3);
    EXPECT_TRUE(service->isReadyToShowOpenAppAds);
    Away(11);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->format(), engine::AdFormat::AppOpen);
}

// Repeats the fixture's start by hand, because StartAds would bring in the ad layer before the
// network. The order matters: the network starts and loads first, and the service is fetched only
// afterwards.
TEST_F(AdsAppOpen, WhatTheUnitDidBeforeAnyoneListenedIsReportedByTheService) {
    gm = GameManager::Instance();
    gm->dataCreatePlayer.testSegment = 1710;
    QuillmarkTracking* tracking = QuillmarkTracking::Instance();
    tracking->Init();
    tracking->analyticsTracking = std::make_shared<QuillmarkAnalyticsTracking>(tracking, true);
    // The network started early, with no ad layer listening to its app-open unit.
    net = &engine::AdNetwork::Current();
    net->SetSdkKey("fixture-sdk-key");
    net->Initialize(nullptr);
    // Long enough for the 1 s load delay to pass before the service exists.
    tw.StepSeconds(1.5);
    service = dynamic_cast<AdvertisementService*>(AdvertisementManager::Instance());
    service->LoadAds();
    // The service reports the app-open unit's eligibility and request when it loads ads; the fill
    // is not expected yet, only together with the later show.
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_interstitial_request", "ad_rv_request",
                                                     "ad_oaa_eligible", "ad_oaa_request"}));
    Away(1);
    Away(11);
    ASSERT_NE(Card(), nullptr);
    // The app-open fill has to stand before its impression, even though the unit was filled before
    // the service was fetched.
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_interstitial_fill", "ad_rv_fill", "ad_oaa_fill",
                                                     "ad_oaa_impress"}));
}

TEST_F(AdsFixture, BannerIsMadeOnFirstUseShownAndHidden) {
    StartAds();
    // Moves the read position past the start-up events, so the exact lists below hold banner
    // events only.
    TakeEvents();
    ads->LoadBannerAds();
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_banner_request", "ad_banner_eligible",
                                                     "ad_banner_impress"}));
    // The request, eligibility and impression came with the call, while the fill has to wait for
    // the 1 s load delay.
    tw.StepSeconds(1.1);
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_banner_fill"}));
    EXPECT_TRUE(net->IsBannerVisible("fixture-banner-unit"));
    ads->DestroyBannerAds();
    EXPECT_FALSE(net->IsBannerVisible("fixture-banner-unit"));
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"ad_banner_closed"}));
}

TEST_F(AdsFixture, RateAppMarksTheRecordAndOpensTheStorePage) {
    ScopedSetting id("packageIdentifier", "com.whiskerhouse.game");
    StartAds();
    // The list of opened links is reached through static calls and not through this fixture, so
    // earlier entries are dropped before counting.
    engine::Url::ClearOpened();
    ads->RateApp();
    EXPECT_TRUE(gm->dataCreatePlayer.isRate);
    ASSERT_EQ(engine::Url::Opened().size(), 1u);
    EXPECT_EQ(engine::Url::Opened()[0], std::string(AdsManager::URL_RATE) + "com.whiskerhouse.game");
    // The record is loaded again after a restart, which shows that the mark was stored and not
    // merely set in memory.
    data.Restart();
    bool fresh = false;
    EXPECT_TRUE(UtilityGame::LoadDataCreatePlayer(fresh).isRate);
}

TEST_F(AdsFixture, NoKeyOrUnitIdentifierIsLogged) {
    // Capture starts before the ad stack, so the lines written while keys and units are handed
    // over are searched too.
    testing_support::LogCapture log;
    StartAds();
    ads->ShowRewardVideo("shop", "shop_watch_ads_button", [] {}, [] {});
    WatchToTheEnd();
    Card()->Close();
    // An interstitial is held back for about ten seconds after a video; 11 s gets past that, so
    // its logging is exercised as well.
    tw.StepSeconds(11);
    ads->ShowInterstitialAds("gameplay", "gameplay_retry_button");
    ASSERT_NE(Card(), nullptr);
    Card()->Close();
    tw.StepSeconds(2);
    // With no captured lines the search below would pass without having looked at anything.
    ASSERT_FALSE(log.lines.empty());
    for (const char* secret : {"fixture-sdk-key", "fixture-rv-unit", "fixture-inter-unit", "fixture-banner-unit"})
        for (auto& l : log.lines) EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
}

TEST(AdsSettings, NoShippedKeyOrUnitIdentifierIsWrittenInTheSource) {
    std::filesystem::path root = WH_SOURCE_DIR;
    std::ifstream in(root / "config" / "settings.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // object check then rejects.
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    std::vector<std::string> secrets;
    for (const char* key : {"adSdkKey", "adUnitRewarded", "adUnitInterstitial", "adUnitBanner", "adUnitAppOpen"}) {
        ASSERT_TRUE(settings.contains(key) && settings[key].is_string()) << key;
        // An empty string is found at position 0 of any text, so an empty setting would make every
        // source file look like a match.
        ASSERT_FALSE(settings[key].get<std::string>().empty()) << key;
        secrets.push_back(settings[key].get<std::string>());
    }
    int files = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        ++files;
        // The message names the file but not the value found, so a failure does not print the key
        // itself.
        for (const std::string& s : secrets)
            EXPECT_EQ(text.str().find(s), std::string::npos) << entry.path() << " holds a shipped ad key";
    }
    // Guards against a wrong or nearly empty directory, where the loop would find nothing and
    // pass.
    EXPECT_GT(files, 10);
}
