// The view on screens of other shapes than 9:16: it never shows bare background just past the
// room's edge, but a pan well past the edge (to the next room) is left alone.
#include <gtest/gtest.h>

#include "app/headless_host.h"
#include "house/camera_move_controller.h"
#include "house/level_manager.h"
#include "platform/camera.h"
#include "story/chapter_steps.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

TEST(CameraFit, AViewThatGrazesTheRoomsEdgeIsKeptInsideAndAPanToTheNextRoomIsNot) {
    struct Case {
        int width, height;
        float x;          // asked for, in the living room (its edges at -7.2 and 7.2)
        float expected;   // where the camera stands
    } cases[] = {
        {768, 1024, 3.7f, 7.2f - 4.8f},    // a tablet: the wider view comes in off the edge
        {768, 1024, -3.0f, -2.4f},         // inside at either width but the left edge
        {768, 1024, 0.0f, 0.0f},           // well inside: untouched
        {768, 1024, 10.8f, 10.8f},         // a look into the bedroom: untouched
        {720, 1280, 3.9f, 3.6f},           // 9:16: a graze of 0.3 past the edge comes in too
        {720, 1280, 3.6f, 3.6f},           // 9:16 at the edge: untouched
        {1080, 2340, 3.7f, 3.6f},          // a tall phone has the design width
    };
    for (const Case& c : cases) {
        testing_support::TempDataDir data;
        testing_support::WriteFinishedStory();
        app::Options o;
        o.headless = true;
        o.scene = "ModePlay";
        o.dataDir = data.dir().string();
        o.width = c.width;
        o.height = c.height;
        app::HeadlessHost host(o);
        host.StepSeconds(0.5);
        ASSERT_EQ(LevelManager::currentHousePosition, HousePosition::LivingRoom);
        chapter::PutCameraX(c.x);
        EXPECT_NEAR(chapter::CameraAt().x, c.expected, 1e-3)
            << c.width << "x" << c.height << " asked " << c.x;
    }
}
