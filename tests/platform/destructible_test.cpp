/*
 * Checks that stamping erases a sprite by lowering the alpha in its mask, and that the mask can be
 * read, rebuilt and drawn. The fixture writes small SVG images into temporary assets, MakeStain
 * turns one into a sprite with a built mask, and the tests call StampAll and then read AlphaAt or
 * RemainingAlpha. Two tests go further: one wipes the shipped stain through injected pointer
 * input, the other reads pixels of a rendered frame. Image and alpha caches outlast a test, so
 * each test begins by emptying them.
 */
#include "platform/destructible.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/screenshot.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {

// The viewBox has the same size as the image, so coordinates in the body are image pixels: x='50'
// in the default 100 wide picture is its middle.
std::string Svg(const std::string& body, int w = 100, int h = 100) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">" + body + "</svg>";
}

std::string Solid(const char* color = "#8B5A3C") {
    return Svg(std::string("<rect x='0' y='0' width='100' height='100' fill='") + color + "'/>");
}

class DestructibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sprite::ClearCache();
        AlphaMap::ClearCache();
        assets.Write("Textures/solid.svg", Solid());
        // Opaque on the right half only.
        assets.Write("Textures/right_half.svg",
                     Svg("<rect x='50' y='0' width='50' height='100' fill='#000'/>"));
    }
    void TearDown() override {
        Sprite::ClearCache();
        AlphaMap::ClearCache();
    }

    // An 8 x 8 unit opaque sprite with a mask of 10 cells per unit.
    DestructibleSprite* MakeStain(const char* name = "Stain", Vector3 at = {}) {
        // Sprite, size and resolution have to be set before Rebuild, which makes the mask from
        // them: 8 units at 10 cells each give 80 x 80 cells.
        auto* d = GameObject::Create(name)->AddComponent<DestructibleSprite>();
        d->transform()->localPosition = at;
        d->sprite = "Textures/solid";
        d->size = {8, 8};
        d->maskPixelsPerUnit = 10;
        d->Rebuild();
        return d;
    }

    TempAssets assets;
    TestWorld world;
};

TEST_F(DestructibleTest, AFiveByFiveStampAtAngleZeroErasesExactlyThatSquare) {
    DestructibleSprite* d = MakeStain();
    ASSERT_EQ(d->maskWidth(), 80);
    EXPECT_FLOAT_EQ(d->RemainingAlpha(), 1);
    EXPECT_EQ(Destructible::StampAll("Textures/solid", {0, 0}, {5, 5}, 0, 1), 1);
    // The square's edges lie at 2.5 units, halfway between two probes: 2.4 must be gone and 2.6
    // untouched, which holds each edge to within 0.1 unit, the width of one cell.
    for (Vector2 inside :
         {Vector2{0, 0}, {2.4f, 2.4f}, {-2.4f, 2.4f}, {2.4f, -2.4f}, {-2.4f, -2.4f}})
        EXPECT_EQ(d->AlphaAt(inside), 0) << inside.x << "," << inside.y;
    for (Vector2 outside : {Vector2{2.6f, 0}, {-2.6f, 0}, {0, 2.6f}, {0, -2.6f}, {3.9f, 3.9f}})
        EXPECT_EQ(d->AlphaAt(outside), 1) << outside.x << "," << outside.y;
    // 50 x 50 of the 80 x 80 cells are gone.
    EXPECT_NEAR(d->RemainingAlpha(), 1 - 2500.0 / 6400.0, 1e-6);
}

TEST_F(DestructibleTest, SizeAndAngleShapeTheErasedArea) {
    struct Case {
        Vector2 size;
        float degrees;
        Vector2 erased, kept;
    };
    // A 2 x 6 stamp reaches 1 unit across and 3 along its length. Turned by 45 degrees, its long
    // axis points to (-0.71, 0.71), so (-1.9, 1.9) lies 2.69 along it and goes, while (1.9, 1.9)
    // lies 2.69 across it and stays. Positive angles turn counter-clockwise.
    const Case cases[] = {
        {{2, 6}, 0, {0, 2.9f}, {1.1f, 0}},   // tall strip
        {{2, 6}, 90, {2.9f, 0}, {0, 1.1f}},  // turned a quarter: lies flat
        {{2, 6}, -90, {-2.9f, 0}, {0, -1.1f}},
        {{2, 6}, 45, {-1.9f, 1.9f}, {1.9f, 1.9f}},  // +y axis turned towards -x
    };
    for (const Case& c : cases) {
        DestructibleSprite* d = MakeStain();
        Destructible::StampAll("Textures/solid", {0, 0}, c.size, c.degrees, 1);
        EXPECT_EQ(d->AlphaAt(c.erased), 0) << c.degrees;
        EXPECT_EQ(d->AlphaAt(c.kept), 1) << c.degrees;
        Destroy(d->gameObject());
        world.Step();
    }
}

