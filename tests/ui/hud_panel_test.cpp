// The HUD panel: the coin text, the end-of-level handler, the rating prompt between chapters,
// the cat-shop marker, the shop button and the developer panel.
#include "ui/hud_fixture.h"

#include "data/level_design.h"
#include "data/localization.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/url.h"
#include "platform/world.h"
#include "services/tracking_helper.h"
#include "support/test_world.h"

using namespace hud_testing;
using testing_support::LogCapture;

namespace {
// Calls the HUD panel's handlers directly or taps its widgets, then checks the panel, the player
// record and the level loads the fixture recorded. AddGold goes through the resource store, so the
// coin text has to follow by itself. FinishStoryLevel puts the record on a level and lets
// NextLevel advance it. Several popups stop the global time scale, so the tests check both that it
// drops to 0 and that closing brings it back to 1.
struct HudPanelTest : HudFixture {
    void AddGold(int n) {
        ResourcesUtil::Instance()->AddResource(TypeResources::Resources, 0, n, "", false, true);
    }
    // Finishes story level `level` the way the end window's next does.
    void FinishStoryLevel(int level) {
        gm->dataCreatePlayer.currentLevel = level;
        gm->dataCreatePlayer.lastLevel = level;
        hud->NextLevel(false);
        tw.Step();
    }
};
}  // namespace

TEST_F(HudPanelTest, CoinTextFollowsEveryCoinChange) {
    EXPECT_EQ(hud->coinText->text, "0");
    AddGold(12345);
    // From the thousands on, the text is shortened to one decimal: 12345 shows as 12.3K. After
    // 12000 are spent, the remaining 345 is written out in full.
    EXPECT_EQ(hud->coinText->text, "12.3K");
    ResourcesUtil::Instance()->SubResource(TypeResources::Resources, 0, 12000, "", "", true);
    EXPECT_EQ(hud->coinText->text, "345");
}

TEST_F(HudPanelTest, EndOfLevelOpensTheWindowInItsFormAndHidesTheLevelButtons) {
    hud->ActiveVLElement(true, false);
    EXPECT_TRUE(hud->buttonAction->activeSelf());
    // Both forms share one window, so the second pass also shows that nothing of the win form,
    // such as its 50 coins, is left in the lose form.
    for (bool win : {true, false}) {
        OpenEndWindow(win);
        EXPECT_TRUE(window->gameObject()->activeSelf());
        EXPECT_EQ(window->isWin(), win);
        EXPECT_FALSE(hud->buttonAction->activeSelf());
        EXPECT_EQ(window->coinTextNormal->text, win ? "50" : "10");
        hud->UpdateLevel();  // a new level hides it
        EXPECT_FALSE(window->gameObject()->activeSelf());
    }
}

