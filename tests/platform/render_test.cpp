/*
 * Draws small scenes of one-colour and two-colour SVG art on SDL software renderers and reads
 * pixels, draw records and raster counts back. Most tests go through RenderSystem: they place
 * sprites in a fresh world, draw one or more frames, and compare what shows with what the texture
 * cache says it made. Single pictures come from a screenshot surface, while tests of caching and
 * raster workers draw many frames into one lasting target. That target has to be detached from the
 * render system before its renderer is destroyed. The last tests look at size parsing, the cache's
 * memory budget and the kept layer of still sprites.
 */
#include "platform/render.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {

// A 100 x 100 SVG of one colour; with `split` the right half is `right`.
std::string SolidSvg(const char* color, const char* right = nullptr) {
    std::string s =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";
    s += std::string(R"(<rect x="0" y="0" width="100" height="100" fill=")") + color + R"("/>)";
    // Painted over the first rectangle from x = 50 to 100, so `color` is left showing on the left
    // half only. The visible halves tell a mirrored picture from a plain one.
    if (right)
        s += std::string(R"(<rect x="50" y="0" width="50" height="100" fill=")") + right + R"("/>)";
    return s + "</svg>";
}

struct Pixel {
    int r, g, b;
};

// Reads one pixel straight from surface memory. The row is found in bytes through the pitch, then
// x indexes 32-bit values, so the surface must have four bytes per pixel and (x, y) must lie
// inside it. SDL_GetRGB uses the surface's own format, so the channel order does not matter to
// callers; alpha is dropped.
Pixel At(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

// Each channel may be off by up to `tolerance` on its own. The checks of half-transparent colours
// pass 20, those of baked tints 6.
bool Near(Pixel p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

// Gives each test its own art files, world and camera. World (x, y) lands on pixel (360 + 100x,
// 640 - 100y) of the 720 x 1280 frame, so a sprite at (1, 2) is centred on (460, 440); the pixel
// positions in the tests come from this.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sprite cache is reached through static calls and so outlasts a test. Emptying it
        // before and after keeps art loaded under names such as Textures/red from carrying over
        // into a test that writes its own files.
        Sprite::ClearCache();
        assets.Write("Textures/red.svg", SolidSvg("#FF0000"));
        assets.Write("Textures/blue.svg", SolidSvg("#0000FF"));
        assets.Write("Textures/halves.svg", SolidSvg("#FF0000", "#0000FF"));
        assets.Write("Textures/broken.svg", "<svg width='10' height='10'><rect");  // cut short
        assets.Write("Textures/garbage.png", "not a png at all");
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform()->localPosition = {0, 0, -10};
        // Opaque green is in none of the art, so a pixel of (0, 255, 0) means that nothing was
        // drawn there.
        cam->backgroundColor = {0, 1, 0, 1};
    }
    void TearDown() override { Sprite::ClearCache(); }

    // The path doubles as the object's name. With no size or scale set, the 100 x 100 art covers 1
    // x 1 unit, which is 100 x 100 pixels in the test frame.
    SpriteRenderer* Add(const char* sprite, Vector3 at, int order = 0, int layer = 0) {
        auto* go = GameObject::Create(sprite);
        go->transform()->localPosition = at;
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
        sr->sortingLayer = layer;
        return sr;
    }

    // The frame at 720 x 1280: the design frame at 100 pixels per unit, origin at the centre.
    SDL_Surface* Frame() { return Screenshot::RenderToSurface(tw.world, 720, 1280); }

    // Members are built in this order and destroyed in reverse, so the asset files are set up
    // before the world and outlive it.
    TempAssets assets;
    TestWorld tw;
};

}  // namespace

TEST_F(RenderTest, SpritesDrawBySortingLayerThenOrderThenDepthThenHierarchy) {
    struct Case {
        int redLayer, redOrder;
        float redZ;
        int blueLayer, blueOrder;
        float blueZ;
        bool redOnTop;
    };
    const Case cases[] = {
        {0, 5, 0, 0, 1, 0, true},                             // higher order on top
        {0, 1, 0, 0, 5, 0, false}, {1, 0, 0, 0, 9, 0, true},  // the layer outranks the order
        {0, 0, -1, 0, 0, 0, true},  // same order: nearer the camera (smaller z) on top
        {0, 0, 0, 0, 0, 0, false},  // all equal: the later object (blue) on top
    };
    for (const Case& c : cases) {
        // Red is created before blue in each case, which makes blue the later object in the
        // hierarchy. The last case, with layer, order and depth all equal, depends on this.
        auto* red = Add("Textures/red", {0, 0, c.redZ}, c.redOrder, c.redLayer);
        auto* blue = Add("Textures/blue", {0, 0, c.blueZ}, c.blueOrder, c.blueLayer);
        SDL_Surface* s = Frame();
        ASSERT_NE(s, nullptr);
        // The centre pixel lies inside both sprites, which cover 310..410 across and 590..690
        // down, so it shows whichever was drawn last.
        Pixel p = At(s, 360, 640);
        EXPECT_TRUE(c.redOnTop ? Near(p, 255, 0, 0) : Near(p, 0, 0, 255))
            << "case red " << c.redLayer << "/" << c.redOrder << "/" << c.redZ << ": " << p.r << ","
            << p.g << "," << p.b;
        EXPECT_TRUE(Near(At(s, 10, 10), 0, 255, 0)) << "camera background";
        // The surface from Frame() belongs to the caller and is freed once its pixels have been
        // read.
        SDL_FreeSurface(s);
        Destroy(red->gameObject());
        Destroy(blue->gameObject());
        // The two sprites are destroyed and the world stepped before the next case, so that its
        // pair is not drawn among leftovers.
        tw.Step();
    }
}

TEST_F(RenderTest, PlacesSizesFlipsAndTintsInWorldUnits) {
    // 1 x 1 unit sprite (100 px) at (1, 2): pixels 410..510 across, 390..490 down.
    auto* sr = Add("Textures/halves", {1, 2, 0});
    SDL_Surface* s = Frame();
    // The sprite's middle is at x = 460: 420 falls in the red left half, 500 in the blue right
    // half, and 400 is outside.
    EXPECT_TRUE(Near(At(s, 420, 440), 255, 0, 0));
    EXPECT_TRUE(Near(At(s, 500, 440), 0, 0, 255));
    EXPECT_TRUE(Near(At(s, 400, 440), 0, 255, 0)) << "left of the sprite";
    SDL_FreeSurface(s);

    sr->flipX = true;
    sr->size = {2, 1};  // twice as wide
    sr->color = {1, 1, 1, 0.5f};
    s = Frame();
    // Half of blue (0, 0, 255) over half of green (0, 255, 0) gives about (0, 128, 128). The flip
    // has put blue on the left, so x = 370 is blue and x = 540 is red.
    EXPECT_TRUE(Near(At(s, 370, 440), 0, 128, 128, 20))
        << "blue over green at half alpha, flipped left";
    EXPECT_TRUE(Near(At(s, 540, 440), 128, 128, 0, 20));
    EXPECT_TRUE(Near(At(s, 355, 440), 0, 255, 0)) << "2 units wide: 360..560";
    SDL_FreeSurface(s);

    sr->color = {1, 1, 1, 0};
    s = Frame();
    EXPECT_TRUE(Near(At(s, 450, 440), 0, 255, 0)) << "invisible";
    SDL_FreeSurface(s);
}

TEST_F(RenderTest, SvgIsRasterisedAtTheDrawnSizeAndCachedBySize) {
    auto* sr = Add("Textures/halves", {0, 0, 0});  // two colours: art of one is kept as a fill
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // The texture cache draws through this renderer, so the target is set before rs.textures() is
    // used.
    rs.SetTarget(renderer, 720, 1280);
    std::vector<DrawRecord> calls;
    rs.SetRecorder(&calls);

    rs.DrawFrame();
    // One sprite gives one record, so calls[0] is the sprite itself and the camera's background is
    // not counted.
    ASSERT_EQ(calls.size(), 1u);
    int w = 0, h = 0;
    SDL_QueryTexture(calls[0].texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(rs.textures()->rasterCount(), 1);
    for (int i = 0; i < 5; ++i) rs.DrawFrame();
    EXPECT_EQ(rs.textures()->rasterCount(), 1) << "the same size is drawn from the cache";

    // A new size that holds: rasterised once at that size, drawn unscaled.
    sr->transform()->localScale = {2.5f, 2.5f, 1};
    // The scale of 2.5 turns 100 pixels into 250. Several frames are drawn because a new size has
    // to hold for a while before it gets its own raster; the count then goes from 1 to 2.
    for (int i = 0; i < 6; ++i) rs.DrawFrame();
    EXPECT_EQ(rs.textures()->rasterCount(), 2);
    SDL_QueryTexture(calls.back().texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 250);
    EXPECT_EQ(calls.back().w, 250);

    // A size that changes every frame (a tween) reuses a cached raster until it settles.
    int before = rs.textures()->rasterCount();
    // The scale runs from 1.0 to 1.95, so the drawn width goes from 100 to 195 pixels and differs
    // in each frame. The rasters of 100 and 250 pixels are already there to be stretched.
    for (int i = 0; i < 20; ++i) {
        sr->transform()->localScale = {1.0f + i * 0.05f, 1.0f + i * 0.05f, 1};
        rs.DrawFrame();
    }
    EXPECT_EQ(rs.textures()->rasterCount(), before);
    // The recorder points at a local vector, and textures belong to the renderer that made them.
    // Both are detached from the render system before the renderer goes, and the surface is freed
    // last because the renderer draws into it.
    rs.SetRecorder(nullptr);
    rs.SetTarget(nullptr, 720, 1280);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A persistent 720 x 1280 software target for tests that draw several frames into one cache.
struct Target {
    // The renderer's initialiser uses the surface, and members are initialised in the order they
    // are declared, so the surface has to stay first.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    RenderSystem& rs;
    // With the default of no workers, art is rasterised on the drawing thread; tests that count
    // work done ahead pass 2 or 3.
    explicit Target(RenderSystem& r, int workers = 0) : rs(r) {
        rs.SetRasterWorkers(workers);
        rs.SetTarget(renderer, 720, 1280);
    }
    // Undoes the setup from the inside out: the render system lets go of the renderer, the workers
    // are turned off, and only then are the renderer and its surface destroyed. The RenderSystem
    // must outlive the Target.
    ~Target() {
        rs.SetTarget(nullptr, 720, 1280);
        rs.SetRasterWorkers(0);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Presenting runs the draws SDL has queued, so the surface holds the finished frame on return.
    // It is the same surface each time and stays owned by the Target: callers must not free it,
    // and the next Draw() changes what they see through it.
    SDL_Surface* Draw() {
        rs.DrawFrame();
        SDL_RenderPresent(renderer);
        return surface;
    }
};

TEST_F(RenderTest, ASettledLookIsBakedIntoARasterOfTheExactDrawnSizeAndCopiedPlainly) {
    auto* sr = Add("Textures/halves", {0, 0, 0});
    sr->size = {2, 1};  // out of the art's aspect: 200 x 100 pixels
    sr->flipX = true;
    sr->color = {0.5f, 0.5f, 0.5f, 1};
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs);
    std::vector<DrawRecord> calls;
    rs.SetRecorder(&calls);
    // The look stays unchanged for one frame more than kSettleFrames, so the last record is of the
    // settled look.
    for (int i = 0; i < LookTracker::kSettleFrames + 1; ++i) target.Draw();
    // Refers into the vector, so it is good only until the next frame is recorded and may move the
    // records.
    const DrawRecord& last = calls.back();
    int w = 0, h = 0;
    SDL_QueryTexture(last.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(last.w, 200) << "drawn unscaled";
    EXPECT_EQ(last.flip, 0) << "the mirroring is in the pixels";
    EXPECT_EQ(last.r, 255) << "the tint is in the pixels";
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(last.texture, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE) << "an opaque raster drawn untinted is copied";
    // The same picture as a tinted, mirrored, stretched copy would give: blue half left.
    SDL_Surface* s = target.Draw();
    // The sprite covers x 260..460 with its halves swapped: 300 is in the blue half and 420 in the
    // red. The tint of 0.5 halves 255 to about 128.
    EXPECT_TRUE(Near(At(s, 300, 640), 0, 0, 128, 6));
    EXPECT_TRUE(Near(At(s, 420, 640), 128, 0, 0, 6));
    EXPECT_TRUE(Near(At(s, 255, 640), 0, 255, 0)) << "200 pixels wide: 260..460";

    // A fade: the look changes every frame, so the plain raster is tinted as it is drawn and
    // no raster is made per frame; the faded look once it holds is baked like any other.
    int before = rs.textures()->rasterCount();
    for (int i = 0; i < 10; ++i) {
        // Alpha goes from 0.95 down to 0.5 in steps of 0.05, so no two frames share a look and
        // none can settle.
        sr->color.a = 1.0f - 0.05f * float(i + 1);
        target.Draw();
    }
    EXPECT_LE(rs.textures()->rasterCount(), before + 1) << "one plain raster at most";
    for (int i = 0; i < LookTracker::kSettleFrames + 1; ++i) target.Draw();
    SDL_GetTextureBlendMode(calls.back().texture, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "a translucent raster blends";
    // The fade has come to rest at 0.5 and is now in the raster's own pixels, so the draw itself
    // adds no alpha.
    EXPECT_EQ(calls.back().a, 255);
    // `calls` is declared after `target` and is destroyed first, so the recorder is taken off
    // before either goes.
    rs.SetRecorder(nullptr);
}

TEST_F(RenderTest, WorkersMakeTheArtOfNewObjectsBeforeItIsFirstDrawnOnTheMainThread) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 2);
    TextureCache& cache = *rs.textures();
    Add("Textures/red", {-1, 0, 0});
    SDL_Surface* s = target.Draw();
    EXPECT_TRUE(Near(At(s, 260, 640), 255, 0, 0)) << "what shows in its first frame is drawn";
    // `rasters` counts art made as it was drawn and `ahead` counts art made by the workers, so
    // together they show which path a picture took.
    EXPECT_EQ(cache.costs().rasters, 0) << "made on the workers, not one by one as drawn";
    EXPECT_EQ(cache.costs().ahead, 1);

    // A window opened later, two pictures at once: both made on the workers in its first frame.
    target.Draw();
    auto* blue = Add("Textures/blue", {1, 0, 0});
    blue->transform()->localScale = {1.5f, 1.5f, 1};
    Add("Textures/halves", {0, 3, 0});
    s = target.Draw();
    EXPECT_TRUE(Near(At(s, 460, 640), 0, 0, 255));
    EXPECT_TRUE(Near(At(s, 330, 340), 255, 0, 0));
    EXPECT_EQ(cache.costs().rasters, 0);
    EXPECT_EQ(cache.costs().ahead, 3);
    // Nothing is left in the queue: the frame waited for both new pictures before it was drawn.
    EXPECT_EQ(cache.pendingCount(), 0u);

    // A window built hidden and shown later is made the same way in the frame it shows.
    auto* hidden = Add("Textures/blue", {-2, -3, 0});
    hidden->gameObject()->SetActive(false);
    target.Draw();
    hidden->gameObject()->SetActive(true);
    s = target.Draw();
    EXPECT_TRUE(Near(At(s, 160, 940), 0, 0, 255));
    EXPECT_EQ(cache.costs().rasters, 0);
    EXPECT_EQ(cache.costs().ahead, 4);
}

TEST_F(RenderTest, BigArtIsMadeInBandsOnTheWorkersAndDrawnWhole) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 3);
    TextureCache& cache = *rs.textures();
    // Two screen-sized pictures in one frame, one of them out of its aspect (cut in columns),
    // and one made ahead while they are drawn.
    auto* halves = Add("Textures/halves", {0, 0, 0});
    // 7.2 x 12.8 units is the whole 720 x 1280 frame. Red, 6.4 units high and moved down by 3.2,
    // covers rows 640 to 1280 on top of it.
    halves->size = {7.2f, 12.8f};
    auto* red = Add("Textures/red", {0, 0, 0}, 1);
    red->size = {7.2f, 6.4f};
    red->transform()->localPosition = {0, -3.2f, 0};
    auto* later = Add("Textures/blue", {0, 0, 0});
    later->size = {9, 9};
    later->gameObject()->SetActive(false);
    rs.PrepareSoon(*later->gameObject());
    SDL_Surface* s = target.Draw();
    // The rows run from near the top to just above red's edge at 640, so a band left out or put in
    // the wrong place would show. Below the edge, x = 620 would be blue if red were missing.
    for (int y : {5, 300, 321, 639}) {
        EXPECT_TRUE(Near(At(s, 100, y), 255, 0, 0)) << y;
        EXPECT_TRUE(Near(At(s, 620, y), 0, 0, 255)) << y;
    }
    for (int y : {641, 960, 1279}) EXPECT_TRUE(Near(At(s, 620, y), 255, 0, 0)) << y;
    // Waits for the hidden picture too, which the frame had no need of. A picture cut into bands
    // still counts as one, so the total is 3.
    cache.Finish();
    EXPECT_EQ(cache.costs().ahead, 3);
    EXPECT_EQ(cache.costs().rasters, 0);
    EXPECT_TRUE(cache.Cached(*later->sprite.Get(), 900, 900));
}

TEST_F(RenderTest, AWindowAboutToOpenIsMadeAheadAsShownWithItsOwnHiddenPartsLeftOut) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 2);
    TextureCache& cache = *rs.textures();
    auto* window = Add("Textures/blue", {-2, -3, 0});
    auto* part = Add("Textures/red", {4, 0, 0});
    // Passing false keeps the local position, so the part ends up at world (2, -3), which is pixel
    // (560, 940).
    part->transform()->SetParent(window->transform(), false);
    auto* closed = Add("Textures/halves", {1, 0, 0});
    closed->transform()->SetParent(window->transform(), false);
    // This part is switched off itself, while the other is hidden only through its parent.
    // Preparing the window treats the window as shown but still respects a part's own switch.
    closed->gameObject()->SetActive(false);
    window->gameObject()->SetActive(false);
    target.Draw();

    rs.PrepareSoon(*window->gameObject());
    cache.Finish();
    EXPECT_EQ(cache.costs().ahead, 2) << "the window and its shown part";
    EXPECT_FALSE(cache.Cached(*closed->sprite.Get(), 100, 100)) << "a part it keeps hidden";
    SDL_Surface* s = target.Draw();
    EXPECT_TRUE(Near(At(s, 160, 940), 0, 255, 0)) << "made ahead, still hidden";

    window->gameObject()->SetActive(true);
    s = target.Draw();
    EXPECT_TRUE(Near(At(s, 160, 940), 0, 0, 255));
    EXPECT_TRUE(Near(At(s, 560, 940), 255, 0, 0));
    // The count has not moved since the window was prepared, so the sizes worked out while it was
    // hidden are the ones it is drawn at.
    EXPECT_EQ(cache.costs().ahead, 2) << "nothing left to make in the frame it opens";
    EXPECT_EQ(cache.costs().rasters, 0);
}

