// Every localization key the code and the interface look up, in one list (the keys named by
// the content, such as hints and trick-puzzle questions, come from the level design rows). Code
// that shows a new text adds its key here; a test checks that each language table holds every
// key of this list and of the level design table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LocalizationKeys {

// The category of every game text.
inline constexpr std::string_view CATEGORY = "localize";

// The trick-puzzle level title, "{0}. {1}" with the level number.
inline constexpr std::string_view LEVEL = "level";

// Buttons, windows and tutorial texts (LocalizeHelper keys on the widgets).
inline constexpr std::string_view kInterface[] = {
    "level",
    "play",
    "continue",
    "next",
    "retry",
    "skip",
    "hint",
    "close",
    "ok",
    "delete",
    "no",
    "loading",
    "tap_to_move",
    "tap_to_continue",
    "find_the_cat",
    "endgame_win_title",
    "endgame_lose_title",
    "endgame_claim",
    "endgame_bonus",
    "endgame_watch_video",
    "rate_title",
    "rate_message",
    "rate_now",
    "rate_later",
    "coin_shop_title",
    "coin_shop_watch",
    "shop_title",
    "cat_shop_title",
    "shop_tab_cats",
    "shop_tab_living_room",
    "shop_tab_garden",
    "shop_tab_bedroom",
    "shop_buy",
    "shop_owned",
    "shop_equipped",
    "shop_locked",
    "shop_bought",
    "choose_item_title",
    "choose_item_free",
    "choose_item_video",
    "mm_undo",
    "mm_restart",
    "mm_extra_box",
    "mm_no_moves",
    "no_video",
    "vl_start_race",
    "hns_hold",
    "hns_release",
    "settings_title",
    "settings_music",
    "settings_sound",
    "settings_language",
    "save_notice_disk_full",
    "save_notice_read_only",
    "save_notice_cannot_write",
    "save_notice_unreadable",
};

// Shop entries: "item_" + item type name + "_" + variant.
inline constexpr std::string_view kShopItems[] = {
    "item_Sofa_1",
    "item_Sofa_2",
    "item_Table_1",
    "item_Table_2",
    "item_Cabinet_1",
    "item_Cabinet_2",
    "item_Carpet_1",
    "item_Carpet_2",
    "item_TV_1",
    "item_TV_2",
    "item_CatSit_1",
    "item_CatSit_2",
    "item_Wall_1",
    "item_Wall_2",
    "item_Floor_1",
    "item_Floor_2",
    "item_LivingRoomPot_1",
    "item_LivingRoomPot_2",
    "item_Aquarium_1",
    "item_Aquarium_2",
    "item_CatFood_1",
    "item_CatFood_2",
    "item_Swing_1",
    "item_Swing_2",
    "item_SwimmingPool_1",
    "item_SwimmingPool_2",
    "item_Lamp_1",
    "item_Lamp_2",
    "item_Pot_1",
    "item_Pot_2",
    "item_Bed_1",
    "item_Bed_2",
    "item_BedRoomCurtain_1",
    "item_BedRoomCurtain_2",
    "item_BedRoomTable_1",
    "item_BedRoomTable_2",
    "item_BedRoomCabinet_1",
    "item_BedRoomCabinet_2",
};

// Cat shop names: "cat_name_" + cat id.
inline constexpr std::string_view kCatNames[] = {
    "cat_name_1", "cat_name_2", "cat_name_3", "cat_name_4",  "cat_name_5",  "cat_name_6",
    "cat_name_7", "cat_name_8", "cat_name_9", "cat_name_10", "cat_name_11",
};

// The key of a shop entry's name, for example ShopItemKey("Sofa", 1) is "item_Sofa_1".
inline std::string ShopItemKey(std::string_view itemTypeName, int variant) {
    return "item_" + std::string(itemTypeName) + "_" + std::to_string(variant);
}
// The key of a cat's name in the cat shop, for example CatNameKey(3) is "cat_name_3".
inline std::string CatNameKey(int catId) {
    return "cat_name_" + std::to_string(catId);
}

// Every key of the lists above.
inline std::vector<std::string_view> AllCodeKeys() {
    std::vector<std::string_view> all;
    all.insert(all.end(), std::begin(kInterface), std::end(kInterface));
    all.insert(all.end(), std::begin(kShopItems), std::end(kShopItems));
    all.insert(all.end(), std::begin(kCatNames), std::end(kCatNames));
    return all;
}

}  // namespace LocalizationKeys
