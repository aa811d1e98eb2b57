/*
 * Puts the MC prefab into a stepped test world and checks its skin, walking, saving and animations
 * from the outside. The fixture spawns a new MC for each test and steps the world once before
 * anything is read, because the parts are fetched and the skin is built in that step. Tests then
 * give an order, let simulated time pass, and read the skeleton slots, the transform, the arrival
 * counter and the saved player data. Free walking is on after SetUp, so a test that wants scripted
 * movement turns it off itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::TempDataDir;
using testing_support::TestWorld;

namespace {
struct MCFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the data folder exists before
    // the world and outlives it.
    TempDataDir data;
    TestWorld tw;
    MCController* mc = nullptr;
    int arrivals = 0;

    void SetUp() override {
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Characters/MC"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use mc without a
        // null check.
        ASSERT_NE(go, nullptr);
        mc = go->GetComponent<MCController>();
        ASSERT_NE(mc, nullptr);
        tw.Step();  // Start: parts fetched, skin built
        mc->ActiveAI(true);
    }
    // The image a slot of the MC shows now ("" for none).
    std::string Shown(const char* slot) {
        // The slot name must exist in the skeleton; just a slot without an attachment gives the
        // empty string.
        engine::Skeleton* s = mc->mcSkeleton();
        const engine::AttachmentData* a = s->ShownAttachment(*s->FindSlot(slot));
        return a ? a->image.path : "";
    }
    std::string Animation() { return mc->mcAnimState()->CurrentAnimationName(0); }
    engine::Vector3 Pos() { return mc->transform()->position(); }
    void Walk(float x, float y, bool save = true) {
        mc->SetTargetPos(x, y, 0, save, [this] { ++arrivals; });
    }
};
}  // namespace

TEST_F(MCFixture, EveryNameTheGameUsesIsInTheSkeleton) {
    const engine::SkeletonData& data = mc->mcSkeleton()->data();
    for (const char* anim : {"Idle", "Walk", "Happy Dance", "Thinking", "Bend_Down", "Sit Down"})
        EXPECT_NE(data.FindAnimation(anim), nullptr) << anim;
    for (const char* skin :
         {"Clothes/Skin _Default", "Emotions/Default_Emotion", "Emotions/Smile", "Emotions/Angry",
          "Shoes/Shoes_Default_Walk", "Shoes/Shoes_Default_Idle"})
        EXPECT_NE(data.FindSkin(skin), nullptr) << skin;
}

TEST_F(MCFixture, SkinPartsCombineAndTheAddedEmotionIsNotKept) {
    EXPECT_EQ(mc->mcSkin->name(), "default");
    EXPECT_EQ(Shown("torso"), "Skeletons/MC/parts/shirt");
    EXPECT_EQ(Shown("face"), "Skeletons/MC/parts/face_default");
    EXPECT_EQ(Shown("footFront"), "Skeletons/MC/parts/shoe_idle");
    EXPECT_EQ(Shown("glasses"), "");

    mc->setEmotionSkin("Emotions/Smile");
    EXPECT_EQ(Shown("face"), "Skeletons/MC/parts/face_smile");
    mc->setGlassSkin("Glasses/Glasses_Round");
    EXPECT_EQ(Shown("glasses"), "Skeletons/MC/parts/glasses");
    mc->setGlassSkin("");
    EXPECT_EQ(Shown("glasses"), "");

    // The addition covers the smile without replacing the chosen emotion, so the rebuild below
    // returns to face_smile and not to face_default.
    mc->addEmotionSkin("Emotions/Angry");
    EXPECT_EQ(Shown("face"), "Skeletons/MC/parts/face_angry");
    mc->setShooesSkin(MCController::SHOES_WALK);  // any rebuild drops the addition
    EXPECT_EQ(Shown("face"), "Skeletons/MC/parts/face_smile");
    EXPECT_EQ(Shown("footBack"), "Skeletons/MC/parts/shoe_walk");

    mc->ResetDefault();
    EXPECT_EQ(Shown("face"), "Skeletons/MC/parts/face_default");
    EXPECT_EQ(Shown("footBack"), "Skeletons/MC/parts/shoe_idle");
}

TEST_F(MCFixture, AWalkArrivesIdlesSavesAndCallsBackOnce) {
    Walk(3, 1);
    EXPECT_TRUE(mc->walking);
    EXPECT_EQ(Animation(), "Walk");
    EXPECT_EQ(Shown("footFront"), "Skeletons/MC/parts/shoe_walk");
    // 0.3 s is still on the way; 2.3 s in total is past the arrival.
    tw.StepSeconds(0.3);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(mc->transform()->localEulerAngles.y, 0);  // walking right faces right
    tw.StepSeconds(2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(mc->walking);
    EXPECT_EQ(Animation(), "Idle");
    EXPECT_EQ(Shown("footFront"), "Skeletons/MC/parts/shoe_walk");  // the walking shoes stay on
    auto saved = PlayerDataPrefabs::LAST_PLAYER_POS();
    ASSERT_TRUE(saved);
    // A walk may end slightly off its target: a saved x of 2.95 passes, 2.9 does not.
    EXPECT_NEAR(saved->x, 3, 0.06);
    EXPECT_NEAR(saved->y, 1, 0.06);
    // Another second of standing at the target must not fire the callback again.
    tw.StepSeconds(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(MCFixture, WalkingLeftFacesLeftAndTheRotationIsSaved) {
    // The saved room comes from this static, so it is set before the walk can arrive.
    LevelManager::currentHousePosition = HousePosition::BedRoom;
    Walk(-2, 0);
    tw.StepSeconds(2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(mc->transform()->localEulerAngles.y, 180);
    EXPECT_EQ(PlayerDataPrefabs::LAST_PLAYER_ROTATE()->y, 180);
    EXPECT_EQ(PlayerDataPrefabs::LAST_HOUSE_POSITION(), HousePosition::BedRoom);
}

TEST_F(MCFixture, AWalkToWhereItStandsArrivesWithoutWalking) {
    engine::Vector3 at = Pos();
    Walk(at.x, at.y);
    tw.Step(2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(Animation(), "Idle");
    EXPECT_TRUE(PlayerDataPrefabs::LAST_PLAYER_POS().has_value());
    EXPECT_NEAR(Pos().x, at.x, 1e-4);
}

TEST_F(MCFixture, ASecondOrderReplacesTheCallbackAndTheSaveFlag) {
    int first = 0;
    mc->SetTargetPos(2, 0, 0, true, [&] { ++first; });
    // Three steps put the first walk under way, so the second order replaces a running walk. The
    // first callback is dropped, not called early.
    tw.Step(3);
    Walk(-1, 0, false);
    tw.StepSeconds(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_POS().has_value());
}

TEST_F(MCFixture, WithFreeWalkingOffScriptsKeepTheFacingAndArrivalWaits) {
    mc->ActiveAI(false);
    mc->transform()->SetPosition({-3, 0, 0});  // a scripted move to the left
    tw.Step(2);
    EXPECT_EQ(mc->transform()->localEulerAngles.y, 0);

    mc->ActiveAI(true);
    Walk(-3.5f, 0);
    // The order is given first and free walking is switched off before a step passes, so the walk
    // stays pending until ActiveAI(true) lets it finish.
    mc->ActiveAI(false);
    tw.StepSeconds(1);
    EXPECT_EQ(arrivals, 0);  // the walker is stopped and the MC does not look
    mc->ActiveAI(true);
    tw.StepSeconds(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(MCFixture, APlayedAnimationCallsItsFinishOnce) {
    int done = 0;
    mc->PlayAnimation("Happy Dance", [&] { ++done; });
    EXPECT_EQ(Animation(), "Happy Dance");
    // The clip must end between 0.8 s and 1.8 s after its start for both checks to hold.
    tw.StepSeconds(0.8);
    EXPECT_EQ(done, 0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(done, 1);
    // No callback is passed here, so done staying at 1 shows that the earlier one is not carried
    // over to the next animation.
    mc->PlayAnimation("Sit Down", true);
    tw.StepSeconds(2);
    EXPECT_EQ(done, 1);
}

TEST_F(MCFixture, PlacingTheMCLeavesNoWalkBehind) {
    Walk(4, 0);
    tw.Step(5);
    // PlaceAt has to cancel the walk to x = 4 as well as move the MC; a leftover order would pull
    // it off -2 or raise arrivals.
    mc->PlaceAt({-2, 1, 0}, {0, 180, 0});
    tw.StepSeconds(2);
    EXPECT_NEAR(Pos().x, -2, 1e-4);
    EXPECT_EQ(mc->transform()->localEulerAngles.y, 180);
    EXPECT_EQ(arrivals, 0);
}
