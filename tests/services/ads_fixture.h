// A headless app with the ad stack running on our ad network: the game manager with a fresh
// record, the tracking singleton whose events stay in its queue (so tests read them in order),
// the ad managers started as the loading scene starts them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/ad_network.h"
#include "platform/ad_network_card.h"
#include "platform/input.h"
#include "services/ads_manager.h"
#include "services/advertisement_service.h"
#include "services/quillmark_tracking.h"
#include "support/local_http_server.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

namespace ads_testing {

using testing_support::ScopedSetting;

struct AdEvent {
    std::string name, location, button;
    bool operator==(const AdEvent&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const AdEvent& e) {
    return o << e.name << "(" << e.location << "," << e.button << ")";
}

// One app; several may be made one after another inside a test (one per table case).
struct AdsApp {
    testing_support::TempDataDir data;
    testing_support::TestWorld tw;
    ScopedSetting sdkKey{"adSdkKey", "fixture-sdk-key"};
    ScopedSetting rvUnit{"adUnitRewarded", "fixture-rv-unit"};
    ScopedSetting interUnit{"adUnitInterstitial", "fixture-inter-unit"};
    ScopedSetting bannerUnit{"adUnitBanner", "fixture-banner-unit"};
    ScopedSetting appOpenUnit{"adUnitAppOpen", ""};
    ScopedSetting delay{"adNetworkLoadDelaySeconds", "1"};
    ScopedSetting fill{"adNetworkFillRate", "1"};
    ScopedSetting loadFail{"adNetworkLoadFailCode", ""};
    ScopedSetting showFail{"adNetworkDisplayFailCode", ""};
    ScopedSetting countdown{"adNetworkCountdownSeconds", "2"};
    ScopedSetting testModeSetting{"adsTestMode", "0"};

    GameManager* gm = nullptr;
    AdsManager* ads = nullptr;
    AdvertisementService* service = nullptr;
    engine::AdNetwork* net = nullptr;

    // The ad stack as the loading scene starts it, then the first loads answered.
    void StartAds(bool withAdsManager = true) {
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->dataCreatePlayer.testSegment = 1710;  // no segment draw on the first frame
        QuillmarkTracking* tracking = QuillmarkTracking::Instance();
        ASSERT_NE(tracking, nullptr);
        tracking->Init();
        // A sender that never hears "ready": every event stays queued, in order, for the test.
        tracking->analyticsTracking = std::make_shared<QuillmarkAnalyticsTracking>(tracking, true);
        if (withAdsManager) {
            ads = AdsManager::Instance();
            ASSERT_NE(ads, nullptr);
        }
        service = dynamic_cast<AdvertisementService*>(AdvertisementManager::Instance());
        ASSERT_NE(service, nullptr);
        net = &engine::AdNetwork::Current();
        service->LoadAds();
        tw.StepSeconds(1.5);
    }

    // The ad events sent since the last call (or since the start).
    std::vector<AdEvent> TakeEvents() {
        std::vector<AdEvent> out;
        auto* events = BaseTracking::Events();
        if (!events) return out;
        auto all = events->listEventCache();
        for (size_t i = seen_; i < all.size(); ++i) {
            const auto& e = all[i];
            AdEvent a{e.eventName, "", ""};
            for (const auto& p : e.args) {
                if (const auto* s = std::get_if<std::string>(&p.value)) {
                    if (p.name == "location") a.location = *s;
                    if (p.name == "button_name") a.button = *s;
                }
            }
            out.push_back(a);
        }
        seen_ = all.size();
        return out;
    }
    std::vector<std::string> TakeNames() {
        std::vector<std::string> names;
        for (auto& e : TakeEvents()) names.push_back(e.name);
        return names;
    }

    engine::TestAdCard* Card() { return net ? net->showingCard() : nullptr; }
    // Steps until the card's countdown has ended (the reward, for a rewarded card).
    void WatchToTheEnd() {
        for (int i = 0; i < 600 && Card() && !Card()->countdownDone(); ++i) tw.Step();
        ASSERT_TRUE(Card() && Card()->countdownDone());
    }
    // A finger tap on one of the card's buttons.
    void Tap(engine::Component* widget) {
        engine::TestAdCard* card = Card();
        ASSERT_NE(card, nullptr);
        engine::Canvas* canvas = card->canvas.Get();
        engine::UiFrame f;
        ASSERT_TRUE(canvas->FrameOf(widget->transform(), f));
        engine::Vector2 at = canvas->CanvasToScreen(f.toCanvas.Apply(f.rect.center()));
        engine::Input::InjectPointer(engine::PointerPhase::Down, at);
        tw.Step();
        engine::Input::InjectPointer(engine::PointerPhase::Up, at);
        tw.Step();
    }

private:
    size_t seen_ = 0;
};

struct AdsFixture : ::testing::Test, AdsApp {};

}  // namespace ads_testing
