/*
 * Exercises the cat made from the shared prefab: the skin picked by its id, the animation and its
 * speed, walks to a node, and the drawing order relative to the MC. Callbacks and positions are
 * checked after stepping simulated time, since walks and one-shot animations end during frames.
 * The skeleton data is also checked by itself, so that the skins and animations the controller
 * asks for by name exist.
 */
#include <gtest/gtest.h>

#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "support/game_fixture.h"

using testing_support::GameFixture;

namespace {
struct CatFixture : ::testing::Test {
    GameFixture game{false};

    // The id is set first, then the AI is switched on, and last the cat is put at the origin in a
    // looping Idle. The walking cases rely on that starting point.
    MCCatController* MakeCat(int id) {
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Characters/Cat"));
        EXPECT_NE(go, nullptr);
        auto* cat = go->GetComponent<MCCatController>();
        cat->InitCat(id);
        cat->ActiveAI(true);
        cat->ChangeAnimation(MCCatAnimType::Idle, true, {0, 0, 0}, {0, 0, 0});
        return cat;
    }
    // Track 0 is the one on which ChangeAnimation's result is read.
    std::string Animation(MCCatController* cat) {
        return cat->skeAnimation->state().CurrentAnimationName(0);
    }
};
}  // namespace

TEST_F(CatFixture, CatsFromOneTemplateWearTheSkinOfTheirId) {
    MCCatController* first = MakeCat(0);
    MCCatController* fourth = MakeCat(4);
    // Id 0 wears the plain "Cat"; the other id tested adds its number after an underscore.
    EXPECT_EQ(first->skeAnimation->skeleton().skin()->name(), "Cat");
    EXPECT_EQ(fourth->skeAnimation->skeleton().skin()->name(), "Cat_4");
    EXPECT_EQ(fourth->transform()->localScale.x, 2);
}

TEST_F(CatFixture, TwelveDistinctSkinsAndEveryAnimationKind) {
    auto data = engine::SkeletonData::Load("Skeletons/Cat/cat");
    ASSERT_FALSE(data->empty()) << data->error();
    // Holds the picture path of each skin's body. Two ids sharing a picture would leave fewer than
    // 12 entries, even if their skin names differ.
    std::set<std::string> bodies;
    int body = data->FindSlot("body")->index;
    for (int id = 0; id < 12; ++id) {
        const engine::Skin* skin = data->FindSkin(MCCatController::SkinNameOf(id));
        ASSERT_NE(skin, nullptr) << id;
        bodies.insert(skin->GetAttachment(body, "body")->image.path);
    }
    EXPECT_EQ(bodies.size(), 12u);
    // Finish is the upper bound of the kinds checked, so a kind added after it needs a new bound.
    for (int k = 0; k <= int(MCCatAnimType::Finish); ++k)
        EXPECT_NE(data->FindAnimation(AnimationNameOf(MCCatAnimType(k))), nullptr) << k;
}

TEST_F(CatFixture, RunPlaysAtHalfSpeedAndOtherKindsAtFull) {
    MCCatController* cat = MakeCat(2);
    cat->ChangeAnimation(MCCatAnimType::Run, true, {1, 2, 0}, {0, 180, 0});
    EXPECT_EQ(Animation(cat), "Run");
    EXPECT_FLOAT_EQ(cat->skeAnimation->timeScale, 0.5f);
    EXPECT_EQ(cat->transform()->position().x, 1);
    EXPECT_EQ(cat->transform()->localEulerAngles.y, 180);
    // Played after Run on purpose: the half speed has to be put back, or later animations would
    // stay slow.
    cat->ChangeAnimation(MCCatAnimType::Scratch, true, {1, 2, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(cat->skeAnimation->timeScale, 1.0f);
}

TEST_F(CatFixture, JumpOnePlaceOnceCallsFinishAndLoopedNever) {
    MCCatController* cat = MakeCat(0);
    int done = 0;
    cat->ChangeAnimation(MCCatAnimType::JumpOnePlace, false, {0, 0, 0}, {0, 0, 0}, [&] { ++done; });
    EXPECT_EQ(Animation(cat), "Jump One Place");
    game.world->StepSeconds(2);
    EXPECT_EQ(done, 1);
    // A looping animation has no end to report, so the count must stay at 1 through several more
    // seconds.
    cat->ChangeAnimation(MCCatAnimType::JumpOnePlace, true, {0, 0, 0}, {0, 0, 0}, [&] { ++done; });
    game.world->StepSeconds(3);
    EXPECT_EQ(done, 1);
}

// A turn of 0 faces right and 180 faces left. The cat starts at x = 0, so the node at 0 is neither
// side and counts as left; its y of 0.5 still gives the cat a way to go.
TEST_F(CatFixture, WalksFaceTheNodeRunAndArriveOnce) {
    struct Case {
        float nodeX;
        float facing;
    } cases[] = {{3, 0}, {0, 180}, {-3, 180}};
    for (const Case& c : cases) {
        MCCatController* cat = MakeCat(1);
        engine::GameObject* node = engine::GameObject::Create("Point1");
        node->transform()->SetPosition({c.nodeX, 0.5f, 0});
        int arrived = 0;
        cat->SetTargetPos(node->transform(), [&] { ++arrived; });
        EXPECT_EQ(cat->transform()->localEulerAngles.y, c.facing) << c.nodeX;
        EXPECT_TRUE(cat->moving);
        EXPECT_EQ(Animation(cat), "Run");
        game.world->StepSeconds(3);
        EXPECT_EQ(arrived, 1) << c.nodeX;
        EXPECT_FALSE(cat->moving);
        EXPECT_EQ(Animation(cat), "Idle");
        // Arrival allows a small distance from the node instead of an exact match.
        EXPECT_NEAR(cat->transform()->position().x, c.nodeX, 0.06);
        // One more second shows that standing at the node does not report the arrival again.
        game.world->StepSeconds(1);
        EXPECT_EQ(arrived, 1);
        engine::Destroy(cat->gameObject());
    }
}

TEST_F(CatFixture, DrawnBehindTheMCWhenHigherOnScreen) {
    engine::GameObject* house = engine::GameObject::Create("House");
    // The house stays inactive until mcController is set, so the manager and the MC below it wake
    // with the link in place.
    house->SetActive(false);
    LevelManager* lm = house->AddComponent<LevelManager>();
    engine::GameObject* mcObject = engine::Instantiate(
        engine::Resources::LoadPrefab("Prefabs/Characters/MC"), house->transform());
    lm->mcController = mcObject->GetComponent<MCController>();
    house->SetActive(true);
    game.Step(3);  // the manager places the MC in its first frames; move it after that
    lm->mcController->PlaceAt({0, -2, 0}, {0, 0, 0});

    // The MC stands at y = -2. A cat at -1 is higher on screen, thus farther away, and goes behind
    // him; one at -3 goes in front, and so does one at exactly -2.
    MCCatController* cat = MakeCat(3);
    struct Case {
        float y;
        int order;
    } cases[] = {{-1, MCCatController::SORTING_BEHIND_MC},
                 {-3, MCCatController::SORTING_BEFORE_MC},
                 {-2, MCCatController::SORTING_BEFORE_MC}};
    for (const Case& c : cases) {
        cat->ChangeAnimation(MCCatAnimType::Idle, true, {1, c.y, 0}, {0, 0, 0});
        // The order is read after a frame has run, since the cat's height has only just been
        // changed.
        game.Step();
        EXPECT_EQ(cat->skeAnimation->sortingOrder, c.order) << c.y;
    }
}
