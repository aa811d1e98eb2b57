// Trick puzzles played through the headless host's finger on screens other than the 720x1280
// the templates were tuned on: a drop just inside a template's distance still wins, one just
// outside still does not, whether the window is half or one and a half times as big or a taller
// phone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/ui.h"
#include "puzzles/level_base_controller.h"
#include "puzzles/trick_fixture.h"

using engine::Vector2;

namespace {

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kScreens[] = {{360, 640}, {1080, 1920}, {1080, 2340}};

// Just inside and just outside a threshold, as fractions of it: far enough from 1 that reading
// the threshold as screen pixels at half or one and a half times the size lands on the wrong side.
constexpr float kInside = 0.75f;
constexpr float kOutside = 1.3f;

struct TrickScale : trick_test::TrickFixture {
    void BootAt(ScreenSize s) {
        Boot();
        engine::Screen::SetSize(s.width, s.height);
        host->StepFrame();
    }
    // Screen pixels per canvas unit for the part `name`.
    float PixelsPerUnit(const std::string& name) {
        auto* go = host->Find(name, true);
        engine::Canvas* canvas = go ? LevelBaseController::CanvasOf(go->transform()) : nullptr;
        EXPECT_NE(canvas, nullptr) << name;
        return canvas ? canvas->Scale() : 1;
    }
    // The screen point `units` canvas units from `from` towards `towards`.
    static Vector2 Along(Vector2 from, Vector2 towards, float units, float pixelsPerUnit) {
        Vector2 d = towards - from;
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        return from + d * (units * pixelsPerUnit / length);
    }
    static Vector2 FarthestCorner(Vector2 from) {
        float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        Vector2 best = from;
        for (Vector2 corner : {Vector2{0, 0}, Vector2{w, 0}, Vector2{0, h}, Vector2{w, h}})
            if (LevelBaseController::Distance(from, corner) >
                LevelBaseController::Distance(from, best))
                best = corner;
        return best;
    }
    static bool OnScreen(Vector2 p) {
        return p.x >= 0 && p.y >= 0 && p.x <= float(engine::Screen::width()) &&
               p.y <= float(engine::Screen::height());
    }
};

}  // namespace

TEST_F(TrickScale, ADropCountsAsOnTheTargetByTheSameDistanceAtEveryScreenSize) {
    struct Case {
        int puzzle;
        const char* dragged;
        const char* target;
    } cases[] = {
        {4, "QuestionDrag", "Bone"},   // the word dog onto the bone
        {12, "Milk", "Cow"},           // the milk to the mother cow
        {20, "QuestionDrag", "Bulb"},  // the word light onto the lamp
    };
    for (ScreenSize screen : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.puzzle) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            BootAt(screen);
            auto* level = Play<LevelBaseController>(c.puzzle);
            ASSERT_NE(level, nullptr);
            float delta = level->deltaDistance, scale = PixelsPerUnit(c.target);
            Vector2 target = At(c.target), start = At(c.dragged);
            // Dropped on the line from the target back to where the part starts, so the drag
            // never passes nearer the target than where it ends.
            ASSERT_GT(LevelBaseController::Distance(start, target) / scale, kOutside * delta);

            Vector2 outside = Along(target, start, kOutside * delta, scale);
            ASSERT_TRUE(OnScreen(outside));
            ASSERT_TRUE(host->DragObject(c.dragged, outside, 0.3));
            host->StepSeconds(1);
            EXPECT_TRUE(lm()->isGameplaying) << "let go outside the distance";
            EXPECT_EQ(Loses(), 1);
            EXPECT_TRUE(endGames.empty());

            ASSERT_TRUE(
                host->DragObject(c.dragged, Along(target, start, kInside * delta, scale), 0.3));
            host->StepSeconds(2);
            EXPECT_FALSE(lm()->isGameplaying) << "let go inside the distance";
            EXPECT_EQ(Loses(), 1);  // the right drag is no wrong move
            EXPECT_EQ(endGames, std::vector<bool>{true});
        }
    }
}

TEST_F(TrickScale, TheKidsArePulledFarEnoughApartByTheSameDistanceAtEveryScreenSize) {
    for (ScreenSize screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        BootAt(screen);
        auto* level = Play<LevelBaseController>(7);
        ASSERT_NE(level, nullptr);
        float delta = level->deltaDistance, scale = PixelsPerUnit("Girl");
        Vector2 boy = At("Boy"), girl = At("Girl");
        ASSERT_LT(LevelBaseController::Distance(boy, girl) / scale, kInside * delta);

        // Pulled away from the boy towards the screen's farthest corner (the distance is wider
        // than the screen), short of the distance: the lose sound, and she goes back.
        Vector2 corner = FarthestCorner(boy);
        Vector2 short_ = Along(boy, corner, kInside * delta, scale);
        ASSERT_TRUE(OnScreen(short_));
        ASSERT_TRUE(host->DragObject("Girl", short_, 0.3));
        host->StepSeconds(1);
        EXPECT_TRUE(lm()->isGameplaying) << "pulled short of the distance";
        EXPECT_EQ(Loses(), 1);
        EXPECT_NEAR(At("Girl").x, girl.x, 1e-2);

        Vector2 apart = Along(boy, corner, kOutside * delta, scale);
        ASSERT_TRUE(OnScreen(apart));
        ASSERT_TRUE(host->DragObject("Girl", apart, 0.3));
        host->StepSeconds(1);
        EXPECT_FALSE(lm()->isGameplaying) << "pulled past the distance";
        EXPECT_TRUE(Shown("Calm"));
        EXPECT_EQ(endGames, std::vector<bool>{true});
    }
}