TEST_F(RenderTest, AnInterfaceWindowAboutToOpenIsMadeAheadAtTheSizeItIsDrawn) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 2);
    TextureCache& cache = *rs.textures();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto widget = [&](const char* name, Transform* parent, Vector2 size, const char* sprite) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit at the parent's centre, so sizeDelta is the widget's whole size. On
        // this canvas a unit is one pixel of the 720 x 1280 frame.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = size;
        auto* image = go->AddComponent<Image>();
        image->sprite = sprite;
        return image;
    };
    Image* window = widget("Window", canvas->transform(), {300, 200}, "Textures/blue");
    Image* button = widget("Button", window->transform(), {120, 40}, "Textures/red");
    Image* closed = widget("Closed", window->transform(), {50, 50}, "Textures/halves");
    closed->gameObject()->SetActive(false);
    window->gameObject()->SetActive(false);
    target.Draw();

    rs.PrepareSoon(*window->gameObject());
    cache.Finish();
    EXPECT_TRUE(cache.Cached(*window->sprite.Get(), 300, 200));
    EXPECT_TRUE(cache.Cached(*button->sprite.Get(), 120, 40));
    EXPECT_FALSE(cache.Cached(*closed->sprite.Get(), 50, 50)) << "a part it keeps hidden";
    window->gameObject()->SetActive(true);
    SDL_Surface* s = target.Draw();
    // x = 260 is inside the window (210..510) but left of the button (300..420); the centre pixel
    // is on the button, drawn over its parent.
    EXPECT_TRUE(Near(At(s, 360 - 100, 640), 0, 0, 255));
    EXPECT_TRUE(Near(At(s, 360, 640), 255, 0, 0));
    EXPECT_EQ(cache.costs().ahead, 2) << "nothing left to make in the frame it opens";
    EXPECT_EQ(cache.costs().rasters, 0);
}

