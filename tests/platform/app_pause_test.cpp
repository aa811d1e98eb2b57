/*
 * Sends app pause and resume to a small tree of objects and checks who hears it and whether the
 * sound is held.
 */
#include "platform/app_pause.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "support/test_world.h"

using namespace engine;

namespace {
struct PauseProbe : Component, ApplicationPauseHandler {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
}  // namespace

TEST(ApplicationPause, ReachesActiveHandlersOnceAndHoldsTheSound) {
    testing_support::TestWorld tw;
    // With no device set, sound goes to the silent one, whose pause flag can be read back.
    Audio::SetDevice(nullptr);
    auto* a = GameObject::Create("A")->AddComponent<PauseProbe>();
    auto* off = GameObject::Create("Off")->AddComponent<PauseProbe>();
    // An inactive object must hear neither the pause nor the resume.
    off->gameObject()->SetActive(false);
    // A child object shows that the notice also reaches handlers below the root.
    auto* kid = GameObject::Create("Kid", a->transform())->AddComponent<PauseProbe>();

    SendApplicationPause(tw.world, true);
    SendApplicationPause(tw.world, true);  // no change, no notice
    EXPECT_TRUE(Audio::Silent()->appPaused());
    SendApplicationPause(tw.world, false);
    EXPECT_FALSE(Audio::Silent()->appPaused());
    EXPECT_EQ(a->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(kid->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->heard.empty());
    EXPECT_FALSE(IsApplicationPaused());
}
