// Every chapter's board, as the bot meets it in a whole story of each test segment, lies on the
// screen below the HUD's top bar from its first drawn frame: all of it can be seen and touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay/screen.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "house/level_manager.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "story/init_gameplay.h"
#include "support/app_start.h"
#include "support/temp_data_dir.h"

namespace {

// The HUD's coin box, shop and settings buttons take the top 130 px of a 1280 px screen.
constexpr float kHudBand = 130.0f / 1280.0f;

struct Breach {
    int chapter;
    std::string what;
};

// Looks at each board once its first frame has been drawn; records every picture of it that
// lies off the screen or under the HUD's band.
class BoardWatch {
public:
    void AfterFrame(app::HeadlessHost& host) {
        GameManager* gm = app::autoplay::FindActive<GameManager>(host);
        if (!gm) return;
        int chapter = gm->dataCreatePlayer.currentLevel;
        for (InitGameplay* game : app::autoplay::FindAllActive<InitGameplay>(host)) {
            bool built = false;
            for (auto& child : game->gameObject()->children())
                built = built || child->activeInHierarchy();
            if (!built || checked.count(chapter)) continue;
            checked[chapter] = true;
            // A hide-and-seek course runs past the screen and scrolls itself into view.
            if (game->type != InitGameplay::HIDE_AND_SEEK) Check(chapter, game->gameObject());
        }
    }

    std::map<int, bool> checked;
    std::vector<Breach> breaches;

private:
    void Check(int chapter, engine::GameObject* board) {
        engine::Camera* camera = engine::Camera::main();
        float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        float top = h * (1 - kHudBand);
        for (auto* sprite : board->GetComponentsInChildren<engine::SpriteRenderer>()) {
            engine::Vector2 size = sprite->DrawSize();
            engine::Vector3 scale = sprite->transform()->lossyScale();
            engine::Vector3 c = sprite->transform()->position();
            float hx = std::abs(size.x * scale.x) / 2, hy = std::abs(size.y * scale.y) / 2;
            if (hx <= 0 || hy <= 0 || sprite->color.a <= 0) continue;
            engine::Vector3 lo = camera->WorldToScreenPoint({c.x - hx, c.y - hy, c.z});
            engine::Vector3 hi = camera->WorldToScreenPoint({c.x + hx, c.y + hy, c.z});
            // A plate as large as the screen behind the board is meant to overflow it.
            if (hi.x - lo.x >= w - 1 || hi.y - lo.y >= h - 1) continue;
            if (lo.x < -0.5f || lo.y < -0.5f || hi.x > w + 0.5f || hi.y > top + 0.5f)
                breaches.push_back({chapter, sprite->gameObject()->name + " at x " +
                                                 std::to_string(int(lo.x)) + ".." +
                                                 std::to_string(int(hi.x)) + ", y " +
                                                 std::to_string(int(lo.y)) + ".." +
                                                 std::to_string(int(hi.y))});
        }
    }
};

}  // namespace

TEST(BoardFraming, EveryChapterBoardIsInViewInEveryTestSegment) {
    for (int segment : {1710, 1711, 1712}) {
        SCOPED_TRACE(segment);
        testing_support::TempDataDir data;
        std::optional<int> saved = GameManager::qaTestSegment;
        GameManager::qaTestSegment = segment;
        BoardWatch watch;
        {
            auto host = testing_support::StartApp(data);
            host->SetAfterFrame([&](double) { watch.AfterFrame(*host); });
            std::vector<std::string> lines;
            app::AutoplayResult r = testing_support::PlayTo(*host, "story:21", lines);
            host->SetAfterFrame(nullptr);
            EXPECT_TRUE(r.reached) << r.reason;
        }
        GameManager::qaTestSegment = saved;
        // Chapters 1 and 4 scrub a stain and chapter 10 weighs on a balance; every other
        // chapter builds a board, and in segment 1712 chapter 10 too.
        EXPECT_EQ(watch.checked.size(), segment == 1712 ? 18u : 17u);
        for (const Breach& b : watch.breaches)
            ADD_FAILURE() << "chapter " << b.chapter << ": " << b.what;
    }
}
