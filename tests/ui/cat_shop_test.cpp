// The cat shop: the cat table, buying with the balance checked first, the box's owned look, the
// purchase report and the HUD's affordability marker; a bought cat joins the house at once.
#include "ui/hud_fixture.h"

#include "app/headless_host.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "platform/prefs.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/cat_shop_controller.h"
#include "ui/ui_actions.h"

using namespace hud_testing;

namespace {
engine::GameObject* OpenCatShop() {
    engine::GameObject* root =
        engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Screens/CatShop"));
    if (root) root->SetActive(true);
    return root;
}

// The purchase reports sent so far: item id and price.
std::vector<std::pair<std::string, double>> Purchases() {
    std::vector<std::pair<std::string, double>> out;
    auto* events = BaseTracking::Events();
    if (!events) return out;
    for (const auto& e : events->listEventCache()) {
        if (e.eventName != "purchase_item") continue;
        std::pair<std::string, double> p;
        for (const auto& a : e.args) {
            if (auto* s = std::get_if<std::string>(&a.value)) p.first = *s;
            if (auto* d = std::get_if<double>(&a.value)) p.second = *d;
        }
        out.push_back(p);
    }
    return out;
}

struct CatShopTest : HudFixture {
    CatShopController* shop = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        engine::GameObject* root = OpenCatShop();
        ASSERT_NE(root, nullptr);
        shop = root->GetComponent<CatShopController>();
        ASSERT_NE(shop, nullptr);
        tw.Step();
    }
    engine::GameObject* Box(int index) { return shop->catShopObjs.at(index).Get(); }
    engine::GameObject* PartOf(int index, const char* name) {
        engine::Transform* t = Box(index)->transform()->Find(name);
        if (!t) t = Box(index)->transform()->Find(std::string("BuyButton/") + name);
        return t ? t->gameObject() : nullptr;
    }
    void TapBuy(int index) {
        TapWidget(PartOf(index, "BuyButton")->GetComponent<engine::Button>());
    }
    bool Noti() { return hud->catShopNoti->activeSelf(); }
};
}  // namespace

TEST(CatShopTable, ElevenCatsInTheOrderAndPricesTheHudChecks) {
    const auto& cats = CatShopController::CatInfos();
    ASSERT_EQ(cats.size(), 11u);
    const auto& hud = HUDPanelController::CatPrices();
    ASSERT_EQ(hud.size(), cats.size());
    for (size_t i = 0; i < cats.size(); ++i) {
        EXPECT_EQ(cats[i].ID, int(i) + 1);
        EXPECT_EQ(hud[i].id, cats[i].ID);
        EXPECT_EQ(hud[i].cost, cats[i].cost) << cats[i].catName;
    }
    EXPECT_EQ(cats[2].catName, "Lmao");
    EXPECT_EQ(cats[10].cost, 1500);
    EXPECT_EQ(CatShopController::FindCat(0), nullptr);
    EXPECT_EQ(CatShopController::FindCat(12), nullptr);
}

TEST_F(CatShopTest, DrawsElevenBoxesWithPicturesNamesAndPrices) {
    ASSERT_EQ(shop->catShopObjs.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        const CatInfo& cat = CatShopController::CatInfos()[i];
        EXPECT_EQ(PartOf(i, "CatImg")->GetComponent<engine::Image>()->sprite.path,
                  "Textures/Shop/Cat_" + std::to_string(i + 1));
        EXPECT_EQ(PartOf(i, "txt_CatName")->GetComponent<engine::Text>()->text, cat.catName);
        EXPECT_EQ(PartOf(i, "txtCost")->GetComponent<engine::Text>()->text,
                  std::to_string(cat.cost));
        EXPECT_TRUE(PartOf(i, "BuyButton")->activeSelf());
        EXPECT_FALSE(PartOf(i, "txtGot")->activeSelf());
    }
    // The shop hands its table to the owned-cat list.
    PlayerDataPrefabs::CAT_OWNER_(4, 1);
    EXPECT_EQ(PlayerDataPrefabs::CAT_OWNER(), std::vector<int>{4});
}

