/*
 * Fills one grid of reusable boxes with the goods of the chosen tab and carries out purchases and
 * changes of décor. The catalogue holds ids, names and prices; showing a tab copies its entries,
 * adds what the player owns and uses, and gives each copy to a box along with the equip and buy
 * callbacks. Buying takes the gold and then follows the equip path, which stores the choice,
 * updates the house and redraws the tab. The catalogue has to be filled before a tab is shown, so
 * the first showing fills it if Awake has not run.
 */
#include "ui/shop_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "house/rooms/room_common.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "services/analytics_tracking.h"
#include "services/base_tracking.h"
#include "ui/cat_shop_controller.h"
#include "ui/hud_panel_controller.h"
#include "ui/shop_item_box_ui.h"
#include "ui/ui_actions.h"

WH_REGISTER_COMPONENT(ShopController, f) {
    using S = ShopController;
    f.Field("catTabButton", &S::catTabButton).Field("livingRoomTabButton", &S::livingRoomTabButton);
    f.Field("gardenTabButton", &S::gardenTabButton).Field("bedRoomTabButton", &S::bedRoomTabButton);
    f.Field("container", &S::container).Field("itemPrefab", &S::itemPrefab);
    f.Field("buySuccessObj", &S::buySuccessObj).Field("buySuccessIcon", &S::buySuccessIcon);
    f.Field("columns", &S::columns).Field("cellSize", &S::cellSize);
}