TEST_F(RenderTest, ASpriteThatMayShowSoonIsMadeOnceTheFrameBeforeHasItsArt) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 2);
    TextureCache& cache = *rs.textures();
    Add("Textures/blue", {-2, -3, 0});
    SpriteRef soon("Textures/halves");
    // The size is in world units, so {3, 2} means a raster of 300 x 200. The second, identical
    // request must not lead to a second raster.
    rs.PrepareSoon(*soon.Get(), {3, 2});
    rs.PrepareSoon(*soon.Get(), {3, 2});
    EXPECT_EQ(cache.pendingCount(), 0u) << "not asked for ahead of the shown art";

    target.Draw();
    cache.Finish();
    EXPECT_FALSE(cache.Cached(*soon.Get(), 300, 200)) << "not in the frame that waited for art";
    // Art for later starts only after a run of kQuietFrames frames that had none of their own to
    // wait for. The frame above made the blue sprite, so the run starts here.
    for (int i = 0; i < RenderSystem::kQuietFrames; ++i) target.Draw();
    cache.Finish();
    EXPECT_TRUE(cache.Cached(*soon.Get(), 300, 200));
    EXPECT_EQ(cache.costs().ahead, 2) << "the shown sprite, then the one asked for once";

    // Drawn at the same 300 x 200 as the prepared raster. It covers x 310..610 with the colours
    // meeting at 460, and adds nothing to either count.
    auto* board = Add("Textures/halves", {1, 0, 0});
    board->size = {3, 2};
    SDL_Surface* s = target.Draw();
    EXPECT_TRUE(Near(At(s, 420, 640), 255, 0, 0));
    EXPECT_TRUE(Near(At(s, 580, 640), 0, 0, 255));
    EXPECT_EQ(cache.costs().rasters, 0) << "nothing made as drawn";
    EXPECT_EQ(cache.costs().ahead, 2);
}