TEST_F(DestructibleTest, HardnessAndTheStampsOpacityDecideHowMuchGoes) {
    DestructibleSprite* d = MakeStain();
    Destructible::StampAll("Textures/solid", {0, 0}, {2, 2}, 0, 0.5f);
    EXPECT_NEAR(d->AlphaAt({0, 0}), 0.5f, 0.01f);
    // Hardness is subtracted, not multiplied: two stamps of 0.5 leave 1 - 0.5 - 0.5 = 0, where
    // scaling would leave 0.25.
    Destructible::StampAll("Textures/solid", {0, 0}, {2, 2}, 0, 0.5f);
    EXPECT_EQ(d->AlphaAt({0, 0}), 0);
    EXPECT_EQ(Destructible::StampAll("Textures/solid", {3, 3}, {1, 1}, 0, 0), 0);
    EXPECT_EQ(d->AlphaAt({3, 3}), 1);

    // Only where the stamp image is opaque: here its right half.
    Destructible::StampAll("Textures/right_half", {-2, -2}, {2, 2}, 0, 1);
    // The stamp spans x from -3 to -1 and its opaque half starts at -2, so -1.5 is erased and -2.5
    // lies under the transparent half.
    EXPECT_EQ(d->AlphaAt({-1.5f, -2}), 0);
    EXPECT_EQ(d->AlphaAt({-2.5f, -2}), 1);
}

TEST_F(DestructibleTest, OneStampReachesEverySpriteOfTheChosenLayersWhereverTheyAre) {
    DestructibleSprite* a = MakeStain("A");
    DestructibleSprite* b = MakeStain("B", {10, 0, 0});
    b->transform()->localScale = {0.5f, 0.5f, 1};  // 4 x 4 units on screen
    b->transform()->localEulerAngles = {0, 0, 30};
    DestructibleSprite* other = MakeStain("OtherLayer");
    other->sortingLayer = 3;
    DestructibleSprite* off = MakeStain("Off");
    off->gameObject()->SetActive(false);

    // The strip covers x from -1 to 11 and y from -0.5 to 0.5, which crosses all four sprites. Bit
    // n of the last argument stands for sorting layer n, so layer 3 is left out, and the inactive
    // object is passed over: A and B remain.
    EXPECT_EQ(Destructible::StampAll("Textures/solid", {5, 0}, {12, 1}, 0, 1, ~(1u << 3)), 2);
    EXPECT_EQ(a->AlphaAt({3.5f, 0}), 0);
    EXPECT_EQ(b->AlphaAt({9, 0}), 0);
    EXPECT_EQ(b->AlphaAt({10, 1}), 1);
    EXPECT_EQ(other->AlphaAt({3.5f, 0}), 1);
    off->gameObject()->SetActive(true);
    EXPECT_EQ(off->AlphaAt({3.5f, 0}), 1);
    // A stamp beside every sprite touches none.
    EXPECT_EQ(Destructible::StampAll("Textures/solid", {0, 30}, {5, 5}, 0, 1), 0);
}

TEST_F(DestructibleTest, RebuildBringsTheStainBack) {
    DestructibleSprite* d = MakeStain();
    Destructible::StampAll("Textures/solid", {0, 0}, {20, 20}, 0, 1);
    EXPECT_EQ(d->RemainingAlpha(), 0);
    d->Rebuild();
    EXPECT_EQ(d->RemainingAlpha(), 1);
}

TEST_F(DestructibleTest, MissingImagesAreLoggedAndChangeNothing) {
    LogCapture log;
    DestructibleSprite* d = MakeStain();
    EXPECT_EQ(Destructible::StampAll("Textures/nothing_here", {0, 0}, {5, 5}, 0, 1), 0);
    EXPECT_EQ(d->RemainingAlpha(), 1);
    EXPECT_TRUE(log.Contains("Textures/nothing_here"));

    auto* broken = GameObject::Create("Broken")->AddComponent<DestructibleSprite>();
    broken->sprite = "Textures/also_missing";
    broken->Rebuild();
    EXPECT_EQ(broken->RemainingAlpha(), 0);
    // One and not two: the sprite without an image does not count, and the good stain is still
    // stamped beside it.
    EXPECT_EQ(Destructible::StampAll("Textures/solid", {0, 0}, {5, 5}, 0, 1), 1);
    world.Step();  // draws nothing, breaks nothing
}

