/*
 * Drives the speech bubbles of BubbleController on simulated time: ShowBubble starts a typewriter,
 * the end of the text brings up the arrow or the find-cat button, and taps complete and then close
 * the bubble. Most tests use the shipped layer prefab and count calls of the finish callback; the
 * last builds a bare controller by hand. Time moves only through the test world's steps, so what
 * is read right after ShowBubble is the state before another frame has run.
 */
#include <gtest/gtest.h>

#include "house/bubble_controller.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "platform/camera.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "support/test_world.h"

using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
// The world is a member, so it exists before SetUp instantiates the prefab. The count in finished
// goes up once for each run of a callback passed by Show.
struct BubbleFixture : ::testing::Test {
    TestWorld tw;
    BubbleController* bubbles = nullptr;
    int finished = 0;

    void SetUp() override {
        engine::GameObject* layer =
            engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Bubbles/BubbleLayer"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use bubbles
        // without a check of their own.
        ASSERT_NE(layer, nullptr);
        bubbles = layer->GetComponent<BubbleController>();
        ASSERT_NE(bubbles, nullptr);
        tw.Step();
    }
    // The marker keeps a missing text object apart from a bubble whose text is still empty.
    std::string Shown() { return bubbles->currentText ? bubbles->currentText->text : "<none>"; }
    bool ArrowShown() { return bubbles->arrowBubble->activeSelf(); }
    bool FindCatButtonShown() { return bubbles->findCatButton->activeSelf(); }
    void Show(BubbleType type, const std::string& text) {
        bubbles->ShowBubble(type, text, [this] { ++finished; });
    }
};
}  // namespace

TEST_F(BubbleFixture, TwentyCharactersTypeInOneSecondThenTheArrowShows) {
    const std::string line = "Welcome home, kitty!";  // 20 characters
    ASSERT_EQ(line.size(), 20u);
    Show(BubbleType::MCBubble, line);
    EXPECT_TRUE(bubbles->mcBubble->activeSelf());
    EXPECT_FALSE(bubbles->catBubble->activeSelf());
    EXPECT_TRUE(bubbles->collider->enabled());
    EXPECT_EQ(Shown(), "W");  // the first character at once

    // Ten intervals of 0.05 s pass, and with the character shown at once that makes 11.
    tw.StepSeconds(0.5);
    EXPECT_EQ(Shown().size(), 11u);  // one more per 0.05 s
    // At 0.93 s 18 intervals have passed: 19 of the 20 characters are out, so neither the
    // full-text flag nor the arrow may be set.
    tw.StepSeconds(0.43);
    EXPECT_FALSE(bubbles->fullText);
    EXPECT_FALSE(ArrowShown());
    // Ends one frame past the full second, so that rounding in the summed frame times cannot
    // decide the result.
    tw.StepSeconds(0.07 + 1.0 / 60);
    EXPECT_TRUE(bubbles->fullText);
    EXPECT_EQ(Shown(), line);
    EXPECT_TRUE(ArrowShown());
    EXPECT_FALSE(FindCatButtonShown());
    // The end of typing does not run the callback; that waits for the closing tap.
    EXPECT_EQ(finished, 0);
}

TEST_F(BubbleFixture, FirstTapCompletesTheTextAndTheSecondClosesIt) {
    const std::string line = "Welcome home, kitty!";
    Show(BubbleType::CatBubble, line);
    tw.StepSeconds(0.3);
    // After 0.3 s about 7 of the 20 characters are out, so this tap lands in the middle of typing.
    bubbles->OnTap();
    EXPECT_EQ(Shown(), line);
    EXPECT_TRUE(bubbles->fullText);
    EXPECT_TRUE(ArrowShown());
    EXPECT_TRUE(bubbles->catBubble->activeSelf());
    tw.StepSeconds(1.5);  // the stopped typewriter writes nothing more
    EXPECT_EQ(Shown(), line);
    EXPECT_EQ(finished, 0);

    bubbles->OnTap();
    EXPECT_EQ(finished, 1);
    // The type goes back to None on closing, which is how the next tap can be told from one on an
    // open bubble.
    EXPECT_EQ(bubbles->curentType, BubbleType::None);
    EXPECT_FALSE(bubbles->catBubble->activeSelf());
    EXPECT_FALSE(ArrowShown());
    EXPECT_FALSE(bubbles->collider->enabled());
    bubbles->OnTap();  // nothing shown: nothing happens
    EXPECT_EQ(finished, 1);
}

