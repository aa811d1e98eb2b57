// One box of the décor shop: picture, name, and one of four looks — locked (the story has not
// opened the slot), buy (price shown), owned (pressable to equip) and equipped (marker shown).
#pragma once

#include <functional>
#include <string>

#include "house/rooms/item_type.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui.h"

struct ShopItemBoxData {
    int id = 0;  // item type * 100 + variant
    std::string itemName;
    ItemType itemType = ItemType::None;
    int cost = 0;
    // Filled before each showing.
    bool unlockedType = false;
    bool owner = false;
    bool equiped = false;

    // The variant: id modulo (item type * 100); 0 for an entry of no type.
    int RealId() const;
};

class ShopItemBoxUI : public engine::Component {
public:
    using Callback = std::function<void(const ShopItemBoxData&)>;

    engine::Ref<engine::Image> boxBg, icon;
    engine::Ref<engine::Text> itemNameText, costText;
    engine::Ref<engine::GameObject> lockObj, equipedObj, line;
    engine::Ref<engine::Button> buyBtn, button;
    engine::Color lockedColor{0.62f, 0.62f, 0.66f, 1};

    // Shows `data`; `spriteName` is under "Textures/Shop/". `left` puts the divider on the right.
    void SetData(const ShopItemBoxData& data, const std::string& spriteName, Callback equipCallback,
                 Callback buyCallback, bool left);

    const ShopItemBoxData& data() const { return data_; }
    // The box can be pressed to equip: owned, not equipped, not a cat.
    bool CanEquip() const;

    void Awake() override;

private:
    ShopItemBoxData data_;
    Callback equip_, buy_;
};

namespace ui_shop {
// The "bought" popup goes away at a tap on it (when it carries a Button).
void BindDismiss(engine::GameObject* popup);
}  // namespace ui_shop
