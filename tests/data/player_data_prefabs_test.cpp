/*
 * Pins down the names and meanings of the saved player keys, since a renamed key or a changed
 * reading would lose saved progress. Named accessors write when given a value and read when given
 * none, straight through to the preference store, so the tests set one side and check the other.
 * Decor slots derive their keys from a room and a slot name. The tests that touch the store first
 * create a TempDataDir and count on finding it empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/player_data_prefabs.h"
#include "platform/prefs.h"
#include "support/temp_data_dir.h"

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;
using testing_support::TempDataDir;

TEST(PlayerDataPrefabs, NineteenDecorSlotsWithTheirKeys) {
    const auto& slots = PlayerDataPrefabs::DecorSlots();
    ASSERT_EQ(slots.size(), 19u);
    std::set<std::string> keys;
    // 19 slots with 5 keys each give 95 keys, and each insert must be new. A shared key would let
    // two slots overwrite each other's state.
    for (const DecorSlot& s : slots)
        for (std::string k : {s.UnlockKey(), s.OwnedKey(1), s.OwnedKey(2), s.UsedKey(), s.OldKey()})
            EXPECT_TRUE(keys.insert(k).second) << "key used twice: " << k;
    const DecorSlot& first = slots.front();
    EXPECT_EQ(first.UnlockKey(), "GARDEN_UNLOCK_SWING");
    EXPECT_EQ(first.OwnedKey(2), "GARDEN_SWING_2");
    EXPECT_EQ(first.UsedKey(), "GARDEN_SWING_USED");
    EXPECT_EQ(first.OldKey(), "GARDEN_SWING");
    // The order of the slots is fixed too: index 4 is the living room TV.
    EXPECT_EQ(slots[4].UnlockKey(), "LIVINGROOM_UNLOCK_TV");
    EXPECT_EQ(slots.back().UsedKey(), "BEDROOM_CABINET_USED");
    EXPECT_EQ(slots.back().house(), HousePosition::BedRoom);
    // Same slot name in two rooms, two slots.
    EXPECT_NE(PlayerDataPrefabs::FindSlot("LIVINGROOM", "POT")->UsedKey(),
              PlayerDataPrefabs::FindSlot("GARDEN", "POT")->UsedKey());
    // A room and slot that do not belong together give none, so a caller with an unsure pair has
    // to test the result.
    EXPECT_FALSE(PlayerDataPrefabs::FindSlot("GARDEN", "SOFA"));
}

TEST(PlayerDataPrefabs, NamedAccessorsGoStraightToTheStore) {
    TempDataDir data;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA(1);
    EXPECT_EQ(GetInt("LIVINGROOM_UNLOCK_SOFA"), 1);
    // Unlock keys read as a flag, whereas the used keys below read as the number of the placed
    // variant.
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA());
    SetInt("BEDROOM_CURTAIN_USED", 2);
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_CURTAIN_USED(), 2);
    PlayerDataPrefabs::GARDEN_POT_USED(1);
    EXPECT_EQ(GetInt("GARDEN_POT_USED"), 1);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_POT_USED(), 0);
}

TEST(PlayerDataPrefabs, BuyingPlacesTheVariantThenOwnsIt) {
    TempDataDir data;
    PlayerDataPrefabs::BUY_GARDEN_LAMP(2);
    PlayerDataPrefabs::BUY_GARDEN_LAMP(1);
    // The last purchase is the one placed, but the owned list runs by variant number and not by
    // the order of buying.
    EXPECT_EQ(PlayerDataPrefabs::GARDEN_LAMP_USED(), 1);
    EXPECT_EQ(PlayerDataPrefabs::GARDEN_LAMP_OWNER(), (std::vector<int>{1, 2}));
    // A story level resetting its slot buys variant 0: nothing placed, no variant owned.
    PlayerDataPrefabs::BUY_LIVINGROOM_SOFA(0);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 0);
    // Variant 0 still writes its own key, which the owned list does not report.
    EXPECT_EQ(GetInt("LIVINGROOM_SOFA_0"), 1);
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_SOFA_OWNER().empty());
}

TEST(PlayerDataPrefabs, FlagsTestForOneButOwnedVariantsForNonZero) {
    TempDataDir data;
    // The same stored number is read in two ways. Unlock, tutorial and cat flags need exactly 1,
    // while an owned variant needs anything but 0, so 2 and -1 mean locked yet owned.
    struct Case {
        int stored;
        bool unlocked, tutorial, cat;
        std::vector<int> owner;
    } cases[] = {
        {0, false, false, false, {}},
        {1, true, true, true, {1}},
        {2, false, false, false, {1}},
        {-1, false, false, false, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetInt("BEDROOM_UNLOCK_BED", c.stored);
        SetInt("PASS_MOVE_TUTORIAL", c.stored);
        SetInt("CAT_OWNER_4", c.stored);
        SetInt("BEDROOM_BED_1", c.stored);
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_UNLOCK_BED(), c.unlocked);
        EXPECT_EQ(PlayerDataPrefabs::PASS_MOVE_TUTORIAL(), c.tutorial);
        EXPECT_EQ(PlayerDataPrefabs::CAT_OWNER_(4), c.cat);
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_OWNER(), c.owner);
    }
    SetInt("LIVINGROOM_UNLOCK_SPEAKTV", 2);
    SetInt("LIVINGROOM_SPEAKTV", 2);
    EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_SPEAKTV());
    // Unlike its unlock flag, this value comes back as the raw number.
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_SPEAKTV(), 2);
}

TEST(PlayerDataPrefabs, OwnedCatsFollowTheTableOrderNotTheBuyingOrder) {
    TempDataDir data;
    PlayerDataPrefabs::CAT_OWNER_(7, 1);
    PlayerDataPrefabs::CAT_OWNER_(2, 1);
    PlayerDataPrefabs::CAT_OWNER_(5, 2);  // not exactly 1: not owned
    // The result follows the ids passed in. Cat 1 was not bought, and 5 holds a 2, so only 2 and 7
    // remain.
    EXPECT_EQ(PlayerDataPrefabs::CAT_OWNER({1, 2, 5, 7}), (std::vector<int>{2, 7}));
    // Without an argument the ids come from this hook, and its order, 7 before 2, is kept.
    PlayerDataPrefabs::catTableIds = [] { return std::vector<int>{7, 2}; };
    EXPECT_EQ(PlayerDataPrefabs::CAT_OWNER(), (std::vector<int>{7, 2}));
    // The hook is static and outlives the test, so it is reset for the tests that follow.
    PlayerDataPrefabs::catTableIds = nullptr;
}

TEST(PlayerDataPrefabs, DefaultsOfTheOtherKeys) {
    TempDataDir data;
    // An unset position must not read as 0, because 0 is what Garden is stored as, as seen below.
    EXPECT_EQ(PlayerDataPrefabs::LAST_HOUSE_POSITION(), HousePosition::LivingRoom);
    EXPECT_EQ(PlayerDataPrefabs::VEXALUMO_LEVEL(), 1);
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 1);
    // A position that was not saved gives none, so it can be told from the origin.
    EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_POS());
    EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_ROTATE());
    PlayerDataPrefabs::LAST_HOUSE_POSITION(HousePosition::Garden);
    PlayerDataPrefabs::VEXALUMO_LEVEL(4);
    EXPECT_EQ(GetInt("LAST_HOUSE_POSITION"), 0);
    EXPECT_EQ(GetInt("VEXALUMO_LEVEL"), 4);
}

TEST(PlayerDataPrefabs, LastPositionAndRotationReadBackAsWritten) {
    TempDataDir data;
    PlayerDataPrefabs::LAST_PLAYER_POS({-3.25f, 0.1f, 12.0f});
    // Numbers are written in short form, "0.1" and "12", with "|" between them.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LAST_PLAYER_POS"), "-3.25|0.1|12");
    PlayerDataPrefabs::LAST_PLAYER_ROTATE({0, 180, 1e-5f});
    auto rot = PlayerDataPrefabs::LAST_PLAYER_ROTATE();
    ASSERT_TRUE(rot);
    // Exact comparison is intended: the text form must give back the same float, even one as small
    // as 1e-5.
    EXPECT_EQ(rot->y, 180.0f);
    EXPECT_EQ(rot->z, 1e-5f);
    auto pos = PlayerDataPrefabs::LAST_PLAYER_POS();
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->x, -3.25f);
    EXPECT_EQ(pos->y, 0.1f);
    // An empty text, too few parts, a part that is no number and a decimal comma each give none
    // for the whole position, not a partly filled one.
    for (const char* bad : {"", "1|2", "1|2|x", "1,5|2|3"}) {
        engine::PlayerPrefs::SetString("LAST_PLAYER_POS", bad);
        EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_POS()) << bad;
    }
}