namespace {

// One décor slot with the English names of its two variants. Row order is the order of the boxes
// within a tab, variant 1 directly before variant 2.
struct DecorRow {
    ShopTabEvent tab;
    ItemType type;
    const char* name1;
    const char* name2;
};

// clang-format off
const DecorRow kDecorRows[] = {
    {ShopTabEvent::LivingRoom, ItemType::Sofa, "Old Sofa", "Luxury Sofa"},
    {ShopTabEvent::LivingRoom, ItemType::Table, "Old Table", "Luxury Table"},
    {ShopTabEvent::LivingRoom, ItemType::Cabinet, "Old Cabinet", "Luxury Cabinet"},
    {ShopTabEvent::LivingRoom, ItemType::Carpet, "Old Carpet", "Luxury Carpet"},
    {ShopTabEvent::LivingRoom, ItemType::TV, "Old TV", "High End TV"},
    {ShopTabEvent::LivingRoom, ItemType::CatSit, "Small Cat Toy", "Big Cat Toy"},
    {ShopTabEvent::LivingRoom, ItemType::Wall, "Simple Wall", "Kitty Wall"},
    {ShopTabEvent::LivingRoom, ItemType::Floor, "Simple Floor", "Luxury Floor"},
    {ShopTabEvent::LivingRoom, ItemType::LivingRoomPot, "Old Pot", "Colorful Pot"},
    {ShopTabEvent::LivingRoom, ItemType::Aquarium, "Small Aquarium", "Big Aquarium"},
    {ShopTabEvent::LivingRoom, ItemType::CatFood, "Old Bowl", "Luxury Bowl"},
    {ShopTabEvent::Garden, ItemType::Swing, "Old Swing", "Luxury Swing"},
    {ShopTabEvent::Garden, ItemType::SwimmingPool, "Small Pool", "Big Pool"},
    {ShopTabEvent::Garden, ItemType::Lamp, "Old Lamp", "Luxury Lamp"},
    {ShopTabEvent::Garden, ItemType::Pot, "Old Pot", "Colorful Pot"},
    {ShopTabEvent::BedRoom, ItemType::Bed, "Old Bed", "Luxury Bed"},
    {ShopTabEvent::BedRoom, ItemType::BedRoomCurtain, "Old Curtain", "Kitty Curtain"},
    {ShopTabEvent::BedRoom, ItemType::BedRoomTable, "Small Table", "Luxury Table"},
    {ShopTabEvent::BedRoom, ItemType::BedRoomCabinet, "Old Wardrobe", "Luxury Wardrobe"},
};
// clang-format on

// The shown name: the game language's text, the catalogue's English when the key is missing.
std::string ShownName(const ShopItemBoxData& d) {
    // Cats are keyed by their number alone, décor by the type's name and the variant number.
    std::string key = d.itemType == ItemType::Cat
                          ? LocalizationKeys::CatNameKey(d.RealId())
                          : LocalizationKeys::ShopItemKey(ItemTypeName(d.itemType), d.RealId());
    std::string text =
        Kelvo::Localization::Localization::Current().Get(LocalizationKeys::CATEGORY, key);
    return text.empty() ? d.itemName : text;
}

// The room's redraw of the slot of `type`, when that room exists.
void RedrawSlot(ItemType type) {
    using T = ItemType;
    // The outer cases group the types by room, so the room is looked up once per group. Cats and
    // types without a room here reach the default and redraw nothing.
    switch (type) {
        case T::Sofa:
        case T::Table:
        case T::Cabinet:
        case T::Carpet:
        case T::TV:
        case T::CatSit:
        case T::Wall:
        case T::Floor:
        case T::LivingRoomPot:
        case T::Aquarium:
        case T::CatFood: {
            auto* r = rooms::FindRoom<LivingRoomController>();
            if (!r) return;
            switch (type) {
                case T::Sofa:
                    r->SetSofaState(false);
                    break;
                case T::Table:
                    r->SetTableState(false);
                    break;
                case T::Cabinet:
                    r->SetCabinetState(false);
                    break;
                case T::Carpet:
                    r->SetCarpetState(false);
                    break;
                case T::TV:
                    r->SetTVState(false, false);
                    break;
                case T::CatSit:
                    r->SetCatSitState(false);
                    break;
                case T::Wall:
                    r->SetWallState(false);
                    break;
                case T::Floor:
                    r->SetFloorState(false);
                    break;
                case T::LivingRoomPot:
                    r->SetPotState(false);
                    break;
                case T::Aquarium:
                    r->SetAquariumState(false);
                    break;
                // Only CatFood is left for this branch. A type added to the outer group without
                // its own case here would redraw the food bowl instead.
                default:
                    r->SetCatFoodState(false);
                    break;
            }
            return;
        }
        case T::Swing:
        case T::SwimmingPool:
        case T::Lamp:
        case T::Pot: {
            auto* r = rooms::FindRoom<GardenController>();
            if (!r) return;
            // The last branch stands for Pot, so a new garden type needs a test of its own before
            // it.
            if (type == T::Swing)
                r->SetSwingState(false);
            else if (type == T::SwimmingPool)
                r->SetSwimmingPoolState(false);
            else if (type == T::Lamp)
                r->SetLampState(false);
            else
                r->SetPotState(false);
            return;
        }
        case T::Bed:
        case T::BedRoomCurtain:
        case T::BedRoomTable:
        case T::BedRoomCabinet: {
            auto* r = rooms::FindRoom<BedRoomController>();
            if (!r) return;
            if (type == T::Bed)
                r->SetBedState(false);
            else if (type == T::BedRoomCurtain)
                r->SetCurtainState(false);
            else if (type == T::BedRoomTable)
                r->SetTableState(false);
            else
                r->SetCabinetState(false);
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Holds only what is the same for every player; ownership and use are filled in later, on copies.
// A tab with no entries gets no key, which RefreshShopTab treats as an empty list.
std::map<ShopTabEvent, std::vector<ShopItemBoxData>> ShopController::BuildCatalogue() {
    std::map<ShopTabEvent, std::vector<ShopItemBoxData>> dic;
    for (const CatInfo& cat : CatShopController::CatInfos()) {
        ShopItemBoxData d;
        // The type goes in the hundreds and the cat or variant number below it, so a type of value
        // 7 gives 701 and 702. Ids stay distinct only while those numbers are under 100.
        d.id = int(ItemType::Cat) * 100 + cat.ID;
        d.itemName = cat.catName;
        d.itemType = ItemType::Cat;
        d.cost = cat.cost;
        dic[ShopTabEvent::Cat].push_back(d);
    }
    for (const DecorRow& row : kDecorRows) {
        for (int v = 1; v <= 2; ++v) {
            ShopItemBoxData d;
            d.id = int(row.type) * 100 + v;
            d.itemName = v == 1 ? row.name1 : row.name2;
            d.itemType = row.type;
            d.cost = v == 1 ? VARIANT_1_COST : VARIANT_2_COST;
            dic[row.tab].push_back(d);
        }
    }
    return dic;
}

// Names the picture by type and number, so a second variant ends in "_2". The boxes get this bare
// name, while OnBuyItem puts the texture folder in front of it.
std::string ShopController::PictureName(const ShopItemBoxData& data) {
    return std::string(ItemTypeName(data.itemType)) + "_" + std::to_string(data.RealId());
}

// Both maps are assigned afresh, so a second run, after ShowFirstTab has already called this,
// gives the same result.
void ShopController::Awake() {
    dataDic = BuildCatalogue();
    buttonTypeDic = {{ShopTabEvent::Cat, catTabButton},
                     {ShopTabEvent::LivingRoom, livingRoomTabButton},
                     {ShopTabEvent::Garden, gardenTabButton},
                     {ShopTabEvent::BedRoom, bedRoomTabButton}};
}

// The listeners are added here and not in OnEnable, which runs at each opening and would add them
// again. They hold a checked reference, so a press after the shop is gone does nothing.
void ShopController::Start() {
    engine::Ref<ShopController> self = this;
    ui_shop::BindDismiss(buySuccessObj.Get());
    for (auto& [tab, ref] : buttonTypeDic) {
        if (!ref) continue;
        // A copy of the key, so each listener keeps its own tab.
        ShopTabEvent t = tab;
        ref->onClick.AddListener([self, t] {
            if (self) self->SelectedTab(t);
        });
    }
}

void ShopController::OnEnable() {
    ShowFirstTab();
}

void ShopController::OnDisable() {
    currentTab = ShopTabEvent::None;
}

// Clearing the current tab first gets SelectedTab past its same-tab check, so the boxes are filled
// again with the present ownership even if the cat tab was already selected.
void ShopController::ShowFirstTab() {
    if (dataDic.empty()) Awake();  // filled ahead of the shop's first showing
    currentTab = ShopTabEvent::None;
    SelectedTab(ShopTabEvent::Cat);
}

void ShopController::SelectedTab(ShopTabEvent evt) {
    // Pressing the open tab again changes nothing. A redraw after a purchase therefore calls
    // RefreshShopTab directly.
    if (evt == currentTab) return;
    currentTab = evt;
    for (auto& [tab, ref] : buttonTypeDic) {
        engine::Button* b = ref.Get();
        if (!b) continue;
        engine::Transform* t = b->transform();
        // A tab button carries two looks as children, and one is shown while the other is hidden.
        // Either may be absent.
        if (engine::Transform* n = t->Find("Normal")) n->gameObject()->SetActive(tab != evt);
        if (engine::Transform* s = t->Find("Select")) s->gameObject()->SetActive(tab == evt);
    }
    RefreshShopTab(evt);
}

// Reuses the container's children as boxes: child i shows entry i, missing boxes are created from
// the template, and surplus ones are hidden. The container must hold nothing but boxes, since its
// children are addressed by index.
void ShopController::RefreshShopTab(ShopTabEvent evt) {
    engine::Transform* parent = container.Get();
    if (!parent) {
        engine::Debug::LogError("ShopController: no container for the boxes");
        return;
    }
    auto it = dataDic.find(evt);
    static const std::vector<ShopItemBoxData> kNone;
    const std::vector<ShopItemBoxData>& list = it == dataDic.end() ? kNone : it->second;
    engine::Ref<ShopController> self = this;
    auto equip = [self](const ShopItemBoxData& d) {
        if (self) self->OnEquipItem(d);
    };
    auto buy = [self](const ShopItemBoxData& d) {
        if (self) self->OnBuyItem(d);
    };
    for (size_t i = 0; i < list.size(); ++i) {
        if (int(i) >= parent->childCount() && !engine::Instantiate(itemPrefab, parent)) {
            engine::Debug::LogError("ShopController: no box template");
            return;
        }
        // A copy, so the player's state and the translated name never enter the catalogue.
        ShopItemBoxData d = list[i];
        if (d.itemType == ItemType::Cat) {
            // Cats have no slot in which one choice replaces another, so they count as unlocked
            // and equipped even before they are bought; only the owner value differs.
            d.unlockedType = true;
            d.owner = PlayerDataPrefabs::CAT_OWNER_(d.RealId());
            d.equiped = true;
        } else {
            // Read mode: these defaults stand if the type has no décor slot, and the box then
            // shows as locked.
            int used = 0;
            std::vector<int> owner;
            CheckInfoByItemType(d.itemType, used, owner, false, 0);
            // Owning either variant unlocks the type. With variant 1 owned and in use, box 1 is
            // owned and equipped, while box 2 is unlocked but neither.
            d.unlockedType = !owner.empty();
            d.owner = std::find(owner.begin(), owner.end(), d.RealId()) != owner.end();
            d.equiped = d.unlockedType && used == d.RealId();
        }
        d.itemName = ShownName(d);
        engine::GameObject* child = parent->GetChild(int(i))->gameObject();
        if (auto* rt = child->GetComponent<engine::RectTransform>(); rt && columns > 0) {
            // Columns are centred around x = 0. With 3 columns, entry 4 falls in column 1, row 1,
            // giving x = 0 and y = -1.5 cell heights. The check on columns above also prevents a
            // division by zero.
            int col = int(i) % columns, row = int(i) / columns;
            rt->anchoredPosition = {(col - (columns - 1) * 0.5f) * cellSize.x,
                                    -(row + 0.5f) * cellSize.y};
        }
        child->SetActive(true);
        if (auto* box = child->GetComponent<ShopItemBoxUI>())
            box->SetData(d, PictureName(d), equip, buy, i % 2 == 0);
        else
            engine::Debug::LogError("ShopController: box " + std::to_string(i) +
                                    " has no ShopItemBoxUI");
    }
    // Boxes left over from a longer tab are hidden, not destroyed, ready for the next tab that
    // needs them.
    for (int i = int(list.size()); i < parent->childCount(); ++i)
        parent->GetChild(i)->gameObject()->SetActive(false);
}

// Serves both a plain equip and the last step of a purchase. The two locals only satisfy the call
// in set mode. The whole tab is redrawn because equipping one variant also changes the box of the
// other.
void ShopController::OnEquipItem(const ShopItemBoxData& data) {
    int used = 0;
    std::vector<int> owner;
    CheckInfoByItemType(data.itemType, used, owner, true, data.RealId());
    RefreshShopTab(currentTab);
}

// Gold equal to the price is enough. The gold is taken before OnEquipItem, so the redrawn boxes
// and the shop button's marker are worked out from the new balance.
void ShopController::OnBuyItem(const ShopItemBoxData& data) {
    if (ui_actions::Gold() < data.cost) return;
    if (auto* events = BaseTracking::Events())
        events->EventPurchaseItem(std::to_string(data.id), data.cost);
    if (ResourcesUtil* r = ResourcesUtil::Instance())
        r->SubResource(TypeResources::Resources, int(TypeResourcesValue::Gold), data.cost, "", "",
                       true);
    if (buySuccessIcon) {
        buySuccessIcon->sprite = engine::SpriteRef("Textures/Shop/" + PictureName(data));
        // Cat pictures are shown at twice the scale of décor pictures.
        float s = data.itemType == ItemType::Cat ? 1.5f : 0.75f;
        buySuccessIcon->transform()->localScale = {s, s, 1};
    }
    if (buySuccessObj) buySuccessObj->SetActive(true);
    OnEquipItem(data);
}

// Works in two modes. With `set` false it reads a décor slot's used variant and owned list into
// the references; with `set` true it stores `realId` as the choice, updates the scene and leaves
// the references alone.
void ShopController::CheckInfoByItemType(ItemType type, int& usedId, std::vector<int>& owner,
                                         bool set, int realId) {
    if (type == ItemType::Cat) {
        // Reading gives nothing for cats; RefreshShopTab looks up their ownership itself.
        if (!set) return;
        PlayerDataPrefabs::CAT_OWNER_(realId, 1);
        if (LevelManager* lm = LevelManager::Existing())
            lm->CreateCatController(realId, rooms::CurrentLevel() > 20, true);
        // A new cat and less gold can both change whether another cat is affordable, so the marker
        // is worked out again.
        if (HUDPanelController* h = HUDPanelController::Instance())
            if (h->catShopNoti) h->catShopNoti->SetActive(h->CheckCanBuyNewCat());
        return;
    }
    std::optional<DecorSlot> slot = SlotOf(type);
    if (!slot) return;
    if (!set) {
        usedId = PlayerDataPrefabs::Used(*slot);
        owner = PlayerDataPrefabs::Owner(*slot);
        return;
    }
    // Runs for a variant already owned as well as for a new one, since equipping takes this same
    // path.
    PlayerDataPrefabs::Buy(*slot, realId);
    // The choice is stored in either case, but the room is redrawn only when the slot belongs to
    // the house now shown.
    if (LevelManager::currentHousePosition == slot->house()) RedrawSlot(type);
}