// Scrubbing as a story chapter does: while the pointer is held, stamp at it (5 x 5, hardness 1)
// and call the stain clean on the first frame its remaining alpha is below 0.0001.
struct Scrubber : Component {
    Ref<DestructibleSprite> stain;
    // -1 stands for not yet; cleanFrame also ends the scrubbing, as Update returns early once it
    // is set.
    long long cleanFrame = -1, lastStampFrame = -1;
    float alphaBeforeClean = 1;
    void Update() override {
        if (!Input::GetMouseButton(0) || cleanFrame >= 0) return;
        Vector3 p = Camera::ScreenToWorldOnPlane(Input::mousePosition());
        if (Destructible::StampAll("Textures/Stains/stamp", p, {5, 5}, 0, 1) > 0)
            lastStampFrame = Time::frameCount();
        // Read in the same Update as the stamp, so the value has to include the wipe just made. A
        // value left over from the frame before would put cleanFrame later than lastStampFrame.
        if (stain->RemainingAlpha() < 0.0001f) {
            cleanFrame = Time::frameCount();
        } else {
            alphaBeforeClean = stain->RemainingAlpha();
        }
    }
};

TEST(DestructibleScrub, TheShippedStainComesCleanOnTheFrameOfTheLastWipe) {
    Sprite::ClearCache();
    AlphaMap::ClearCache();
    TestWorld world;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->localPosition = {0, 0, -10};
    auto* stain = GameObject::Create("Stain")->AddComponent<DestructibleSprite>();
    stain->sprite = "Textures/Stains/stain";
    world.Step();
    ASSERT_GT(stain->maskWidth(), 0);
    auto* scrub = GameObject::Create("Scrub")->AddComponent<Scrubber>();
    scrub->stain = stain;

    // Zigzag wipes across the stain (3 x 2 units) until it is clean.
    Vector3 a = cam->WorldToScreenPoint({-1.8f, 1.2f, 0}),
            b = cam->WorldToScreenPoint({1.8f, -1.2f, 0});
    Input::InjectPointer(PointerPhase::Down, {a.x, a.y});
    world.Step();
    int frames = 0;
    // At most 17 rows of 21 points, the rows 0.15 units apart. Even rows run from a to b and odd
    // rows back, so the pointer does not jump across the stain between rows.
    for (int row = 0; row <= 16 && scrub->cleanFrame < 0; ++row) {
        float y = a.y + (b.y - a.y) * row / 16.0f;
        for (int i = 0; i <= 20 && scrub->cleanFrame < 0; ++i, ++frames) {
            float t = i / 20.0f;
            float x = row % 2 ? b.x + (a.x - b.x) * t : a.x + (b.x - a.x) * t;
            Input::InjectPointer(PointerPhase::Move, {x, y});
            world.Step();
        }
    }
    Input::InjectPointer(PointerPhase::Up, {b.x, b.y});
    world.Step();

    ASSERT_GE(scrub->cleanFrame, 0) << "still " << stain->RemainingAlpha() << " after " << frames;
    EXPECT_EQ(scrub->cleanFrame, scrub->lastStampFrame);
    EXPECT_GE(scrub->alphaBeforeClean, 0.0001f);
    EXPECT_LT(stain->RemainingAlpha(), 0.0001f);
}

TEST_F(DestructibleTest, DrawsWhatIsLeftOfTheMask) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->localPosition = {0, 0, -10};
    cam->backgroundColor = {0, 0, 1, 1};
    assets.Write("Textures/red.svg", Solid("#FF0000"));
    auto* d = GameObject::Create("Stain")->AddComponent<DestructibleSprite>();
    d->sprite = "Textures/red";
    d->size = {4, 4};
    world.Step();
    Destructible::StampAll("Textures/solid", {-1, 0}, {2, 4}, 0, 1);  // the left half goes

    SDL_Surface* shot = Screenshot::RenderToSurface(world.world, 720, 1280);
    ASSERT_NE(shot, nullptr);
    auto pixel = [&](float wx, float wy) {
        Vector3 s = cam->WorldToScreenPoint({wx, wy, 0});
        // Screen y grows upwards from the bottom, surface rows downwards from the top: screen y
        // 640 is row 1280 - 1 - 640 = 639.
        int x = int(s.x), y = 1280 - 1 - int(s.y);
        // The pitch is in bytes, so the row is found on a byte pointer before the cast to 32 bit
        // pixels.
        Uint32 v =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x];
        Uint8 r, g, b;
        SDL_GetRGB(v, shot->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(pixel(1, 0), (std::array<int, 3>{255, 0, 0}));   // kept
    EXPECT_EQ(pixel(-1, 0), (std::array<int, 3>{0, 0, 255}));  // erased: background shows
    SDL_FreeSurface(shot);
}

}  // namespace