TEST_F(HudPanelTest, RatingPromptAfterChapterFiveStopsTimeAndTheNextChapterWaitsForIt) {
    // The list of opened pages is global; cleared here, it can be checked for exactly one page at
    // the end.
    engine::Url::ClearOpened();
    FinishStoryLevel(5);
    EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 6);
    EXPECT_TRUE(hud->rateObject->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // 180 frames without a load show that the next level waits for the answer and not for a delay.
    tw.StepSeconds(3);
    EXPECT_TRUE(loadedLevels.empty());

    TapWidget(hud->laterBtn.Get());
    EXPECT_FALSE(hud->rateObject->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Putting the prompt off releases the load held back since level 5 ended, and isRate stays
    // false so that the prompt can return.
    EXPECT_EQ(loadedLevels, std::vector<int>{6});
    EXPECT_FALSE(gm->dataCreatePlayer.isRate);
    EXPECT_TRUE(engine::Url::Opened().empty());

    // Later still asks at the next qualifying chapter; rating there opens the store page.
    FinishStoryLevel(7);  // new level 8: no prompt
    EXPECT_FALSE(hud->rateObject->activeSelf());
    EXPECT_EQ(loadedLevels.back(), 8);
    FinishStoryLevel(8);  // new level 9
    EXPECT_TRUE(hud->rateObject->activeSelf());
    TapWidget(hud->rateBtn.Get());
    EXPECT_TRUE(gm->dataCreatePlayer.isRate);
    ASSERT_EQ(engine::Url::Opened().size(), 1u);
    // rfind from position 0 is a starts-with test, so the address may go on after URL_RATE.
    EXPECT_EQ(engine::Url::Opened()[0].rfind(std::string(AdsManager::URL_RATE), 0), 0u);
    EXPECT_EQ(loadedLevels.back(), 9);
    FinishStoryLevel(11);  // new level 12: rated, so no prompt
    EXPECT_FALSE(hud->rateObject->activeSelf());
    EXPECT_EQ(loadedLevels.back(), 12);
}

TEST_F(HudPanelTest, CatShopMarkerNeedsAnUnownedCatWithinTheBalance) {
    AddGold(99);
    // One coin short of cat 1, which costs 100; the next coin makes the balance equal to the
    // price, and that is enough.
    EXPECT_FALSE(hud->CheckCanBuyNewCat());
    AddGold(1);
    EXPECT_TRUE(hud->CheckCanBuyNewCat());
    // Marks the cat as owned without charging for it, so the balance stays at 100 and only the
    // cheapest unowned cat changes.
    PlayerDataPrefabs::CAT_OWNER_(1, 1);
    EXPECT_FALSE(hud->CheckCanBuyNewCat());  // cat 2 costs 150
    AddGold(50);
    EXPECT_TRUE(hud->CheckCanBuyNewCat());
}

TEST_F(HudPanelTest, ShopButtonOpensTheCatShopOfThePanelDuringTheStory) {
    // Checked before use, as the lines below reach through both references.
    ASSERT_TRUE(hud->catShopWindow) << "the panel holds the cat shop";
    ASSERT_TRUE(hud->shopWindow) << "the panel holds the décor shop";
    ASSERT_TRUE(hud->catShopButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(hud->catShopWindow->activeSelf());
    TapWidget(hud->catShopButton.Get());
    EXPECT_TRUE(hud->shopOpen());
    EXPECT_TRUE(hud->catShopWindow->activeInHierarchy());
    EXPECT_FALSE(hud->shopWindow->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Closing goes through the same call as opening, which also lets time run again.
    hud->OpenShop(false);
    EXPECT_FALSE(hud->catShopWindow->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HudPanelTest, ShopButtonFreezesTimeWhileTheShopOfTheStoryLevelIsOpen) {
    struct Case {
        int level;
        bool catShop;
    };
    engine::GameObject* cats = engine::GameObject::Create("CatShop");
    engine::GameObject* decor = engine::GameObject::Create("DecorShop");
    cats->SetActive(false);
    decor->SetActive(false);
    // Plain objects take the place of the panel's own windows, so only the choice between them and
    // the time scale are under test.
    hud->catShopWindow = cats;
    hud->shopWindow = decor;
    // Level 10 is the last to open the cat shop and 11 the first to open the décor shop. Checking
    // both windows each time proves that exactly one opens.
    for (Case c : {Case{10, true}, Case{11, false}}) {
        gm->dataCreatePlayer.currentLevel = c.level;
        hud->OpenShop(true);
        EXPECT_EQ(cats->activeSelf(), c.catShop) << c.level;
        EXPECT_EQ(decor->activeSelf(), !c.catShop) << c.level;
        EXPECT_EQ(engine::Time::timeScale(), 0);
        hud->OpenShop(false);
        EXPECT_FALSE(cats->activeSelf());
        EXPECT_FALSE(decor->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
}

TEST_F(HudPanelTest, DeveloperPanelIsHiddenInPlayAndChecksItsInput) {
    EXPECT_FALSE(hud->cheatBtn->gameObject()->activeSelf());
    EXPECT_FALSE(hud->cheatPopup->activeSelf());
    hud->OpenCheat(true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(hud->segmentText->text, "Current segment: 1710");

    // The whole field must be a number: 25x is refused outright and not read as 25.
    hud->goldField->text = "25x";
    hud->CheatGold();
    EXPECT_EQ(Gold(), 0);
    hud->goldField->text = "25";
    hud->CheatGold();
    EXPECT_EQ(Gold(), 25);

    // A refused entry leaves the segment as it was, which is why each round expects 1710 again.
    for (const char* bad : {"7", "-1", "x"}) {
        hud->segmentField->text = bad;
        hud->CheatSegment();
        EXPECT_EQ(gm->dataCreatePlayer.testSegment, 1710) << bad;
    }
    // The field takes a short index, not the segment itself: 1 selects 1711.
    hud->segmentField->text = "1";
    hud->CheatSegment();
    EXPECT_EQ(gm->dataCreatePlayer.testSegment, 1711);
    EXPECT_EQ(hud->segmentText->text, "Current segment: 1711");

    // Entries refused here must leave the record on level 1.
    for (const char* bad : {"1", "21", ""}) {
        hud->levelField->text = bad;
        hud->CheatLevel();
        EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 1) << bad;
    }
    // Segment 1711 takes the swapped table: keys 2-7 are five living-room slots and the bed.
    hud->levelField->text = "7";
    hud->CheatLevel();
    EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 7);
    EXPECT_EQ(gm->dataCreatePlayer.lastLevel, 7);
    EXPECT_FALSE(hud->cheatPopup->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA());
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV());
    // The jump puts variant 2 in use, unlike the Place helper of the saves, which defaults to
    // variant 1.
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TV_USED(), 2);
    EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_BED());
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_USED(), 2);
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_OWNER(), std::vector<int>{2});
    // In the usual order the swing would be the sixth slot, but here the bed takes that place. The
    // curtain comes seventh, one past what level 7 has earned, so it stays locked too.
    EXPECT_FALSE(PlayerDataPrefabs::GARDEN_UNLOCK_SWING());
    EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN());
}