TEST_F(CatShopTest, BuyingCatOneWith600CoinsOwnsItGreysTheBoxAndReportsIt) {
    ui_actions::AddGold(600);
    TapBuy(0);
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(PlayerDataPrefabs::CAT_OWNER_(1));
    EXPECT_FALSE(PartOf(0, "BuyButton")->activeSelf());
    EXPECT_TRUE(PartOf(0, "txtGot")->activeSelf());
    EXPECT_NEAR(PartOf(0, "CatImg")->GetComponent<engine::Image>()->color.r, 159.0 / 255, 1e-4);
    EXPECT_NEAR(PartOf(0, "txt_CatName")->GetComponent<engine::Text>()->color.g, 159.0 / 255, 1e-4);
    // The owned badge's label keeps its light colour on the badge's green.
    EXPECT_GT(PartOf(0, "txtGot/Label")->GetComponent<engine::Text>()->color.g, 0.9);
    EXPECT_EQ(PartOf(1, "CatImg")->GetComponent<engine::Image>()->color.r, 1);
    EXPECT_TRUE(shop->buySuccessObj->activeSelf());
    EXPECT_EQ(shop->buySuccessCatIcon->sprite.path, "Textures/Shop/Cat_1");
    EXPECT_EQ(Purchases(), (std::vector<std::pair<std::string, double>>{{"1", 100}}));
    // Saved with the coins: a fresh read of the store sees both.
    engine::PlayerPrefs::Save();
    EXPECT_EQ(PlayerDataPrefabs::CAT_OWNER(), std::vector<int>{1});
    // A tap on the popup puts it away.
    TapWidget(shop->buySuccessObj->GetComponent<engine::Button>());
    EXPECT_FALSE(shop->buySuccessObj->activeSelf());
}

TEST_F(CatShopTest, ACatDearerThanTheBalanceCannotBeBought) {
    ui_actions::AddGold(199);
    TapBuy(2);  // Lmao, 200
    EXPECT_EQ(Gold(), 199);
    EXPECT_FALSE(PlayerDataPrefabs::CAT_OWNER_(3));
    EXPECT_TRUE(PartOf(2, "BuyButton")->activeSelf());
    EXPECT_FALSE(shop->buySuccessObj->activeSelf());
    EXPECT_TRUE(Purchases().empty());
    // Exactly the price is enough and leaves nothing.
    ui_actions::AddGold(1);
    TapBuy(2);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(PlayerDataPrefabs::CAT_OWNER_(3));
    EXPECT_TRUE(PartOf(2, "txtGot")->activeSelf());
}

TEST_F(CatShopTest, TheAffordabilityMarkerFollowsTheBalance) {
    ui_actions::AddGold(250);
    TapBuy(0);  // 150 left: cat 2 still affordable
    EXPECT_TRUE(Noti());
    // The "bought" popup covers the shop until it is tapped away.
    TapWidget(shop->buySuccessObj->GetComponent<engine::Button>());
    TapBuy(1);  // 0 left
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(Noti());
}

TEST_F(CatShopTest, AnOwnedCatIsDrawnOwnedOnTheFirstFrame) {
    PlayerDataPrefabs::CAT_OWNER_(5, 1);
    engine::GameObject* again = OpenCatShop();
    tw.Step();
    shop = again->GetComponent<CatShopController>();
    EXPECT_TRUE(PartOf(4, "txtGot")->activeSelf());
    EXPECT_FALSE(PartOf(4, "BuyButton")->activeSelf());
    EXPECT_NEAR(PartOf(4, "CatImg")->GetComponent<engine::Image>()->color.b, 159.0 / 255, 1e-4);
}

namespace {
// The house during the story (level 5) with coins, booted in the headless host.
struct CatShopInHouse : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;

    void Boot(int level) {
        testing_support::WriteStorySave({.level = level, .earlierDecor = false});
        host = testing_support::StartApp(data, "ModePlay");
        host->StepSeconds(0.5);
    }
};
}  // namespace

TEST_F(CatShopInHouse, ABoughtCatAppearsInTheHouseAtOnce) {
    Boot(5);
    LevelManager* lm = LevelManager::Existing();
    ASSERT_NE(lm, nullptr);
    ui_actions::AddGold(600);
    engine::GameObject* root = OpenCatShop();
    host->StepFrames(2);
    auto* shop = root->GetComponent<CatShopController>();
    shop->BuyCat(2);
    host->StepFrame();
    ASSERT_TRUE(lm->mcCatsDic.count(3));
    MCCatController* cat = lm->mcCatsDic[3].Get();
    ASSERT_NE(cat, nullptr);
    // It lands in a drawn room and is shown when that room is the one on screen.
    EXPECT_EQ(cat->gameObject()->activeSelf(),
              cat->catPosition == LevelManager::currentHousePosition);
    EXPECT_EQ(ui_actions::Gold(), 400);
    EXPECT_TRUE(PlayerDataPrefabs::CAT_OWNER_(3));
}
