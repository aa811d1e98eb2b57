// A long run of the marshmallow series from the bedroom table, wrapping past its twentieth level
// again and again: the scene, the routines, the tweens and the heap must come back to the same
// size after every level. WH_SOAK_LEVELS sets the length (the fault scripts run 500 under the
// sanitizers, where a leak also fails the run at exit).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/cat_controller.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/shop_controller.h"

using testing_support::TempDataDir;

namespace {

void WriteFinishedStoryWithTable() {
    testing_support::WriteFinishedStory(
        {.table = true, .more = [] { PlayerDataPrefabs::MARSHMALLOW_LEVEL(1); }});
}

size_t CountObjects(const engine::GameObject* o) {
    size_t n = 1;
    for (const auto& child : o->children()) n += CountObjects(child.get());
    return n;
}

struct Footprint {
    size_t objects = 0, routines = 0, tweens = 0, heapBytes = 0;
};

// Cats the bot buys with its winnings move in for good, and the décor shop keeps as many item
// boxes as its longest tab once it has shown it; everything else must stay as it was.
Footprint Measure(app::HeadlessHost& host) {
    Footprint f;
    host.world().ForEachRoot([&](engine::GameObject* root) {
        f.objects += CountObjects(root);
        for (MCCatController* cat : root->GetComponentsInChildren<MCCatController>(true))
            f.objects -= CountObjects(cat->gameObject());
        for (ShopController* shop : root->GetComponentsInChildren<ShopController>(true))
            if (engine::Transform* boxes = shop->container.Get())
                f.objects -= CountObjects(boxes->gameObject()) - 1;
    });
    f.routines = host.world().routineCount();
    f.tweens = host.world().GetSubsystem<engine::TweenSystem>().activeCount();
    f.heapBytes = mallinfo2().uordblks;
    return f;
}

int SoakLevels() {
    const char* text = std::getenv("WH_SOAK_LEVELS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 45;  // past two wraps
}

}  // namespace

TEST(Soak, TheMarshmallowSeriesWrapsWithoutGrowing) {
    TempDataDir data;
    WriteFinishedStoryWithTable();
    auto started = testing_support::StartApp(data);
    app::HeadlessHost& host = *started;
    auto play = [&](int goal) {
        app::AutoplayResult r =
            app::Autoplay(host, {app::AutoplayGoal::Kind::Marshmallow, goal}, [](auto&) {});
        ASSERT_TRUE(r.reached) << "to mm:" << goal << ": " << r.reason;
    };
    // One whole series first, so every board and texture has been made once.
    play(21);
    if (HasFatalFailure()) return;
    host.StepSeconds(1);
    Footprint warm = Measure(host);

    int levels = SoakLevels();
    play(1 + levels);
    if (HasFatalFailure()) return;
    host.StepSeconds(1);
    Footprint end = Measure(host);

    // The house stands as it did: same scene, no routines or tweens left behind by a level.
    EXPECT_EQ(end.objects, warm.objects);
    EXPECT_LE(end.routines, warm.routines + 2);
    EXPECT_LE(end.tweens, warm.tweens + 4);
    // Allocator slack, caches of texts seen for the first time: a little, never per level.
    constexpr size_t kSlack = 4u << 20;
    EXPECT_LE(end.heapBytes, warm.heapBytes + kSlack)
        << "heap grew from " << warm.heapBytes << " to " << end.heapBytes << " bytes over "
        << levels - 20 << " levels";
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 1 + levels);
}