TEST_F(HudPanelTest, CoinButtonPaysFiftyForAFinishedVideoOnly) {
    TapWidget(hud->coinButton.Get());
    // The first video ends without its reward, so the 50 coins at the end can only come from the
    // second.
    CloseVideoEarly();
    EXPECT_EQ(Gold(), 0);
    TapWidget(hud->coinButton.Get());
    WatchVideo();
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(hud->coinText->text, "50");
}

TEST_F(HudPanelTest, FadeScreenRunsBothActionsAroundTheBlackAndHidesIt) {
    std::vector<std::string> calls;
    hud->FadeScreen([&] { calls.push_back("dark"); }, [&] { calls.push_back("clear"); });
    EXPECT_TRUE(hud->fadeScreen->gameObject()->activeSelf());
    // The checks bracket each action: the first runs between 0.3 and 0.6 s, the second between 0.6
    // and 1.2 s, and by then the screen is hidden as well.
    tw.StepSeconds(0.3);
    EXPECT_TRUE(calls.empty());
    tw.StepSeconds(0.3);
    EXPECT_EQ(calls, std::vector<std::string>{"dark"});
    tw.StepSeconds(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"dark", "clear"}));
    EXPECT_FALSE(hud->fadeScreen->gameObject()->activeSelf());
}

TEST_F(HudPanelTest, EachHintVideoShowsTheNextHintAndTheLastOneStays) {
    auto table = std::make_shared<LevelDesignData>();
    // Rows 21 and 22 hold the hints of puzzles 1 and 2. The second row ends in an empty hint_1, so
    // that puzzle has a single hint to repeat.
    ASSERT_TRUE(table->LoadTextAsset(
        "level,level_id_origin,start_question,mid_question,end_question,text_congratulation,"
        "hint_0,hint_1\n"
        "21,21,,,,,vl_1_hint_0,vl_1_hint_1\n"
        "22,22,,,,,vl_2_hint_0,\n"));
    hud->_levelDesignData = table;
    hud->ActiveVLElement(true, false);  // a trick puzzle shows its buttons
    auto& loc = Kelvo::Localization::Localization::Current();
    struct Case {
        int vlLevel;
        std::vector<std::string> shown;  // after each of three videos
    };
    // Three videos per case go one past the longest list, to show that the last hint stays. Level
    // 21 falls back on puzzle 1 (21 - 20) and level 42 on puzzle 2 (42 - 40).
    for (const Case& c : {Case{1, {"vl_1_hint_0", "vl_1_hint_1", "vl_1_hint_1"}},
                          Case{2, {"vl_2_hint_0", "vl_2_hint_0", "vl_2_hint_0"}},
                          // The second round of the series plays puzzle 1 again: its hints.
                          Case{21, {"vl_1_hint_0", "vl_1_hint_1", "vl_1_hint_1"}},
                          Case{42, {"vl_2_hint_0", "vl_2_hint_0", "vl_2_hint_0"}}}) {
        PlayerDataPrefabs::VEXALUMO_LEVEL(c.vlLevel);
        hud->UpdateLevel();  // a level starts: hints from the first
        for (const std::string& key : c.shown) {
            TapWidget(hud->hintButton.Get());
            WatchVideo();
            EXPECT_TRUE(hud->hint->activeSelf());
            // The expected text comes from the same localization table, so the check holds
            // whichever language is current.
            EXPECT_EQ(hud->textHint->text, loc.Get("localize", key)) << c.vlLevel;
        }
    }
}

TEST_F(HudPanelTest, RetryInAMarshmallowLevelCountsButRestartsNothing) {
    // The game type is static and shared with other tests, so it is put back on the last line. The
    // checks in between are all EXPECTs, which let the test run on to that line even when one
    // fails.
    LevelManager::currentGameType = GameType::MarshMallow;
    TrackingHelper::countRetry = 0;
    TakeEvents();
    // Installed just before the call, so that only errors logged from here on count.
    LogCapture log;
    hud->ResetLevel();
    EXPECT_EQ(TrackingHelper::countRetry, 1);
    EXPECT_EQ(log.Errors(), 0);
    auto names = TakeNames();
    // Searches the list instead of comparing all of it, so other events may be reported alongside
    // the click.
    EXPECT_NE(std::find(names.begin(), names.end(), "button_click_gameplay_retry_button"),
              names.end());
    LevelManager::currentGameType = GameType::Story;
}
