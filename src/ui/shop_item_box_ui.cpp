/*
 * Draws one shop entry from its own copy of the data and hands presses back to the shop. SetData
 * stores the entry with both callbacks and derives the look from the three flags; the listeners
 * added in Awake read what is stored at click time, so a box can be refilled without binding
 * again. The box changes no flag itself, so its look stays until the next SetData.
 */
#include "ui/shop_item_box_ui.h"

#include <cmath>

#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(ShopItemBoxUI, f) {
    using S = ShopItemBoxUI;
    f.Field("boxBg", &S::boxBg).Field("icon", &S::icon).Field("itemNameText", &S::itemNameText);
    f.Field("costText", &S::costText).Field("lockObj", &S::lockObj);
    f.Field("equipedObj", &S::equipedObj).Field("line", &S::line);
    f.Field("buyBtn", &S::buyBtn).Field("button", &S::button);
    f.Field("lockedColor", &S::lockedColor);
}

int ShopItemBoxData::RealId() const {
    // Type 3 has base 300, so id 302 gives 302 % 300 = 2; a base of 0 must not reach the modulo.
    int base = int(itemType) * 100;
    return base > 0 ? id % base : 0;
}

bool ShopItemBoxUI::CanEquip() const {
    return data_.unlockedType && data_.owner && !data_.equiped && data_.itemType != ItemType::Cat;
}

void ShopItemBoxUI::Awake() {
    // Awake rather than the first frame: a box made and filled in the same frame is live at once.
    engine::Ref<ShopItemBoxUI> self = this;
    if (button)
        button->onClick.AddListener([self] {
            if (self && self->equip_ && self->CanEquip()) self->equip_(self->data_);
        });
    if (buyBtn)
        buyBtn->onClick.AddListener([self] {
            // The button is shown under this same condition, tested again here against the entry
            // held at the click.
            if (self && self->buy_ && self->data_.unlockedType && !self->data_.owner)
                self->buy_(self->data_);
        });
}

void ShopItemBoxUI::SetData(const ShopItemBoxData& data, const std::string& spriteName,
                            Callback equipCallback, Callback buyCallback, bool left) {
    data_ = data;
    equip_ = std::move(equipCallback);
    buy_ = std::move(buyCallback);
    bool cat = data.itemType == ItemType::Cat;
    if (icon) {
        float s = cat ? 1.5f : 0.75f;
        icon->transform()->localScale = {s, s, 1};
        icon->sprite = engine::SpriteRef("Textures/Shop/" + spriteName);
    }
    if (itemNameText) itemNameText->SetText(data.itemName);
    engine::Color bg = data.unlockedType ? engine::Color{1, 1, 1, 1} : lockedColor;
    if (lockObj) lockObj->SetActive(!data.unlockedType);
    if (boxBg) boxBg->color = bg;
    if (buyBtn) buyBtn->gameObject()->SetActive(data.unlockedType && !data.owner);
    if (costText) costText->SetText(std::to_string(data.cost));
    if (equipedObj) equipedObj->SetActive(data.unlockedType && data.owner && data.equiped);
    if (button) button->SetInteractable(CanEquip());
    if (icon) icon->color = bg;
    if (line) {
        line->SetActive(!cat);
        if (auto* rt = line->GetComponent<engine::RectTransform>()) {
            // Dropping the sign first lets a box be refilled for either side: -77 becomes 77 on
            // the left and -77 again on the right.
            float x = std::fabs(rt->anchoredPosition.x);
            rt->anchoredPosition.x = left ? x : -x;
        }
    }
}

void ui_shop::BindDismiss(engine::GameObject* popup) {
    if (!popup) return;
    auto* b = popup->GetComponent<engine::Button>();
    if (!b) return;
    engine::Ref<engine::GameObject> target = popup;
    // Each call adds another listener, so bind a popup once.
    b->onClick.AddListener([target] {
        if (target) target->SetActive(false);
    });
}
