// The shops open on art made ahead: when the shop button comes back, the window it opens, its
// first page of boxes and the bought popup are rasterised on the workers while the frames wait
// for nothing else, so the frame that opens a shop makes no raster and waits for none.
#include <SDL.h>

#include "platform/render.h"
#include "platform/ui.h"
#include "ui/hud_fixture.h"
#include "ui/shop_controller.h"

using namespace hud_testing;

namespace {
struct ShopAheadTest : HudFixture {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    engine::RenderSystem& Render() { return tw.world.GetSubsystem<engine::RenderSystem>(); }
    // A fresh window-sized target with its own texture cache and two raster workers.
    engine::TextureCache& Attach() {
        drawFrames = true;
        Render().SetRasterWorkers(2);
        Render().SetTarget(renderer, 720, 1280, surface);
        return *Render().textures();
    }
    void Detach() { Render().SetTarget(nullptr, 720, 1280); }
    void TearDown() override {
        Detach();
        Render().SetRasterWorkers(0);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};
}  // namespace

TEST_F(ShopAheadTest, TheFrameThatOpensAShopWaitsForNoRaster) {
    struct Case {
        const char* when;
        int level;
        bool levelWon;  // the shop is due from the end of the level, not the button's return
        bool catShop;
    };
    const Case cases[] = {
        {"the button back in chapter 5", 5, false, true},
        {"the button back in chapter 15", 15, false, false},
        {"chapter 10 won, the décor shop next", 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        gm->dataCreatePlayer.currentLevel = c.level;
        engine::TextureCache& cache = Attach();
        hud->ActiveVLElement(true, true);  // a level in play: no shop button
        Frame();
        Frame();
        if (c.levelWon)
            EventDispatcherExtension::PostEvent(nullptr, EventID::ShowEndGame, true);
        else
            hud->ActiveVLElement(false, true);  // the level done: the button comes back
        for (int i = 0; i < engine::RenderSystem::kQuietFrames + 4; ++i) {
            Frame();
            cache.Finish();
        }
        if (c.levelWon) {
            // The next chapter: the button is back and tapped in its next frame, too soon for
            // anything asked as it came back.
            hud->_endGameWindow->gameObject()->SetActive(false);
            gm->dataCreatePlayer.currentLevel = c.level + 1;
            hud->ActiveVLElement(false, true);
            Frame();
            cache.Finish();
        }
        engine::GameObject* window = c.catShop ? hud->catShopWindow.Get() : hud->shopWindow.Get();
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->activeSelf());
        uint64_t waited = cache.urgentAsks();
        int made = cache.costs().rasters, ahead = cache.costs().ahead;
        int drawsBefore = Render().lastDrawCalls();

        TapWidget(hud->catShopButton.Get());
        ASSERT_TRUE(window->activeInHierarchy());
        EXPECT_GT(Render().lastDrawCalls(), drawsBefore + 20) << "the shop and its boxes drawn";
        EXPECT_EQ(cache.urgentAsks(), waited) << "the opening frame waited for no raster";
        EXPECT_EQ(cache.costs().rasters, made) << "and made none as drawn";
        EXPECT_EQ(cache.costs().ahead, ahead) << "everything it shows was there before";
        if (!c.catShop) {
            auto* shop = window->GetComponent<ShopController>();
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(shop->currentTab, ShopTabEvent::Cat);
            EXPECT_EQ(shop->container->childCount(), 11) << "the cats' boxes, filled ahead";
        }
        hud->OpenShop(false);
        Frame();
        Detach();
    }
}
