// The décor shop: the catalogue and its "real id" rule, the four box looks, buying with the
// balance checked first, equipping an owned variant for free, and the room redrawn at once.
#include "ui/hud_fixture.h"

#include "app/headless_host.h"
#include "core/rand_number.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/rooms/living_room_controller.h"
#include "house/rooms/room_common.h"
#include "platform/prefs.h"
#include "platform/sprite.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/shop_controller.h"
#include "ui/ui_actions.h"

using namespace hud_testing;

namespace {
using Tab = ShopTabEvent;

// Returns null when no object could be made, and callers assert on it. The shop is only switched
// on here; the caller still steps the world before it uses the boxes.
engine::GameObject* OpenDecorShop() {
    engine::GameObject* root =
        engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/Screens/DecorShop"));
    if (root) root->SetActive(true);
    return root;
}

// Finds an entry by its full catalogue id, not by its real id. The pointer leads into the shop's
// own list, so it holds only while that list is unchanged. An unknown id gives null, and a tab
// without a list makes at() throw.
const ShopItemBoxData* Entry(const ShopController& shop, Tab tab, int id) {
    for (const auto& d : shop.dataDic.at(tab))
        if (d.id == id) return &d;
    return nullptr;
}
}  // namespace

TEST(ShopCatalogue, IdsNamesPricesAndPictures) {
    auto dic = ShopController::BuildCatalogue();
    EXPECT_EQ(dic[Tab::Cat].size(), 11u);
    EXPECT_EQ(dic[Tab::LivingRoom].size(), 22u);
    EXPECT_EQ(dic[Tab::Garden].size(), 8u);
    EXPECT_EQ(dic[Tab::BedRoom].size(), 8u);
    // One expected entry: `index` is its place in the tab's list, which is also the order the
    // boxes follow.
    struct Case {
        Tab tab;
        size_t index;
        int id;
        const char* name;
        int cost;
        int realId;
        const char* picture;
    };
    // The rows pin the id rule at its edges. A cat id drops its 10000, so 10011 gives 11, while a
    // décor id keeps only the variant: 502 gives 2. Two rows are both called "Colorful Pot" and
    // both have real id 2, yet need different pictures, so neither name nor real id is enough to
    // find one.
    const Case cases[] = {
        {Tab::Cat, 0, 10001, "Dark", 100, 1, "Cat_1"},
        {Tab::Cat, 10, 10011, "Super Cat", 1500, 11, "Cat_11"},
        {Tab::LivingRoom, 0, 101, "Old Sofa", 100, 1, "Sofa_1"},
        {Tab::LivingRoom, 9, 502, "High End TV", 500, 2, "TV_2"},
        {Tab::LivingRoom, 17, 902, "Colorful Pot", 500, 2, "LivingRoomPot_2"},
        {Tab::Garden, 7, 2402, "Colorful Pot", 500, 2, "Pot_2"},
        {Tab::BedRoom, 6, 4401, "Old Wardrobe", 100, 1, "BedRoomCabinet_1"},
    };
    for (const Case& c : cases) {
        // at() throws when the list is shorter than expected, where plain indexing would read past
        // its end.
        const ShopItemBoxData& d = dic[c.tab].at(c.index);
        EXPECT_EQ(d.id, c.id) << c.name;
        EXPECT_EQ(d.itemName, c.name);
        EXPECT_EQ(d.cost, c.cost) << c.name;
        EXPECT_EQ(d.RealId(), c.realId) << c.name;
        EXPECT_EQ(ShopController::PictureName(d), c.picture);
    }
    // Every entry has its picture.
    for (auto& [tab, list] : dic)
        for (const auto& d : list)
            EXPECT_NE(engine::Sprite::Load("Textures/Shop/" + ShopController::PictureName(d)),
                      nullptr)
                << d.id;
}

