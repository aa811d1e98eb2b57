/*
 * Drives the ad network through start, load, show and close on a simulated clock and checks the
 * callbacks it raises. A listener writes each callback into a shared journal of strings, so a test
 * compares both what arrived and in which order. The usual path is to set the key, initialize,
 * subscribe, load, wait out the delay, show and then close the card. Results come on a later step
 * rather than inside the call, so tests step the world before they read the journal.
 */
#include "platform/ad_network.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ad_network_card.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/ui.h"
#include "support/local_http_server.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::ScopedSetting;
using testing_support::TestWorld;

namespace {

using Journal = std::vector<std::string>;

// Members are built in this order and destroyed in reverse, so the world exists before the
// settings, the network reference and the listener object, and outlives them. The settings give a
// test its baseline: one second to load, full fill, no forced failures, a three second countdown
// and no app open unit. A test overrides one by making its own ScopedSetting.
struct AdNetworkTest : ::testing::Test {
    TestWorld tw;
    ScopedSetting delay{"adNetworkLoadDelaySeconds", "1"};
    ScopedSetting fill{"adNetworkFillRate", "1"};
    ScopedSetting loadFail{"adNetworkLoadFailCode", ""};
    ScopedSetting showFail{"adNetworkDisplayFailCode", ""};
    ScopedSetting countdown{"adNetworkCountdownSeconds", "3"};
    ScopedSetting appOpenUnit{"adUnitAppOpen", ""};
    // Bound to the network of `tw`. A test that makes another TestWorld has to call Current()
    // again, as the fill rate test does.
    AdNetwork& net = AdNetwork::Current();
    GameObject* owner = GameObject::Create("Listener");
    Journal journal;

    // Writes every event of `format` as "event:unit" ("loadFailed:unit:Code").
    void Listen(AdFormat format) {
        // The callbacks capture the fixture and append to its one journal, so events of several
        // formats end up interleaved in the order they were raised.
        AdUnitListener l;
        l.loaded = [this](const AdInfo& i) { journal.push_back("loaded:" + i.adUnitId); };
        l.loadFailed = [this](const std::string& id, AdErrorCode c) {
            journal.push_back("loadFailed:" + id + ":" + std::string(AdErrorCodeName(c)));
        };
        l.displayed = [this](const AdInfo& i) { journal.push_back("displayed:" + i.adUnitId); };
        l.displayFailed = [this](const AdInfo& i, AdErrorCode c) {
            journal.push_back("displayFailed:" + i.adUnitId + ":" + std::string(AdErrorCodeName(c)));
        };
        l.hidden = [this](const AdInfo& i) { journal.push_back("hidden:" + i.adUnitId); };
        l.clicked = [this](const AdInfo& i) { journal.push_back("clicked:" + i.adUnitId); };
        l.revenuePaid = [this](const AdInfo& i) { journal.push_back("revenue:" + i.adUnitId); };
        l.rewardReceived = [this](const AdInfo& i, const AdReward&) {
            journal.push_back("reward:" + i.adUnitId);
        };
        net.Subscribe(format, owner, std::move(l));
    }
    // Starting takes longer than one step, and half a second is enough. The journal is cleared so
    // that "init" does not turn up in later comparisons. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void Start() {
        net.SetSdkKey("test-key");
        net.Initialize([this] { journal.push_back("init"); });
        tw.StepSeconds(0.5);
        ASSERT_TRUE(net.IsInitialized());
        journal.clear();
    }
    // Waits 1.1 s, just past the one second load delay. If the format is being listened to, this
    // leaves a "loaded" entry behind, which is why callers clear the journal before they show the
    // ad.
    void LoadReady(AdFormat format, const std::string& id) {
        net.LoadAd(format, id);
        tw.StepSeconds(1.1);
        ASSERT_TRUE(net.IsAdReady(id));
    }
    // A tap on a widget through the pointer, as a finger would.
    void Tap(Component* widget) {
        // Needs a card on screen, since the canvas that maps the widget to the screen is taken
        // from it.
        TestAdCard* card = net.showingCard();
        ASSERT_NE(card, nullptr);
        Canvas* canvas = card->canvas.Get();
        UiFrame f;
        ASSERT_TRUE(canvas->FrameOf(widget->transform(), f));
        // The widget's centre goes from its own rectangle to canvas space and then to screen
        // coordinates, which is what the pointer takes.
        Vector2 at = canvas->CanvasToScreen(f.toCanvas.Apply(f.rect.center()));
        // Down and up are injected in separate steps, so the press is processed before the release
        // arrives. A tap therefore costs two steps of time.
        Input::InjectPointer(PointerPhase::Down, at);
        tw.Step();
        Input::InjectPointer(PointerPhase::Up, at);
        tw.Step();
    }
    // Counts root objects by name. A card already queued for destruction is left out, although it
    // may still be in the world until the next step.
    int CardsOnScreen() {
        int n = 0;
        tw.world.ForEachRoot([&](GameObject* r) { n += r->name == "Test Ad" && !r->IsPendingDestroy(); });
        return n;
    }
};

}  // namespace