TEST_F(RenderTest, ARoomForLaterWaitsForQuietFramesAndShowsWithoutBeingMadeTwice) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 2);
    TextureCache& cache = *rs.textures();
    auto* room = Add("Textures/halves", {0, 0, 0});
    room->size = {7.2f, 12.8f};
    auto* part = Add("Textures/red", {0, 0, 0}, 1);
    part->transform()->SetParent(room->transform(), false);
    room->gameObject()->SetActive(false);
    auto* gone = Add("Textures/blue", {0, 0, 0});
    gone->gameObject()->SetActive(false);
    rs.PrepareLater(*gone->gameObject());
    rs.PrepareLater(*room->gameObject());
    rs.PrepareLater(*room->gameObject());
    // Destroyed while still waiting in the queue, so the queue has to cope with objects that have
    // gone.
    engine::Destroy(gone->gameObject());
    target.Draw();  // the destroyed one is skipped when its turn comes
    for (int i = 0; i < RenderSystem::kQuietFrames; ++i) target.Draw();
    cache.Finish();
    EXPECT_TRUE(cache.Cached(*room->sprite.Get(), 720, 1280));
    EXPECT_TRUE(cache.Cached(*part->sprite.Get(), 100, 100)) << "the room's shown parts too";
    // One for the room and one for its part: the repeated request adds nothing, and neither does
    // the destroyed object.
    EXPECT_EQ(cache.costs().ahead, 2);

    // Shown before its art is finished: the frame waits for the raster asked ahead and makes
    // nothing again itself.
    auto* late = Add("Textures/blue", {0, 0, 0});
    late->size = {7.2f, 12.8f};
    late->gameObject()->SetActive(false);
    // Asks the cache directly and shows the object straight after, so the raster may still be in
    // work when the frame needs it.
    cache.Request(*late->sprite.Get(), 720, 1280);
    late->gameObject()->SetActive(true);
    SDL_Surface* s = target.Draw();
    EXPECT_TRUE(Near(At(s, 360, 640), 0, 0, 255));
    EXPECT_EQ(cache.costs().rasters, 0) << "none made as drawn";
    EXPECT_EQ(cache.costs().ahead, 3);
    room->gameObject()->SetActive(true);
    target.Draw();
    EXPECT_EQ(cache.costs().rasters, 0);
    EXPECT_EQ(cache.costs().ahead, 3) << "the room was ready when it showed";
}

