// A scripted walk along a route turns the walker to face each leg, so no route is walked
// backwards whichever way the script faced the MC before it set off.
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "story/chapter_steps.h"
#include "support/test_world.h"

using engine::Vector3;

TEST(ChapterWalks, AWalkerFacesEachLegOfItsRoute) {
    testing_support::TestWorld tw;
    engine::GameObject* owner = engine::GameObject::Create("Script");
    engine::GameObject* mc = engine::GameObject::Create("Walker");
    mc->transform()->localEulerAngles = chapter::kFacingRight;
    // Left 4 units, then right 2: a second each.
    bool done = false;
    chapter::MovePath(owner->transform(), mc->transform(), {{-4, 0, 0}, {-2, 0, 0}}, 2,
                      [&] { done = true; });
    struct Look {
        double at;
        float facing;
    } looks[] = {{0.5, chapter::kFacingLeft.y}, {0.6, chapter::kFacingLeft.y},
                 {1.5, chapter::kFacingRight.y}};
    double t = 0;
    for (const Look& l : looks) {
        tw.StepSeconds(l.at - t);
        t = l.at;
        EXPECT_EQ(mc->transform()->localEulerAngles.y, l.facing) << "at " << l.at << " s";
    }
    tw.StepSeconds(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(mc->transform()->position().x, -2, 1e-3);
}
