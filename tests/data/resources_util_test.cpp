/*
 * Follows coins, stamina and stacks through the resource store. A change to a known kind goes into
 * the lists of the player record itself, posts an event on the bus for currencies, and reaches the
 * disk when the record is saved. Analytics gets a row for gains and spends, even for some that
 * change nothing. The tests therefore look at the balance in memory, the record on disk, the event
 * count and the stored rows separately. Each of them starts from its own GameFixture, except the
 * last, which uses the resource classes directly.
 */
#include <gtest/gtest.h>

#include "core/event_dispatcher.h"
#include "data/resources_util.h"
#include "data/utility_game.h"
#include "platform/prefs.h"
#include "support/game_fixture.h"

using testing_support::GameFixture;
using testing_support::LogCapture;

namespace {

// The store takes item ids as plain ints, so the enum value is converted once here.
constexpr int kGold = int(TypeResourcesValue::Gold);

// Counts the posts of one event on the bus.
struct EventCounter {
    // Counting starts at construction, so the counter is created after any setup that posts the
    // same event. The callback holds this, so the object must stay where it was built.
    explicit EventCounter(EventID id) {
        EventDispatcher::Instance()->RegisterListener(
            id, [this](engine::Component*, const std::any&) { ++count; });
    }
    int count = 0;
};

// The coins in the record as it was last flushed to disk.
int64_t GoldOnDisk() {
    // A new store reads the file again and does not see changes that are only in memory.
    engine::PrefStore fresh(engine::PlayerPrefs::DefaultFile());
    std::vector<std::string> problems;
    auto d =
        DataCreatePlayer::FromJson(fresh.GetString(UtilityGame::kDataCreatePlayerKey), problems);
    // -1 marks an unreadable record, so it cannot be mistaken for an empty purse, which gives 0.
    if (!d) return -1;
    for (auto& r : d->inventoryNew.resources)
        if (r.idItem == kGold) return r.value;
    return 0;
}

}  // namespace

TEST(ResourcesUtil, TheFirstCoinsMakeAnEntryAnnounceOnceAndSave) {
    GameFixture game;
    ResourcesUtil* store = ResourcesUtil::Instance();
    EXPECT_EQ(store->GetResourceGold(), 0);
    EventCounter gold(EventID::ChangeGold);
    store->AddResource(TypeResources::Resources, kGold, 50, "", false,
                       false);  // isSave false still saves
    // A reference to the live list, so the size check after the second gain sees the current
    // state.
    auto& list = game.gm->dataCreatePlayer.inventoryNew.resources;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].idItem, 0);
    EXPECT_EQ(list[0].value, 50);
    EXPECT_EQ(list[0].type, TypeResources::Resources);
    EXPECT_EQ(gold.count, 1);
    EXPECT_EQ(GoldOnDisk(), 50);
    store->AddResource(TypeResources::Resources, kGold, 25, "", false, true);
    // The second gain joins the existing entry, 50 + 25 = 75, instead of adding another.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(store->GetResourceGold(), 75);
    EXPECT_EQ(gold.count, 2);
}

TEST(ResourcesUtil, SpendingClampsAtZeroAndSavesWhenAsked) {
    struct Case {
        // 64 bits are needed: the second balance is far above the 32-bit limit of 2,147,483,647.
        // The first case would reach -20 and stops at 0. The third is not saved, so memory holds
        // 50 while the disk keeps 80.
        int64_t balance, spend, left;
        bool save;
    } cases[] = {
        {30, 50, 0, true},
        {1'000'000'000'001, 1, 1'000'000'000'000, true},
        {80, 30, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // A new game for each case, so no balance carries over.
        GameFixture game;
        ResourcesUtil* store = ResourcesUtil::Instance();
        // This gain is saved, which gives the disk a known balance before the spend.
        store->AddResource(TypeResources::Resources, kGold, c.balance, "", false, true);
        EventCounter gold(EventID::ChangeGold);
        store->SubResource(TypeResources::Resources, kGold, c.spend, "shop", "sofa_2", c.save);
        EXPECT_EQ(store->GetResourceGold(), c.left);
        EXPECT_EQ(gold.count, 1);
        EXPECT_EQ(GoldOnDisk(), c.save ? c.left : c.balance);
    }
}

TEST(ResourcesUtil, ASpendWithNoEntryChangesNothingButIsReported) {
    GameFixture game;
    ResourcesUtil* store = ResourcesUtil::Instance();
    EventCounter gem(EventID::ChangeGem);
    store->SubResource(TypeResources::Resources, int(TypeResourcesValue::Gem), 5, "", "", true);
    // No gem entry exists, so none is created and no change is announced, yet the attempt is still
    // reported as a spend.
    EXPECT_EQ(gem.count, 0);
    EXPECT_TRUE(game.gm->dataCreatePlayer.inventoryNew.resources.empty());
    game.Step();
    auto spent = game.Stored("event", "update_resouce");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].params[4], engine::Analytics::Parameter("type", "Spend"));
}

