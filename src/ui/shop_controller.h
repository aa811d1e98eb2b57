// The décor shop, used from story level 11 on: four tabs (cats, living room, garden, bedroom),
// each a list of boxes. Buying spends coins and places the item at once; an owned décor variant
// is equipped for free and the room redraws it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "house/rooms/item_type.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "ui/shop_item_box_ui.h"

enum class ShopTabEvent { None = 0, Cat = 1, LivingRoom = 2, Garden = 3, BedRoom = 4 };

class ShopController : public engine::Component {
public:
    static constexpr int VARIANT_1_COST = 100;
    static constexpr int VARIANT_2_COST = 500;

    engine::Ref<engine::Button> catTabButton, livingRoomTabButton, gardenTabButton,
        bedRoomTabButton;
    engine::Ref<engine::Transform> container;
    engine::PrefabRef itemPrefab;
    engine::Ref<engine::GameObject> buySuccessObj;
    engine::Ref<engine::Image> buySuccessIcon;
    // The boxes' grid inside the container, from its top edge (canvas units).
    int columns = 4;
    engine::Vector2 cellSize{154, 162};

    ShopTabEvent currentTab = ShopTabEvent::None;
    std::map<ShopTabEvent, std::vector<ShopItemBoxData>> dataDic;
    static inline std::map<ShopTabEvent, engine::Ref<engine::Button>> buttonTypeDic;

    // The fixed catalogue, tab by tab.
    static std::map<ShopTabEvent, std::vector<ShopItemBoxData>> BuildCatalogue();
    // "Sofa_1", "Cat_11": the entry's picture under "Textures/Shop/".
    static std::string PictureName(const ShopItemBoxData& data);

    // The cats' tab, filled afresh: what the shop shows as it opens. The HUD has it filled ahead
    // of the opening too, so the boxes' art can be made before the frame that shows them.
    void ShowFirstTab();
    void SelectedTab(ShopTabEvent evt);
    void RefreshShopTab(ShopTabEvent evt);
    void OnEquipItem(const ShopItemBoxData& data);
    void OnBuyItem(const ShopItemBoxData& data);
    // Read mode (`set` false) gives the slot's used and owned variants; write mode places
    // `realId` (a cat: owns it and brings it into the house) and redraws the room when shown.
    static void CheckInfoByItemType(ItemType type, int& usedId, std::vector<int>& owner, bool set,
                                    int realId);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