namespace {
// Opening is left to each test and not done in SetUp, because the saved slots, cats and coins have
// to be in place before the shop draws its boxes.
struct DecorShopTest : HudFixture {
    ShopController* shop = nullptr;
    void Open() {
        engine::GameObject* root = OpenDecorShop();
        ASSERT_NE(root, nullptr);
        shop = root->GetComponent<ShopController>();
        ASSERT_NE(shop, nullptr);
        tw.Step();
    }
    // Boxes are reached by child order, so Box(i) shows entry i of the current tab. The same boxes
    // serve all tabs: a pointer stays good after a tab change but then shows another item.
    ShopItemBoxUI* Box(int i) {
        return shop->container->GetChild(i)->gameObject()->GetComponent<ShopItemBoxUI>();
    }
    // Inside this struct the method's name hides the `Tab` alias from above, so the tests in this
    // fixture write ShopTabEvent in full.
    void Tab(ShopTabEvent t) { TapWidget(ShopController::buttonTypeDic.at(t).Get()); }
    // The success panel is itself the button that closes it. Nothing happens when it is not up, so
    // the call is harmless at any point.
    void Dismiss() {
        if (shop->buySuccessObj->activeSelf())
            TapWidget(shop->buySuccessObj->GetComponent<engine::Button>());
    }
};

// Reads only the object's own flag, so an object under a hidden parent still counts as shown. An
// empty reference counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}
}  // namespace

TEST_F(DecorShopTest, OpensOnTheCatTabWhereBoxesAreNeverPressable) {
    // Cat 2 has id 10002 and sits at index 1, which is why i == 1 is the odd one out in the loop
    // below.
    PlayerDataPrefabs::CAT_OWNER_(2, 1);
    Open();
    EXPECT_EQ(shop->currentTab, ShopTabEvent::Cat);
    auto* catTab = ShopController::buttonTypeDic.at(ShopTabEvent::Cat).Get();
    EXPECT_TRUE(catTab->transform()->Find("Select")->gameObject()->activeSelf());
    EXPECT_FALSE(catTab->transform()->Find("Normal")->gameObject()->activeSelf());
    for (int i = 0; i < 11; ++i) {
        ShopItemBoxUI* b = Box(i);
        // Holds for the owned cat as well: cats are bought but not swapped like furniture, so
        // there is nothing to equip by pressing a box.
        EXPECT_FALSE(b->button->interactable) << i;
        EXPECT_EQ(Shown(b->buyBtn->gameObject()), i != 1) << i;
        EXPECT_EQ(Shown(b->equipedObj), i == 1) << i;
        EXPECT_FALSE(Shown(b->line)) << i;
    }
    EXPECT_FLOAT_EQ(Box(0)->icon->transform()->localScale.x, 1.5f);
    EXPECT_EQ(Box(0)->icon->sprite.path, "Textures/Shop/Cat_1");
    // Another tab, then hidden and shown again: back on the cat tab.
    Tab(ShopTabEvent::Garden);
    EXPECT_EQ(shop->currentTab, ShopTabEvent::Garden);
    // The garden has 8 entries, so boxes 0 to 7 are in use and box 8 is the first that must be
    // hidden.
    EXPECT_FALSE(shop->container->GetChild(8)->gameObject()->activeSelf());
    shop->gameObject()->SetActive(false);
    // Hiding clears the tab at once. Showing the shop again can then choose the cat tab as if it
    // were opened for the first time.
    EXPECT_EQ(shop->currentTab, ShopTabEvent::None);
    shop->gameObject()->SetActive(true);
    tw.Step();
    EXPECT_EQ(shop->currentTab, ShopTabEvent::Cat);
    // Index 10 is the eleventh cat. It shows that boxes hidden for the shorter garden list come
    // back.
    EXPECT_TRUE(shop->container->GetChild(10)->gameObject()->activeSelf());
}

TEST_F(DecorShopTest, ASlotTheStoryHasNotOpenedIsLockedAndCannotBeBought) {
    // Ten times the price of the first sofa, so a refusal below can only come from the lock and
    // not from the balance.
    ui_actions::AddGold(1000);
    Open();
    Tab(ShopTabEvent::LivingRoom);
    // Boxes 0 and 1 are the two sofas. They share one slot, so both have to be locked.
    for (int i : {0, 1}) {
        ShopItemBoxUI* b = Box(i);
        EXPECT_FALSE(b->data().unlockedType);
        EXPECT_TRUE(Shown(b->lockObj));
        EXPECT_FALSE(Shown(b->buyBtn->gameObject()));
        EXPECT_FALSE(Shown(b->equipedObj));
        EXPECT_FALSE(b->button->interactable);
        EXPECT_EQ(b->boxBg->color, b->lockedColor);
        TapWidget(b->boxBg.Get());
    }
    // Called straight, the buy is still refused: no coins go and nothing is owned.
    Box(0)->buyBtn->onClick.Invoke();
    EXPECT_EQ(Gold(), 1000);
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_SOFA_OWNER().empty());
}