TEST(ResourcesUtil, EveryChangeIsReportedWithItsNamesAndAction) {
    GameFixture game;
    ResourcesUtil* store = ResourcesUtil::Instance();
    store->AddResource(TypeResources::Resources, kGold, 120, "", false, false);
    // The fifth argument turns the reported action from "Earn" into "Buy"; the balance grows
    // either way.
    store->AddResource(TypeResources::Resources, kGold, 30, "", true, false);
    store->SubResource(TypeResources::Resources, kGold, 40, "shop", "", true);
    // A kind that was never set up: the change fails quietly, the report still goes.
    store->AddResource(TypeResources::None, 3, 9, "", false, false);
    auto rows = game.Stored("event", "update_resouce");
    // One row for each of the four calls, in the order they were made.
    ASSERT_EQ(rows.size(), 4u);
    using P = engine::Analytics::Parameter;
    EXPECT_EQ(rows[0].params, (std::vector<P>{{"item_category", "Resources"},
                                              {"item_name", "Gold"},
                                              {"source", ""},
                                              {"value", int64_t(120)},
                                              {"type", "Earn"}}));
    EXPECT_EQ(rows[1].params[4], P("type", "Buy"));
    EXPECT_EQ(rows[2].params[2], P("source", "shop"));
    EXPECT_EQ(rows[2].params[4], P("type", "Spend"));
    EXPECT_EQ(rows[3].params[0], P("item_category", "None"));
    // The item name follows from the id alone, so 3 gives "Exp" even under the kind None.
    EXPECT_EQ(rows[3].params[1], P("item_name", "Exp"));
    // 120 + 30 - 40 = 110; the failed change of kind None did not touch it.
    EXPECT_EQ(store->GetResourceGold(), 110);
}

TEST(ResourcesUtil, OverwritingSetsTheValueAndAFirstGainCountsAsNewbie) {
    GameFixture game;
    ResourcesUtil* store = ResourcesUtil::Instance();
    EventCounter stamina(EventID::ChangeStamina);
    store->AddOrOverrideValue(TypeResources::Resources, int(TypeResourcesValue::Stamina), 5);
    store->AddOrOverrideValue(TypeResources::Resources, int(TypeResourcesValue::Stamina), 2);
    // The second call replaces 5 with 2 instead of adding up to 7.
    EXPECT_EQ(store->GetResourceStamina(), 2);
    EXPECT_EQ(stamina.count, 2);
    auto rows = game.Stored("event", "update_resouce");
    // Both calls posted an event, but only the first, which made the entry, was reported as a
    // gain.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].params[2], engine::Analytics::Parameter("source", "Newbie"));
}