TEST_F(RenderTest, ANewSceneShowsOnceItsArtIsMadeAndTheLastFrameStaysUntilThen) {
    assets.Write("Scenes/Big.json", R"({"objects": [{"name": "Backdrop", "components": [
        {"type": "SpriteRenderer", "sprite": "Textures/halves", "size": [7.2, 12.8]}]}]})");
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    Target target(rs, 2);
    TextureCache& cache = *rs.textures();
    SDL_Surface* s = target.Draw();
    ASSERT_TRUE(rs.lastFrameDrawn());
    EXPECT_TRUE(Near(At(s, 100, 640), 0, 255, 0)) << "the scene before: the camera's green";

    SceneManager::LoadScene("Big");
    // The scene asked for is in place only after the world has been stepped.
    tw.Step();
    // Draw() returns the same surface whether or not a new frame was drawn, so a held frame shows
    // as unchanged pixels and lastFrameDrawn() tells the two apart.
    s = target.Draw();
    EXPECT_FALSE(rs.lastFrameDrawn()) << "held while the new scene's art is made";
    EXPECT_TRUE(Near(At(s, 100, 640), 0, 255, 0)) << "the last frame stays";
    cache.Finish();
    s = target.Draw();
    EXPECT_TRUE(rs.lastFrameDrawn());
    EXPECT_TRUE(Near(At(s, 100, 640), 255, 0, 0));
    EXPECT_TRUE(Near(At(s, 620, 640), 0, 0, 255));
    EXPECT_EQ(cache.costs().rasters, 0) << "nothing made as drawn";

    // A level built in the scene over it holds the same way, and only while its art is made.
    auto* level = Add("Textures/blue", {0, 0, 0}, 5);
    level->size = {7.2f, 12.8f};
    rs.HoldForNewScreen();
    s = target.Draw();
    EXPECT_FALSE(rs.lastFrameDrawn());
    EXPECT_TRUE(Near(At(s, 100, 640), 255, 0, 0)) << "the scene stays";
    cache.Finish();
    s = target.Draw();
    EXPECT_TRUE(rs.lastFrameDrawn());
    EXPECT_TRUE(Near(At(s, 100, 640), 0, 0, 255));
    // All the art in view is cached by now, so asking to hold does not cost a frame.
    rs.HoldForNewScreen();
    target.Draw();
    EXPECT_TRUE(rs.lastFrameDrawn()) << "nothing to wait for: drawn at once";

    // A picture taken meanwhile is never held back.
    SceneManager::LoadScene("Big");
    tw.Step();
    // Frame() renders to a surface of its own and has to return the complete picture in one call,
    // although the new scene has only just loaded.
    SDL_Surface* shot = Frame();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Near(At(shot, 620, 640), 0, 0, 255));
    SDL_FreeSurface(shot);
}

