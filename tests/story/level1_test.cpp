// Chapter 1 played through the headless host from a fresh save, by taps and drags only: the
// intro pictures, the garden walk, the bubbles, the hand, the scrub, the sofa choice and the
// end-of-level window.
#include "story/level1_controller.h"

#include <cstdlib>
#include <string>

#include "platform/destructible.h"
#include "platform/screenshot.h"
#include "platform/sprite.h"
#include "story/chapter_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

struct Chapter1 : story_test::ChapterFixture {
    std::string shotFile_;
    const char* shotFile = nullptr;  // where to save the scrub picture, when asked to

    Level1Controller* level() { return Level<Level1Controller>(); }
    // Closes the bubble with `text`, which must then be gone.
    void CloseBubble(const std::string& text) {
        ChapterFixture::CloseBubble(text);
        if (HasFatalFailure()) return;
        auto* bubbles = BubbleController::Instance();
        EXPECT_NE(bubbles->currentContent == text && bubbles->curentType != BubbleType::None, true)
            << "\"" << text << "\" still open";
    }
    // Mops the stain row by row, as a player sweeps a finger across it.
    void Scrub() {
        engine::DestructibleSprite* stain = level()->destructible.Get();
        ASSERT_NE(stain, nullptr);
        Vector3 c = stain->transform()->position();
        Vector2 half = stain->DrawSize() * 0.5f;
        int rows = 0;
        for (int pass = 0; pass < 6 && stain->RemainingAlpha() >= 0.0001f; ++pass)
            for (float y = -half.y - 0.2f; y <= half.y + 0.25f; y += 0.4f) {
                Sweep({c.x - half.x - 0.8f, c.y + y, 0},
                      {c.x + half.x + 0.8f, c.y + y, 0}, 0.5);
                // Half-way through the floor: the picture of the chapter.
                if (++rows == 3 && shotFile) {
                    host->Hold(nullptr, ScreenOf({c.x + 0.4f, c.y + 0.2f, 0}), 0.1);
                    EXPECT_TRUE(engine::Screenshot::SavePng(host->world(), shotFile, 720, 1280));
                }
            }
    }
    void PlayToTheScrubbedFloor() {
        Level1Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->stepIndex, 1);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 0);

        // The pictures come one a second; the button answers only after the last.
        ASSERT_TRUE(host->TapObject("ContinueButton"));
        EXPECT_EQ(l->stepIndex, 1);
        host->StepSeconds(4.5);
        for (auto& img : l->introsImg) EXPECT_FLOAT_EQ(img->GetAlpha(), 1);
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->TapObject("ContinueButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_FALSE(Shown("Intro"));

        // The walk through the garden brings MC and cat into the living room.
        ASSERT_TRUE(host->StepUntil([&] { return l->stepIndex == 3; }, 10));
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_TRUE(Shown("StainPicture"));
        CloseBubble(
            "Kitty, I guess it's just you and me now! We'll be fine on our own. You think so?");
        CloseBubble("Meow~");
        CloseBubble("Let's start a beautiful life together in this house!");
        EXPECT_FALSE(Shown("TapHand"));
        CloseBubble("I need to clean up the floor!");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA());
        EXPECT_TRUE(Shown("TapHand"));

        ASSERT_TRUE(host->TapObject("TapHand"));
        EXPECT_EQ(l->stepIndex, Level1Controller::SCRUB_STEP);
        EXPECT_FALSE(Shown("TapHand"));
        EXPECT_FALSE(Shown("StainPicture"));
        EXPECT_TRUE(Shown("Scrub"));
        Scrub();
        EXPECT_LT(l->destructible->RemainingAlpha(), 0.0001f);
        EXPECT_EQ(l->stepIndex, 5);
        EXPECT_FALSE(l->isPlayable);
    }
};

}  // namespace

TEST_F(Chapter1, PlayedFromTheIntroToTheSofaAndTheEndWindow) {
    if (const char* dir = std::getenv("WH_SCREENSHOT_DIR")) {
        shotFile_ = std::string(dir) + "/chapter1.png";
        shotFile = shotFile_.c_str();
    }
    Boot(1, 1710, PlayerDataPrefabs::SLOT_LIVINGROOM_SOFA);
    PlayToTheScrubbedFloor();

    CloseBubble("Yay me! Smell so good~");
    CloseBubble("It's time for a new sofa");
    EXPECT_TRUE(endGames.empty()) << "the window waits for the sofa";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));

    // Chapter 1 looked down at the MC in the garden; the next chapter frames its room whole,
    // from the wall's top to the floor, as after a restart.
    float restY = CameraMoveController::Instance()->restY;
    EXPECT_LT(CameraAt().y, restY - 1);
    TapWhenShown("NextButton", 10);
    ASSERT_EQ(CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(CameraAt().y, restY);
}

TEST_F(Chapter1, InSegment1711TheWindowComesFirstAndTheSofaAfter) {
    Boot(1, 1711, PlayerDataPrefabs::SLOT_LIVINGROOM_SOFA);
    PlayToTheScrubbedFloor();
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    int before = GameManager::Instance()->dataCreatePlayer.currentLevel;
    ASSERT_TRUE(host->StepUntil([&] { return Shown("NextButton"); }, 10));
    ASSERT_TRUE(host->TapObject("NextButton"));
    CloseBubble("Yay me! Smell so good~");
    CloseBubble("It's time for a new sofa");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, before + 1);
}