TEST(ResourcesUtil, TheStoreWrapsTheRecordsOwnLists) {
    GameFixture game;
    ResourcesUtil* store = ResourcesUtil::Instance();
    EXPECT_TRUE(store->ContainStat(TypeResources::Resources));
    EXPECT_TRUE(store->ContainStat(TypeResources::Artifact));
    EXPECT_TRUE(store->ContainStat(TypeResources::Fragment));
    EXPECT_FALSE(store->ContainStat(TypeResources::None));
    // Addresses are compared, not contents: the store must work on the record's own lists, or its
    // changes would be missing from what is saved.
    EXPECT_EQ(store->GetResourceArtifact(), &game.gm->dataCreatePlayer.inventoryNew.artifacts);
    EXPECT_EQ(store->GetResourceArtifactFragment(),
              &game.gm->dataCreatePlayer.inventoryNew.fragments);
    // A kind that is not set up passes the check even for 1,000, while gold without an entry fails
    // for 1.
    EXPECT_TRUE(store->CheckResource(TypeResources::None, 0, 1'000));
    EXPECT_FALSE(store->CheckResource(TypeResources::Resources, kGold, 1));
    store->AddResource(TypeResources::Resources, kGold, 10, "", false, false);
    // The limit is inclusive: 10 coins cover a price of 10 but not 11.
    EXPECT_TRUE(store->CheckResource(TypeResources::Resources, kGold, 10));
    EXPECT_FALSE(store->CheckResource(TypeResources::Resources, kGold, 11));
}

TEST(ResourcesUtil, StacksAddUpToTheirLimitAndSaveTheRecord) {
    GameFixture game;
    ResourcesUtil* store = ResourcesUtil::Instance();
    store->AddResource(TypeResources::Artifact, 4, 3, "", false, false);
    store->AddResource(TypeResources::Artifact, 4, 2, "", false, false);
    // The store returns a base pointer. The cast holds only while artifacts are kept as stacks in
    // this collection type.
    auto* stack = static_cast<UserResourceCollectionItem<ItemStack>*>(
        store->GetResource(TypeResources::Artifact));
    EXPECT_EQ(stack->GetValue(4), 5);
    // 5 + 10 would be 15, so the stack stops at 6.
    stack->limitStackCount = 6;
    stack->AddValue(4, 10);
    EXPECT_EQ(stack->GetValue(4), 6);
    // The limit is raised again so that the next adds test the edge of int itself.
    stack->limitStackCount = INT_MAX;
    stack->AddValue(9, INT_MAX);
    stack->AddValue(9, 5);  // held at the limit, not wrapped round
    EXPECT_EQ(stack->GetValue(9), INT_MAX);
    // Removes the stack of item 9, which was added last, so only item 4 remains for the checks
    // below.
    game.gm->dataCreatePlayer.inventoryNew.artifacts.pop_back();
    // 6 - 9 = -3, and the last argument saves the record for the restart below.
    store->SubResource(TypeResources::Artifact, 4, 9, "", "", true);
    EXPECT_EQ(stack->GetValue(4), -3);  // stacks are not clamped
    auto& list = game.gm->dataCreatePlayer.inventoryNew.artifacts;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].level, 1);
    EXPECT_EQ(list[0].type, TypeResources::Artifact);
    game.Restart();
    // After the restart the record is reached through game.gm again, so this checks what was
    // loaded from disk and not the old list.
    ASSERT_EQ(game.gm->dataCreatePlayer.inventoryNew.artifacts.size(), 1u);
    // A stack keeps its count in the fragment field.
    EXPECT_EQ(game.gm->dataCreatePlayer.inventoryNew.artifacts[0].fragment, -3);
}

TEST(UserResource, KindsThatDoNotCountRefuseAndNonStackableListsSum) {
    // The general classes have no counting of their own and throw, so a kind that forgets to
    // supply it fails loudly.
    UserResourceInventory<ItemStack> bare;
    EXPECT_THROW(bare.AddValue(1, 1), NotImplementedError);
    EXPECT_THROW(bare.GetValue(1), NotImplementedError);
    ItemDistinc one;
    EXPECT_THROW(one.Add(1), NotImplementedError);

    // Item 2 appears twice with 4 and 5. In a list that does not stack, entries stay separate and
    // GetValue adds them up to 9.
    std::vector<ItemDistinc> uniques(3);
    uniques[0].idItem = 2, uniques[0].fragment = 4;
    uniques[1].idItem = 2, uniques[1].fragment = 5;
    uniques[2].idItem = 3, uniques[2].fragment = 1;
    UserResourceCollectionItem<ItemDistinc> distinct;
    distinct.type = TypeResources::Artifact;
    distinct.SetValue(&uniques);
    EXPECT_FALSE(distinct.isCanStack);
    EXPECT_EQ(distinct.GetValue(2), 9);
    distinct.AddValue(2, 100);  // not stackable: ignored
    EXPECT_EQ(uniques.size(), 3u);
    // The test did not set this type on the items; they took it from the collection.
    EXPECT_EQ(uniques[2].type, TypeResources::Artifact);

    UserResourceItem<ItemResources> unset;
    // With no value attached there is nothing to add to, and the call throws instead of using a
    // null pointer.
    EXPECT_THROW(unset.AddValue(0, 1), std::logic_error);
}