TEST_F(BubbleFixture, FindCatBubbleShowsItsButtonAndIgnoresTaps) {
    Show(BubbleType::FindCatBubble, "Where is she?");
    // Thirteen characters need about 0.65 s, so the text is complete and a tap would close any
    // bubble of the other two kinds.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(bubbles->fullText);
    EXPECT_TRUE(FindCatButtonShown());
    EXPECT_FALSE(ArrowShown());
    bubbles->OnTap();
    bubbles->OnTap();
    EXPECT_TRUE(bubbles->findCatBubble->activeSelf());
    EXPECT_EQ(bubbles->curentType, BubbleType::FindCatBubble);
    EXPECT_EQ(finished, 0);
    // Taps leave this kind open, so its owner has to close it with HideBubble, which takes the
    // button away too.
    bubbles->HideBubble();
    EXPECT_FALSE(bubbles->findCatBubble->activeSelf());
    EXPECT_FALSE(FindCatButtonShown());
}

TEST_F(BubbleFixture, TypingCountsCharactersNotBytes) {
    // Each character takes three bytes in UTF-8, 12 in all. Typing by bytes would need about 0.6
    // s, far past the wait below, and would show broken characters on the way.
    const std::string thai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA";  // 4 characters
    Show(BubbleType::MCBubble, thai);
    tw.StepSeconds(0.2 + 1.0 / 60);
    EXPECT_TRUE(bubbles->fullText);
    EXPECT_EQ(Shown(), thai);
}

// A typewriter that outlived its bubble would go on writing into hidden text or bring up the arrow
// later. The waits of 3 s are longer than either line needs: 32 characters take 1.6 s and 42 take
// 2.1 s.
TEST_F(BubbleFixture, HidingOrReplacingMidTypingLeavesNoTypewriterBehind) {
    Show(BubbleType::MCBubble, "A long line that is still typing");
    tw.StepSeconds(0.2);
    bubbles->HideBubble();
    tw.StepSeconds(3);
    EXPECT_FALSE(ArrowShown());
    EXPECT_FALSE(bubbles->mcBubble->activeSelf());

    Show(BubbleType::MCBubble, "First line, long enough to still be typing");
    tw.StepSeconds(0.2);
    Show(BubbleType::CatBubble, "Meow");
    tw.StepSeconds(3);
    EXPECT_EQ(Shown(), "Meow");
    EXPECT_FALSE(bubbles->mcBubble->activeSelf());
    // Reads the MC's own text object, because Shown() follows currentText, which now belongs to
    // the cat's bubble. About 5 characters were out after 0.2 s.
    engine::Text* mcText =
        bubbles->mcBubble->transform()->Find("Content")->GetComponent<engine::Text>();
    EXPECT_LT(mcText->text.size(), 10u);  // the first typewriter stopped when replaced
}

