// Trick puzzles on the phone shapes players have (a 9:16 phone, a tall one and a 3:4 tablet):
// whatever the player must press or see is on screen and on top over the whole of it, so a press
// on the edge of a button never lands on the HUD under it and no star hides under the entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "puzzles/level23_controller_.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/trick_fixture.h"

using engine::Vector2;

namespace {

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{720, 1280}, {1080, 2340}, {768, 1024}};

struct TrickPhoneShapes : trick_test::TrickFixture {
    void BootAs(Shape s) {
        width = s.width;
        height = s.height;
        Boot();
    }
    // Where the honest finger would be refused on a rectangle (its middle, corners and edge
    // middles, a little inside the edge) when it means `meant`; empty when pressable everywhere.
    static std::string Refused(const engine::GameObject* meant, Vector2 centre, Vector2 half) {
        for (float fx : {-0.9f, 0.0f, 0.9f})
            for (float fy : {-0.9f, 0.0f, 0.9f}) {
                std::string why = app::HeadlessHost::WhyNotPressable(
                    meant, {centre.x + fx * half.x, centre.y + fy * half.y});
                if (!why.empty()) return why;
            }
        return {};
    }
};

}  // namespace

TEST_F(TrickPhoneShapes, TheNumberButtonsArePressableOverTheirWholeFace) {
    for (Shape s : kShapes) {
        BootAs(s);
        for (int puzzle : {5, 8, 10, 14}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " puzzle " +
                         std::to_string(puzzle));
            Play(puzzle);
            for (const char* name : {"Minus", "Plus", "Clear", "Accept"}) {
                engine::GameObject* button = host->Find(name);
                ASSERT_NE(button, nullptr) << name;
                auto* rect = button->GetComponent<engine::RectTransform>();
                engine::Canvas* canvas = LevelBaseController::CanvasOf(button->transform());
                ASSERT_TRUE(rect && canvas) << name;
                Vector2 half = rect->sizeDelta * (0.5f * canvas->Scale());
                EXPECT_EQ(Refused(button, LevelBaseController::PointOf(button->transform()), half),
                          "");
            }
            lm()->DestroyLevel();
            host->StepFrames(2);
        }
    }
}

TEST_F(TrickPhoneShapes, EveryStarOfTheNightSkyIsInViewAndUncovered) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        BootAs(s);
        auto* c = Play<Level23Controller_>(14);
        ASSERT_NE(c, nullptr);
        engine::Transform* sky = c->transform()->Find("Backdrop");
        ASSERT_NE(sky, nullptr);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        int stars = 0;
        for (auto& attached : lm()->objectAttachs)
            for (auto& child : attached->children()) {
                if (child->name.rfind("Star", 0) != 0) continue;
                ++stars;
                auto* sprite = child->GetComponent<engine::SpriteRenderer>();
                ASSERT_NE(sprite, nullptr);
                engine::Vector3 at = child->transform()->position();
                engine::Vector3 middle = cam->WorldToScreenPoint(at);
                engine::Vector3 edge = cam->WorldToScreenPoint(
                    {at.x + sprite->size.x / 2, at.y + sprite->size.y / 2, at.z});
                EXPECT_EQ(Refused(sky->gameObject(), {middle.x, middle.y},
                                  {edge.x - middle.x, edge.y - middle.y}),
                          "")
                    << child->name;
            }
        EXPECT_EQ(stars, c->result);
    }
}

// On a tall phone the strip above the puzzle's screen shows behind the HUD's level title: over
// the night sky it stays the house's light wall, so the dark title still reads.
TEST_F(TrickPhoneShapes, TheLevelTitleOverTheNightSkyStaysOnALightBand) {
    BootAs({1080, 2340});
    Play(14);
    engine::GameObject* title = host->Find("TextLevel");
    ASSERT_TRUE(title && title->activeInHierarchy());
    engine::UiFrame frame;
    engine::Canvas* canvas = LevelBaseController::CanvasOf(title->transform());
    ASSERT_TRUE(canvas && canvas->FrameOf(title->transform(), frame));
    // Beside the words, inside the title's row.
    Vector2 beside =
        canvas->CanvasToScreen(frame.toCanvas.Apply({frame.rect.x, frame.rect.center().y}));
    uint32_t rgb = PixelAt(beside);
    int r = int(rgb >> 16), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    EXPECT_GT(r + g + b, 3 * 180) << r << " " << g << " " << b;
}
