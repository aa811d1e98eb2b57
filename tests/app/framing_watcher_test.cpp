/*
 * Spoils the picture of a settled free house on purpose and checks how the host's watcher judges
 * it. A fault that ends up lasting beyond the grace period becomes one breach, while a waived one
 * goes to a list of its own. Each test builds a FreeHouse, sets a CollectFramingBreaches beside it
 * to catch what is reported, causes the fault and then steps frames, because the watcher's count
 * moves on with the frames stepped.
 */
#include "app/framing_watcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/headless_host.h"
#include "house/bubble_controller.h"
#include "house/level_manager.h"
#include "platform/ui.h"
#include "support/framing_watch.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

namespace {

using testing_support::CollectFramingBreaches;
using testing_support::TempDataDir;

// The free house after the story, settled.
struct FreeHouse {
    // Declared before host and so destroyed after it: the folder outlives the host that uses it.
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    FreeHouse() {
        // Written before the host is built, so that ModePlay starts from the finished story.
        testing_support::WriteFinishedStory();
        app::Options o;
        o.headless = true;
        o.scene = "ModePlay";
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o);
        host->StepSeconds(1);
    }
    LevelManager* lm() { return LevelManager::Existing(); }
};

}  // namespace

TEST(FramingWatcher, ABreachThatLastsFailsWithWhereAndWhatAndAShortLapseDoesNot) {
    struct Case {
        const char* what;
        std::function<void(FreeHouse&)> breakIt;
        const char* expected;  // a piece of the breach's message
    } cases[] = {
        {"every room hidden",
         [](FreeHouse& h) { h.lm()->RoomObject(HousePosition::LivingRoom)->SetActive(false); },
         "no room is shown"},
        {"a bubble pushed above the screen",
         [](FreeHouse& h) {
             BubbleController* bubbles = BubbleController::Instance();
             bubbles->ShowBubble(BubbleType::MCBubble, "Hello", nullptr);
             bubbles->mcBubble->GetComponent<engine::RectTransform>()->anchoredPosition.y += 900;
         },
         "the bubble 'BubbleLayer/MCBubble' at ("},
    };
    for (const Case& c : cases) {
        // House and collector are new for each case, so the count of one breach below is this
        // case's own.
        FreeHouse house;
        CollectFramingBreaches breaches;
        ASSERT_FALSE(house.host->watcher().breach()) << c.what;
        long long before = house.host->watcher().framesChecked();
        c.breakIt(house);
        // A few frames of it are a hand-over between steps, not yet a breach.
        house.host->StepFrames(app::FramingWatcher::kGraceFrames - 2);
        EXPECT_FALSE(house.host->watcher().breach()) << c.what;
        // kGraceFrames - 2 + 3 makes kGraceFrames + 1 frames with the fault, just past the grace
        // period.
        house.host->StepFrames(3);
        ASSERT_TRUE(house.host->watcher().breach()) << c.what;
        const std::string& breach = *house.host->watcher().breach();
        EXPECT_NE(breach.find(c.expected), std::string::npos) << c.what << ": " << breach;
        EXPECT_NE(breach.find("in the house, step -1, game time "), std::string::npos) << breach;
        ASSERT_EQ(breaches.seen.size(), 1u) << c.what;
        EXPECT_EQ(breaches.seen[0], breach);
        // Every stepped frame was checked once, those within the grace period included.
        EXPECT_EQ(house.host->watcher().framesChecked(), before + app::FramingWatcher::kGraceFrames + 1);
        EXPECT_NE(house.host->watcher().Summary().find("1 breach(es)"), std::string::npos);
    }
}

TEST(FramingWatcher, AWaivedBreachIsKeptApartAndFailsNothing) {
    FreeHouse house;
    CollectFramingBreaches breaches;
    // A waiver pairs the place with a piece of the message; the test above finds both in an
    // unwaived breach.
    app::FramingWatcher::SetWaivers({{"in the house", "no room is shown"}});
    house.lm()->RoomObject(HousePosition::LivingRoom)->SetActive(false);
    house.host->StepFrames(app::FramingWatcher::kGraceFrames + 1);
    // Waivers belong to the class, not to one watcher, so the file's list is loaded before the
    // ASSERT below could end the test early.
    app::FramingWatcher::LoadWaivers(std::string(WH_SOURCE_DIR) + "/tools/framing-waivers.txt");
    EXPECT_FALSE(house.host->watcher().breach());
    EXPECT_TRUE(breaches.seen.empty());
    ASSERT_EQ(house.host->watcher().waived().size(), 1u);
    EXPECT_NE(house.host->watcher().waived()[0].find("no room is shown"), std::string::npos);
}