// The tail of each picture points at whoever speaks: the MC for his lines and "find the cat",
// the story cat for its own. The MC's picture has its tail at the left, the cat's at the right.
TEST_F(BubbleFixture, TheTailPointsAtTheSpeakerAndTheTextStaysClearOfIt) {
    auto* camera = engine::GameObject::Create("Camera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->localPosition = {0, 0, -10};
    auto* mc = engine::GameObject::Create("MC");
    mc->AddComponent<MCController>();
    auto* cat = engine::GameObject::Create("Cat");
    cat->AddComponent<MCCatController>();
    tw.Step();
    auto mirrored = [](const engine::Ref<engine::GameObject>& b) {
        return b->GetComponent<engine::Image>()->flipX;
    };
    auto textX = [](const engine::Ref<engine::GameObject>& b) {
        return b->transform()->Find("Content")->GetComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    };
    auto arrowX = [&] {
        return bubbles->arrowBubble->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    };
    // The positions as drawn, taken before any bubble has been mirrored, are the reference for the
    // checks after the loop.
    const float mcTextX = textX(bubbles->mcBubble);
    const float catTextX = textX(bubbles->catBubble);

    // The x values are the speakers' places, with the camera at x = 0. The arrow is expected on
    // the side away from the tail: an MC on the right mirrors his picture, the tail moves right
    // and the arrow goes left, where its anchored x is below 0.
    struct Case {
        BubbleType type;
        float mcX, catX;
        bool mirrored;
        bool arrowLeft;
    };
    // The order matters for the checks after the loop: the MC's bubble ends as drawn after having
    // been mirrored, while the cat's and the find-cat bubble end mirrored.
    const Case cases[] = {
        {BubbleType::MCBubble, 2, -2, true, true},         // MC right
        {BubbleType::MCBubble, -2, 2, false, false},       // MC left: as drawn
        {BubbleType::FindCatBubble, 2.5f, 0, true, true},  // his "find the cat" line
        {BubbleType::CatBubble, -2, 2, false, true},       // cat right: as drawn
        {BubbleType::CatBubble, 2, -2, true, false},       // cat left
        {BubbleType::MCBubble, -1, 0, false, false},       // back to the left again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " mc at " << c.mcX);
        mc->transform()->localPosition = {c.mcX, -2, 0};
        cat->transform()->localPosition = {c.catX, -3, 0};
        // The side is chosen when the bubble is shown, so the speakers are placed first and the
        // picture is checked before any frame runs.
        Show(c.type, "Hi");
        const auto& bubble = bubbles->bubbles.at(c.type);
        EXPECT_EQ(mirrored(bubble), c.mirrored);
        EXPECT_EQ(arrowX() < 0, c.arrowLeft);
        tw.StepSeconds(0.2);
        bubbles->HideBubble();
    }
    // Mirroring moves the text box across and back; it never drifts.
    EXPECT_FLOAT_EQ(textX(bubbles->mcBubble), mcTextX);
    // Left mirrored (the last ones spoke from the left of the cat's tail, the right of the MC's):
    // a mirrored box keeps its margin from the other edge of the 620-wide picture.
    EXPECT_FLOAT_EQ(textX(bubbles->catBubble), 620 - catTextX - 500);
    // As drawn the box starts 44 from the left and is 470 wide, so mirrored it starts at 620 - 44
    // - 470 = 106.
    EXPECT_FLOAT_EQ(textX(bubbles->findCatBubble), 620 - 44 - 470);
}

// The bubble object has no "Content" child. The controller must report that and still go through
// its states, so that the callback runs and whoever waits for it can go on.
TEST(BubbleContentTest, ABubbleWithoutContentTextIsLoggedAndStillCloses) {
    TestWorld tw;
    LogCapture logs;
    auto* go = engine::GameObject::Create("Bubbles");
    auto* mc = engine::GameObject::Create("MCBubble", go->transform());
    auto* arrow = engine::GameObject::Create("Arrow", go->transform());
    // Kept inactive while it is put together, so that the controller wakes with its bubble and
    // arrow already assigned.
    go->SetActive(false);
    auto* b = go->AddComponent<BubbleController>();
    b->mcBubble = mc;
    b->arrowBubble = arrow;
    go->SetActive(true);
    int done = 0;
    b->ShowBubble(BubbleType::MCBubble, "Hi", [&] { ++done; });
    EXPECT_TRUE(logs.Contains("Content"));
    tw.StepSeconds(0.2);
    EXPECT_TRUE(arrow->activeSelf());
    // The two characters' time has passed and the arrow is up, so one tap is enough to close.
    b->OnTap();
    EXPECT_EQ(done, 1);
}