TEST_F(DecorShopTest, BuyingTheOtherVariantPlacesItAndTheOwnedOneEquipsForFree) {
    // Level 12: the story gave "Luxury Sofa".
    gm->dataCreatePlayer.currentLevel = 12;
    // Opens the slot and then places variant 2, which is box 1. The unlock is what makes the other
    // variant, box 0, buyable.
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA(1);
    PlayerDataPrefabs::BUY_LIVINGROOM_SOFA(2);
    // Exactly the price of "Old Sofa", so this also covers the boundary: a balance equal to the
    // cost is enough and leaves 0.
    ui_actions::AddGold(100);
    Open();
    Tab(ShopTabEvent::LivingRoom);
    ShopItemBoxUI* oldSofa = Box(0);
    ShopItemBoxUI* luxury = Box(1);
    EXPECT_EQ(oldSofa->itemNameText->text, "Old Sofa");
    EXPECT_TRUE(Shown(oldSofa->buyBtn->gameObject()));
    EXPECT_EQ(oldSofa->costText->text, "100");
    EXPECT_TRUE(Shown(luxury->equipedObj));
    EXPECT_FALSE(luxury->button->interactable);
    EXPECT_FLOAT_EQ(oldSofa->icon->transform()->localScale.x, 0.75f);
    // The pair's divider sits between them.
    EXPECT_GT(oldSofa->line->GetComponent<engine::RectTransform>()->anchoredPosition.x, 0);
    EXPECT_LT(luxury->line->GetComponent<engine::RectTransform>()->anchoredPosition.x, 0);

    TapWidget(oldSofa->buyBtn.Get());
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);
    // Variant 2 was owned first, yet the list reads 1, 2: the owned variants are expected in
    // variant order, not in order of purchase.
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_OWNER(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Shown(oldSofa->equipedObj));
    EXPECT_FALSE(Shown(oldSofa->buyBtn->gameObject()));
    // The sofa that was in use is still owned, so its box changes from equipped to pressable,
    // which is the way back to it.
    EXPECT_TRUE(luxury->button->interactable);
    EXPECT_TRUE(Shown(shop->buySuccessObj));
    EXPECT_EQ(shop->buySuccessIcon->sprite.path, "Textures/Shop/Sofa_1");
    auto events = BaseTracking::Events()->listEventCache();
    auto it = std::find_if(events.begin(), events.end(),
                           [](const auto& e) { return e.eventName == "purchase_item"; });
    ASSERT_NE(it, events.end());
    // The event carries the full catalogue id as a string, "101", not the real id 1, which other
    // items share.
    EXPECT_EQ(std::get<std::string>(it->args.at(0).value), "101");

    // The purchase left the success panel up. It is closed first so that the next tap is meant for
    // the box alone.
    Dismiss();
    // Equipping goes through the box itself, while buying went through its buy button. With 0
    // coins left, an equip that asked for money could not succeed.
    TapWidget(luxury->boxBg.Get());
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 2);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(Shown(luxury->equipedObj));
    EXPECT_TRUE(oldSofa->button->interactable);
}