// Without a key, neither a real callback nor a null one gets the network started, and two attempts
// log a single error. Once the key is set, both waiting callers are answered in the order they
// called.
TEST_F(AdNetworkTest, StartsOnlyWithAnSdkKeyAndTellsEachCaller) {
    LogCapture log;
    net.Initialize([this] { journal.push_back("early"); });
    net.Initialize(nullptr);
    tw.StepSeconds(1);
    EXPECT_FALSE(net.IsInitialized());
    EXPECT_EQ(log.Errors(), 1);  // said once, and without any key text
    EXPECT_TRUE(journal.empty());

    net.SetSdkKey("secret-key-123");
    net.Initialize([this] { journal.push_back("a"); });
    net.Initialize([this] { journal.push_back("b"); });
    tw.Step();
    EXPECT_TRUE(journal.empty());  // answers later, not inside the call
    tw.StepSeconds(0.5);
    EXPECT_TRUE(net.IsInitialized());
    EXPECT_EQ(journal, (Journal{"a", "b"}));
    // The key must not appear in any log line, including those written during a successful start.
    for (auto& l : log.lines) EXPECT_EQ(l.text.find("secret-key-123"), std::string::npos);
}

// The two waits, 0.9 s and then 0.2 s, fall on either side of the one second delay.
TEST_F(AdNetworkTest, LoadAnswersAfterTheDelayAndReloadsAreIgnoredWhileReady) {
    Start();
    Listen(AdFormat::Interstitial);
    net.LoadAd(AdFormat::Interstitial, "inter");
    tw.StepSeconds(0.9);
    EXPECT_FALSE(net.IsAdReady("inter"));
    EXPECT_TRUE(journal.empty());
    tw.StepSeconds(0.2);
    EXPECT_TRUE(net.IsAdReady("inter"));
    EXPECT_EQ(journal, (Journal{"loaded:inter"}));
    // The unit is ready, so this load raises no second "loaded", even after more than a full
    // delay.
    net.LoadAd(AdFormat::Interstitial, "inter");
    tw.StepSeconds(1.5);
    EXPECT_EQ(journal, (Journal{"loaded:inter"}));
}

// Each row runs several loads under one pair of settings. Fill is a fixed pattern rather than
// chance: at 0.5 the loads alternate, starting with NoFill. A failure code wins over a full fill
// rate, and a name that is no known code is reported as Unspecified.
TEST_F(AdNetworkTest, FillRateAndFailureCodesDecideEachLoad) {
    struct Case {
        const char* fillRate;
        const char* failCode;
        // Its length also sets how many loads the case makes.
        std::vector<std::string> outcomes;  // per load: "ok" or the failure code
    };
    const Case cases[] = {
        {"1", "", {"ok", "ok", "ok", "ok"}},
        {"0", "", {"NoFill", "NoFill", "NoFill"}},
        {"0.5", "", {"NoFill", "ok", "NoFill", "ok"}},
        {"1", "NetworkTimeout", {"NetworkTimeout", "NetworkTimeout"}},
        {"1", "NotACode", {"Unspecified"}},
    };
    for (const Case& c : cases) {
        TestWorld world;  // a fresh network per case
        ScopedSetting rate("adNetworkFillRate", c.fillRate);
        ScopedSetting code("adNetworkLoadFailCode", c.failCode);
        // Fetched after the new world is made; the fixture's `net` belongs to the outer world.
        AdNetwork& n = AdNetwork::Current();
        n.SetSdkKey("k");
        n.Initialize(nullptr);
        world.StepSeconds(0.5);
        std::vector<std::string> seen;
        GameObject* o = GameObject::Create("Listener");
        AdUnitListener l;
        l.loaded = [&](const AdInfo&) { seen.push_back("ok"); };
        l.loadFailed = [&](const std::string&, AdErrorCode e) { seen.push_back(std::string(AdErrorCodeName(e))); };
        n.Subscribe(AdFormat::Rewarded, o, l);
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            // Every load gets its own unit name, because a load for a unit that is already ready
            // would be ignored and add no outcome.
            n.LoadAd(AdFormat::Rewarded, "unit" + std::to_string(i));
            world.StepSeconds(1.1);
        }
        EXPECT_EQ(seen, c.outcomes) << "fill " << c.fillRate << " code '" << c.failCode << "'";
    }
}