TEST_F(RenderTest, MissingAndBrokenImagesAreLoggedWithTheirPathAndDrawNothing) {
    LogCapture log;
    Add("Textures/missing", {-2, 0, 0});
    Add("Textures/broken", {-1, 0, 0});
    Add("Textures/garbage", {1, 0, 0});
    Add("Textures/red", {2, 0, 0});
    SDL_Surface* s = Frame();
    ASSERT_NE(s, nullptr);
    // The four sprites are centred on x = 160, 260, 460 and 560. Only the last has usable art, and
    // the failures before it must not stop it from being drawn.
    EXPECT_TRUE(Near(At(s, 560, 640), 255, 0, 0)) << "the good sprite is still drawn";
    EXPECT_TRUE(Near(At(s, 160, 640), 0, 255, 0));
    EXPECT_TRUE(Near(At(s, 460, 640), 0, 255, 0));
    SDL_FreeSurface(s);
    EXPECT_TRUE(log.Contains("Textures/missing"));
    EXPECT_TRUE(log.Contains("garbage.png"));
    EXPECT_TRUE(log.Contains("broken"));
    int errors = log.Errors();
    // Draws the same bad images again; only the log matters here, so the picture is freed at once.
    SDL_FreeSurface(Frame());
    EXPECT_EQ(log.Errors(), errors) << "each bad image is reported once";
}