TEST_F(DecorShopTest, NotEnoughCoinsBuysNothing) {
    PlayerDataPrefabs::GARDEN_UNLOCK_LAMP(1);
    PlayerDataPrefabs::BUY_GARDEN_LAMP(1);
    // One coin short of 500, the price that the catalogue test shows for other second variants.
    ui_actions::AddGold(499);
    Open();
    Tab(ShopTabEvent::Garden);
    ShopItemBoxUI* luxuryLamp = Box(5);
    // Ties the position to the item, so a reordered catalogue stops the test here and does not let
    // it check a different box.
    ASSERT_EQ(luxuryLamp->data().id, 2302);
    TapWidget(luxuryLamp->buyBtn.Get());
    EXPECT_EQ(Gold(), 499);
    EXPECT_EQ(PlayerDataPrefabs::GARDEN_LAMP_USED(), 1);
    EXPECT_EQ(PlayerDataPrefabs::GARDEN_LAMP_OWNER(), std::vector<int>{1});
    EXPECT_FALSE(Shown(shop->buySuccessObj));
}

namespace {
// The free house (story finished) with the sofa slot opened on variant 2, in the headless host.
struct DecorShopInHouse : ::testing::Test {
    testing_support::TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    ShopController* shop = nullptr;

    void SetUp() override {
        // The save has to be written before the app starts, because the rooms are drawn from it.
        // The extra step puts sofa variant 2 into its slot.
        testing_support::WriteFinishedStory(
            {.more = [] { testing_support::Place(PlayerDataPrefabs::SLOT_LIVINGROOM_SOFA, 2); }});
        host = testing_support::StartApp(data, "ModePlay");
        host->StepSeconds(0.5);
        ui_actions::AddGold(1000);
        engine::GameObject* root = OpenDecorShop();
        ASSERT_NE(root, nullptr);
        host->StepFrames(2);
        shop = root->GetComponent<ShopController>();
    }
};
}  // namespace

TEST_F(DecorShopInHouse, TheRoomShowsABoughtOrEquippedVariantAtOnce) {
    auto* room = rooms::FindRoom<LivingRoomController>();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(LevelManager::currentHousePosition, HousePosition::LivingRoom);
    // The room's variant objects are indexed by variant (0: none placed).
    ASSERT_EQ(room->sofaOps.size(), 3u);
    EXPECT_TRUE(room->sofaOps[2]->activeSelf());
    // Calls the shop directly and steps no frame before the checks, so the room has to be redrawn
    // within the call. Id 101 has real id 1 and so switches on sofaOps[1].
    shop->OnBuyItem(*Entry(*shop, ShopTabEvent::LivingRoom, 101));
    EXPECT_TRUE(room->sofaOps[1]->activeSelf());
    EXPECT_FALSE(room->sofaOps[2]->activeSelf());
    shop->OnEquipItem(*Entry(*shop, ShopTabEvent::LivingRoom, 102));
    EXPECT_FALSE(room->sofaOps[1]->activeSelf());
    EXPECT_TRUE(room->sofaOps[2]->activeSelf());
    // Only the purchase cost anything: 1000 - 100 = 900, and going back to the owned sofa was
    // free.
    EXPECT_EQ(ui_actions::Gold(), 900);
}

TEST_F(DecorShopInHouse, ACatBoughtAfterTheStoryRoamsTheHouse) {
    // A new cat lands in a drawn room; seed 1 draws the living room, the one on screen.
    RandNumber::Seed(1);
    shop->OnBuyItem(*Entry(*shop, ShopTabEvent::Cat, 10004));
    EXPECT_TRUE(PlayerDataPrefabs::CAT_OWNER_(4));
    EXPECT_EQ(ui_actions::Gold(), 700);
    LevelManager* lm = LevelManager::Existing();
    // Checked before the lookup below, since operator[] would add an empty entry for a missing
    // cat.
    ASSERT_TRUE(lm->mcCatsDic.count(4));
    MCCatController* cat = lm->mcCatsDic[4].Get();
    ASSERT_NE(cat, nullptr);
    ASSERT_EQ(cat->catPosition, HousePosition::LivingRoom) << "the seed draws another room now";
    EXPECT_TRUE(cat->gameObject()->activeSelf());
    engine::Vector2 start = cat->transform()->position();
    // A cat may stand still for a while first, so the test waits for either sign of walking: the
    // moving flag, or more than 0.5 from the start in case a short walk ended between two looks.
    bool walked = host->StepUntil(
        [&] {
            return cat->moving ||
                   engine::Vector2::Distance(start, cat->transform()->position()) > 0.5f;
        },
        30);
    EXPECT_TRUE(walked);
}