// These failures arrive on the next step and do not wait out the load delay. Start() clears the
// journal in between, so the second comparison sees only the second failure. The empty unit name
// leaves two colons side by side.
TEST_F(AdNetworkTest, LoadsBeforeStartOrWithoutAUnitFailLater) {
    Listen(AdFormat::Rewarded);
    net.LoadAd(AdFormat::Rewarded, "rv");
    EXPECT_TRUE(journal.empty());
    tw.Step();
    EXPECT_EQ(journal, (Journal{"loadFailed:rv:NotInitialized"}));
    Start();
    net.LoadAd(AdFormat::Rewarded, "");
    tw.Step();
    EXPECT_EQ(journal, (Journal{"loadFailed::InvalidAdUnit"}));
}

// Follows one rewarded ad from show to close. The countdown runs although the time scale is 0, so
// it does not depend on game time.
TEST_F(AdNetworkTest, RewardedCardPausesTheGameCountsDownAndRewardsBeforeItCloses) {
    Start();
    Listen(AdFormat::Rewarded);
    LoadReady(AdFormat::Rewarded, "rv");
    journal.clear();
    // Kept to prove that the game clock stands still under the card and moves again after it.
    double gameTime = Time::time();

    net.ShowAd("rv", "hint");
    TestAdCard* card = net.showingCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Time::timeScale(), 0);
    // Skip and close take turns: skip is offered while the countdown runs, close once it is done.
    EXPECT_FALSE(card->closeButton->gameObject()->activeSelf());
    EXPECT_TRUE(card->skipButton->gameObject()->activeSelf());
    EXPECT_EQ(card->countdownText->text, "3");
    tw.Step();
    EXPECT_EQ(journal, (Journal{"displayed:rv", "revenue:rv"}));

    // 1.5 s of the 3 s are left, and the text rounds up to "2".
    tw.StepSeconds(1.5);
    EXPECT_EQ(card->countdownText->text, "2");
    Tap(card->learnMoreButton.Get());
    // Together with the 1.5 s above and the two steps of the tap, this passes 3 s. The reward
    // comes when the countdown ends, before the card is closed.
    tw.StepSeconds(1.6);
    EXPECT_TRUE(card->countdownDone());
    EXPECT_TRUE(card->closeButton->gameObject()->activeSelf());
    EXPECT_FALSE(card->skipButton->gameObject()->activeSelf());
    EXPECT_EQ(journal, (Journal{"displayed:rv", "revenue:rv", "clicked:rv", "reward:rv"}));
    EXPECT_EQ(Time::time(), gameTime);  // no game time passed under the ad

    Tap(card->closeButton.Get());
    tw.Step();
    EXPECT_EQ(journal.back(), "hidden:rv");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(net.showingCard(), nullptr);
    EXPECT_EQ(CardsOnScreen(), 0);
    EXPECT_FALSE(net.IsAdReady("rv"));  // the ad is used up
    EXPECT_GT(Time::time(), gameTime);
}

// Skips after 1 s of the 3 s countdown. The further 5 s would reveal a reward that a still running
// countdown handed out late.
TEST_F(AdNetworkTest, SkippingARewardedCardForfeitsTheReward) {
    Start();
    Listen(AdFormat::Rewarded);
    LoadReady(AdFormat::Rewarded, "rv");
    journal.clear();
    net.ShowAd("rv");
    tw.StepSeconds(1);
    Tap(net.showingCard()->skipButton.Get());
    tw.StepSeconds(5);
    EXPECT_EQ(journal, (Journal{"displayed:rv", "revenue:rv", "hidden:rv"}));
}

