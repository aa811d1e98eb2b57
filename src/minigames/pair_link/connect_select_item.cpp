/*
 * Passes a tile's clicks to the stored callback, toggles its highlight, and can blank the tile
 * while its object stays in place.
 */
#include "minigames/pair_link/connect_select_item.h"

#include "platform/collider2d.h"
#include "platform/prefab_fields.h"
#include "platform/sprite.h"

void ConnectSelectItem::SetSelectCallback(std::function<void(ConnectSelectItem*)> onSelect) {
    // Replaces any earlier callback; an empty function makes clicks do nothing.
    callback = std::move(onSelect);
}

void ConnectSelectItem::SetSelected(bool isSelect) {
    if (selected) selected->SetActive(isSelect);
}

void ConnectSelectItem::ToEmpty() {
    SetSelected(false);
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    // Only the kind is cleared: `childType`, `point` and the callback keep their values.
    type = MatchItemType::Empty;
}

void ConnectSelectItem::OnPointerClick(const engine::PointerEventData&) {
    if (callback) callback(this);
}

WH_REGISTER_COMPONENT(ConnectSelectItem, f) {
    // "type" names the component class in content, so the kind goes by another key.
    f.Field("tileType", &ConnectSelectItem::type);
    f.Field("childType", &ConnectSelectItem::childType);
    f.Field("selected", &ConnectSelectItem::selected);
}
