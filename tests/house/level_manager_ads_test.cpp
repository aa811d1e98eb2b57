// The play scene asks for the app-open ad once it has loaded, except for a brand-new player of
// test segment 1714.
#include <gtest/gtest.h>

#include "core/utils.h"
#include "house/level_manager.h"
#include "platform/app_pause.h"
#include "platform/scene.h"
#include "services/ads_fixture.h"

namespace {
struct PlaySceneAppOpen : ads_testing::AdsFixture {
    ads_testing::ScopedSetting openUnit{"adUnitAppOpen", "fixture-open-unit"};

    // The player came back from 30 s away once: the app-open ad is armed and may show.
    void Arm() {
        gm->LoadPlayerCreated();  // as the loading scene did; the tests then set the record up
        engine::SendApplicationPause(tw.world, true);
        tw.clock().Advance(30);
        engine::SendApplicationPause(tw.world, false);
        tw.Step();
        ASSERT_TRUE(service->isReadyToShowOpenAppAds);
        ASSERT_EQ(Card(), nullptr);
    }
    void OpenPlayScene() {
        engine::SceneManager::LoadScene("FixtureWidgets");
        tw.Step();  // the manager wakes in the scene just loaded
        engine::GameObject* house = engine::GameObject::Create("House");
        house->AddComponent<LevelManager>();
        tw.Step(2);
    }
    void TearDown() override { engine::SendApplicationPause(tw.world, false); }
};
}  // namespace

TEST_F(PlaySceneAppOpen, TheLoadedPlaySceneShowsTheAppOpenAd) {
    StartAds();
    Arm();
    GameManager::newPlayerData = true;  // new, but not of segment 1714
    OpenPlayScene();
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->format(), engine::AdFormat::AppOpen);
}

TEST_F(PlaySceneAppOpen, ANewPlayerOfSegment1714GetsNone) {
    StartAds();
    Arm();
    gm->dataCreatePlayer.testSegment = Utils::GetSegmentId(4);
    GameManager::newPlayerData = true;
    OpenPlayScene();
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(PlaySceneAppOpen, AReturningPlayerOfSegment1714StillGetsIt) {
    StartAds();
    Arm();
    gm->dataCreatePlayer.testSegment = Utils::GetSegmentId(4);
    GameManager::newPlayerData = false;
    OpenPlayScene();
    EXPECT_NE(Card(), nullptr);
}