// The close button still waits for the countdown, so 3.1 s must pass before it shows. Close() is
// called directly here and gives the same "hidden" as a tap on the button.
TEST_F(AdNetworkTest, InterstitialCardHasNoSkipAndNoReward) {
    Start();
    Listen(AdFormat::Interstitial);
    LoadReady(AdFormat::Interstitial, "inter");
    journal.clear();
    net.ShowAd("inter");
    TestAdCard* card = net.showingCard();
    EXPECT_FALSE(card->skipButton->gameObject()->activeSelf());
    tw.StepSeconds(3.1);
    EXPECT_TRUE(card->closeButton->gameObject()->activeSelf());
    card->Close();
    tw.Step();
    EXPECT_EQ(journal, (Journal{"displayed:inter", "revenue:inter", "hidden:inter"}));
}

// Three shows in one frame: the first gets the screen, and the other two fail with the same code,
// even the one for the unit already on screen.
TEST_F(AdNetworkTest, NeverShowsAnAdOverAnother) {
    Start();
    Listen(AdFormat::Rewarded);
    Listen(AdFormat::Interstitial);
    LoadReady(AdFormat::Rewarded, "rv");
    LoadReady(AdFormat::Interstitial, "inter");
    journal.clear();
    net.ShowAd("rv");
    net.ShowAd("inter");
    net.ShowAd("rv");
    tw.Step();
    EXPECT_EQ(CardsOnScreen(), 1);
    EXPECT_EQ(net.showingCard()->format(), AdFormat::Rewarded);
    EXPECT_EQ(journal, (Journal{"displayed:rv", "revenue:rv",
                                "displayFailed:inter:FullscreenAdAlreadyShowing",
                                "displayFailed:rv:FullscreenAdAlreadyShowing"}));
    EXPECT_TRUE(net.IsAdReady("inter"));  // refused, not used up
}

// A forced display failure spends the ad, unlike the refusal while another ad is showing. It puts
// up no card and leaves the time scale alone.
TEST_F(AdNetworkTest, DisplayFailureCodeUsesTheAdUpWithoutACard) {
    Start();
    Listen(AdFormat::Interstitial);
    LoadReady(AdFormat::Interstitial, "inter");
    journal.clear();
    ScopedSetting code("adNetworkDisplayFailCode", "NetworkError");
    net.ShowAd("inter");
    EXPECT_EQ(net.showingCard(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1);
    tw.Step();
    EXPECT_EQ(journal, (Journal{"displayFailed:inter:NetworkError"}));
    EXPECT_FALSE(net.IsAdReady("inter"));
    // The forced code is still set, yet the answer is AdNotReady, so readiness is checked before
    // the forced failure.
    net.ShowAd("inter");
    tw.Step();
    EXPECT_EQ(journal.back(), "displayFailed:inter:AdNotReady");
}

TEST_F(AdNetworkTest, CardDestroyedFromOutsideEndsTheShowAsAClose) {
    Start();
    Listen(AdFormat::Rewarded);
    LoadReady(AdFormat::Rewarded, "rv");
    journal.clear();
    // A scale other than 1 shows that the earlier value is restored and not simply reset to 1.
    Time::SetTimeScale(0.5f);
    net.ShowAd("rv");
    tw.Step();
    Destroy(net.showingCard()->gameObject());
    // Gives the destruction and the "hidden" that follows it time to come through. The countdown
    // had not ended, so there is no reward.
    tw.Step(2);
    EXPECT_EQ(journal, (Journal{"displayed:rv", "revenue:rv", "hidden:rv"}));
    EXPECT_FALSE(net.IsShowingFullscreen());
    EXPECT_EQ(Time::timeScale(), 0.5f);  // the game's own scale comes back
}

// Nobody calls LoadAd here: the configured unit loads once the network has started. With no
// listener set, the request and the fill are each remembered, and reading the flag clears it, so
// the second read is false.
TEST_F(AdNetworkTest, AppOpenUnitLoadsByItselfAndKeepsWhatNoOneHeard) {
    ScopedSetting unit("adUnitAppOpen", "open");
    Start();
    tw.StepSeconds(1.1);
    EXPECT_TRUE(net.IsAppOpenReady());
    EXPECT_TRUE(net.NeedSendTrackingRequest());
    EXPECT_FALSE(net.NeedSendTrackingRequest());
    EXPECT_TRUE(net.NeedSendTrackingFill());
    EXPECT_FALSE(net.NeedSendTrackingFill());

    net.SetAppOpenListener(owner, {[this] { journal.push_back("request"); },
                                   [this] { journal.push_back("fill"); },
                                   [this] { journal.push_back("closed"); }});
    net.ShowAppOpenAd();
    TestAdCard* card = net.showingCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->format(), AdFormat::AppOpen);
    EXPECT_FALSE(net.IsAppOpenReady());
    card->Close();
    tw.Step();
    // Closing starts the next load at once, so "request" follows "closed" in the same step, and
    // "fill" comes after the load delay.
    EXPECT_EQ(journal, (Journal{"closed", "request"}));
    tw.StepSeconds(1.1);
    EXPECT_EQ(journal, (Journal{"closed", "request", "fill"}));
    EXPECT_FALSE(net.NeedSendTrackingFill());  // heard, so nothing waits
}