TEST(SpriteFile, SizesComeFromTheSvgRootOrTheViewBoxOrThePngHeader) {
    struct Case {
        const char* bytes;
        bool svg;
        float w, h;  // 0: not an image
    };
    // The length is given because the bytes contain zeros, and a string built without it would end
    // at the first one.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x40\0\0\0\x20", 24);
    // A width in percent gives no pixel size, so the viewBox decides by its last two numbers: "-5
    // -5 30,40" gives 30 x 40. Attributes that merely end in "width", such as data-width and
    // stroke-width, must not be taken for it.
    const Case cases[] = {
        {R"(<svg width="64" height="32px"><rect/></svg>)", true, 64, 32},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 120 70"></svg>)", true, 120, 70},
        {R"(<svg width="100%" height="100%" viewBox="-5 -5 30,40"></svg>)", true, 30, 40},
        {"<svg\n  data-width='9' width = ' 48 px' height='24'\tviewBox='0 0 1 1'></svg>", true, 48, 24},
        {R"(<svg stroke-width="3" viewBox="0 0 50 20"></svg>)", true, 50, 20},
        {R"(<svg></svg>)", true, 0, 0},
        {"hello", true, 0, 0},
        {"\x89PNG", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto sprite = Sprite::FromBytes("t", c.bytes, c.svg);
        if (c.w == 0) {
            EXPECT_EQ(sprite, nullptr) << c.bytes;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << c.bytes;
        EXPECT_EQ(sprite->pixelSize(), (Vector2{c.w, c.h})) << c.bytes;
    }
    // A PNG header with a size but no image data is broken, and found so at load.
    EXPECT_EQ(Sprite::FromBytes("t", png, false), nullptr);
}

TEST(TextureCacheBudget, DropsTheLeastRecentlyUsedSizes) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // At four bytes a pixel, heights 100, 101 and 102 take 40000 + 40400 + 40800 = 121200
        // bytes and fit. Height 103 adds 41200 and goes over, and dropping 101 brings the total to
        // 122000. The inner block destroys the cache before its renderer.
        TextureCache cache(renderer, 125000);  // room for three rasters of about 100 x 100
        auto sprite = Sprite::FromBytes("Textures/halves", SolidSvg("#FF0000", "#0000FF"), true);
        auto a = cache.Get(*sprite, 100, 100);
        cache.Get(*sprite, 100, 101);
        cache.Get(*sprite, 100, 102);
        cache.Get(*sprite, 100, 100);  // a is used again
        cache.Get(*sprite, 100, 103);  // over budget: 101 goes
        EXPECT_EQ(cache.entryCount(), 3u);
        EXPECT_TRUE(*a);
        int before = cache.rasterCount();
        cache.Get(*sprite, 100, 101);
        EXPECT_EQ(cache.rasterCount(), before + 1) << "the dropped size is made again";
        // A cached size asked for ahead is wanted soon: it is kept over one not asked for.
        cache.Request(*sprite, 100, 100);
        // Without the request, 100 would be the least recently used and the one to go. The request
        // moves it up, so 103 is dropped instead.
        cache.Get(*sprite, 100, 104);
        EXPECT_TRUE(cache.Cached(*sprite, 100, 100));
        EXPECT_FALSE(cache.Cached(*sprite, 100, 103));
        cache.Clear();
        // The handle from Get() outlives the texture, so a holder has to test it before use.
        EXPECT_FALSE(*a) << "textures read as empty once their cache lets go";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A software target keeps the pixels of the draws that repeat frame to frame and starts later
// frames from them: the same pictures as drawing everything, while one thing moves over the
// still ones, a still one changes its tint, hides and shows again.
TEST_F(RenderTest, TheStillLayerDrawsTheSamePicturesAsDrawingEverything) {
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    std::vector<SpriteRenderer*> still;
    for (int i = 0; i < 30; ++i) {
        auto* sr = Add("Textures/halves", {-2.5f + i * 0.15f, -4 + i * 0.25f, 0}, i);
        sr->transform()->localScale = {3, 3, 1};
        sr->color = {1, 1, 1, 0.9f};  // blended, so drawing them costs more than a copy
        still.push_back(sr);
    }
    auto* mover = Add("Textures/blue", {0, 0, 0}, 100);
    mover->color = {1, 1, 1, 0.5f};
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // Passing the surface as well lets the render system read back and restore the pixels it keeps
    // between frames.
    rs.SetTarget(renderer, 720, 1280, surface);
    // Plays the same 16 frames with the still layer on or off. Position, tint and visibility are
    // set from the frame number alone, so the second run starts from the same state as the first.
    // The tint changes at frame 7, and one sprite is hidden in frames 10 to 12.
    auto play = [&](bool keep) {
        rs.SetStillLayerEnabled(keep);
        std::vector<std::vector<uint32_t>> frames;
        for (int i = 0; i < 16; ++i) {
            mover->transform()->localPosition = {-2 + i * 0.3f, 1, 0};
            still[10]->color = i >= 7 ? Color{1, 0.5f, 0.5f, 0.9f} : Color{1, 1, 1, 0.9f};
            still[20]->gameObject()->SetActive(i < 10 || i >= 13);
            tw.Step();
            rs.DrawFrame();
            auto* p = static_cast<uint32_t*>(surface->pixels);
            // Copies the picture as one block, which relies on rows of 720 four-byte pixels with
            // no padding between them.
            frames.emplace_back(p, p + 720 * 1280);
        }
        return frames;
    };
    auto kept = play(true);
    // Read before the second run, after which the count is 0.
    int restores = rs.stillLayer().restores();
    auto drawn = play(false);
    EXPECT_GE(restores, 8) << "most frames start from the kept pixels";
    EXPECT_EQ(rs.stillLayer().restores(), 0);
    // Compared to the bit with no tolerance, since the kept pixels have to equal a full redraw.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == drawn[i]) << "frame " << i;
    rs.SetTarget(nullptr, 720, 1280);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
