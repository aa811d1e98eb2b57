// The "test ad" card: what our ad network shows for a full-screen ad. It covers the screen and
// takes every tap, counts down in real time (the game under it is paused), then offers a close
// button; a rewarded card grants its reward when the countdown ends and, until then, offers a
// skip that forfeits it. A tap on "Learn more" counts as a click.
#pragma once

#include <string>

#include "platform/ad_network.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace engine {

class TestAdCard : public Component {
public:
    // Builds the card's object tree (a canvas over everything), kept across scene loads.
    static TestAdCard* Create(AdNetwork& network, AdFormat format, float countdownSeconds,
                              bool testMode);

    Ref<Button> closeButton, skipButton, learnMoreButton;
    Ref<Text> countdownText, titleText;
    Ref<Canvas> canvas;

    AdFormat format() const { return format_; }
    float remainingSeconds() const { return remaining_; }
    bool countdownDone() const { return done_; }
    bool rewardGranted() const { return rewarded_; }

    // Closes the card now. Before the countdown ends a rewarded card closes without reward.
    void Close();
    void Skip() { Close(); }
    void Click();

    void Update() override;

private:
    void Finish();

    AdNetwork* network_ = nullptr;
    AdFormat format_ = AdFormat::Interstitial;
    float remaining_ = 0;
    bool done_ = false, rewarded_ = false, closed_ = false;
};

}  // namespace engine