// With a fill rate of 0 the first load fails after about a second. Once fill is back, the unit
// becomes ready within 6.5 s without any call from the test.
TEST_F(AdNetworkTest, AppOpenUnitRetriesAFailedLoad) {
    ScopedSetting unit("adUnitAppOpen", "open");
    ScopedSetting rate("adNetworkFillRate", "0");
    Start();
    tw.StepSeconds(2);
    EXPECT_FALSE(net.IsAppOpenReady());
    ScopedSetting rateBack("adNetworkFillRate", "1");
    tw.StepSeconds(6.5);
    EXPECT_TRUE(net.IsAppOpenReady());
}

// CreateBanner starts the load itself. ShowBanner comes too early to show anything, but the wish
// is kept, and the banner appears when its load ends.
TEST_F(AdNetworkTest, BannerShowsOnlyOnceLoadedAndHides) {
    Start();
    Listen(AdFormat::Banner);
    net.CreateBanner("ban", BannerPosition::BottomCenter, Color{0, 0, 0, 1});
    net.ShowBanner("ban");
    EXPECT_FALSE(net.IsBannerVisible("ban"));
    tw.StepSeconds(1.1);
    EXPECT_EQ(journal, (Journal{"loaded:ban"}));
    EXPECT_TRUE(net.IsBannerVisible("ban"));
    net.HideBanner("ban");
    EXPECT_FALSE(net.IsBannerVisible("ban"));
    EXPECT_FALSE(net.IsAdReady("ban"));  // banners are not full-screen ads
}

// Renders a real frame and samples two pixels. The game behind is pure green, so a low green value
// at the corner proves the dimming, and high red in the middle can only come from the card.
TEST_F(AdNetworkTest, CardCoversTheWholeScreenOverTheGame) {
    Start();
    LoadReady(AdFormat::Rewarded, "rv");
    // The game's own screen, a bright canvas, under the ad.
    auto* game = GameObject::Create("GameScreen")->AddComponent<Canvas>();
    auto* bg = GameObject::Create("Background", game->transform())->AddComponent<Image>();
    bg->color = Color{0, 1, 0, 1};
    net.ShowAd("rv");
    tw.Step(3);
    SDL_Surface* frame = Screenshot::RenderToSurface(tw.world, 360, 640);
    ASSERT_NE(frame, nullptr);
    if (const char* out = std::getenv("WH_AD_CARD_PNG")) IMG_SavePNG(frame, out);  // to look at it
    auto pixel = [&](int x, int y) {
        SDL_Color c{};
        Uint32 p = 0;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
        // Pitch is in bytes and a converted pixel takes four, so pitch / 4 is the row length in
        // pixels. With a pitch of 1440 that is 360, and pixel (5, 5) is at index 1805.
        p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        SDL_FreeSurface(s);
        return c;
    };
    SDL_Color corner = pixel(5, 5), middle = pixel(180, 150);
    // Freed only after both samples, since `pixel` reads the frame on each call.
    SDL_FreeSurface(frame);
    EXPECT_LT(corner.g, 60);  // the green game is dimmed away at the edges
    EXPECT_GT(middle.r, 200);  // the cream card in the middle
    EXPECT_GT(middle.b, 150);
}
