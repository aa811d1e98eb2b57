/*
 * Sets up one room for display from settings: it unlocks and buys one décor variant in each listed
 * slot, sets the story level, shows the chosen room and aims the camera at it. Awake prepares all
 * this, and Start can then open the décor choice on top.
 */
#include "house/rooms/rooms_fixture.h"

#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "house/rooms/choose_item_controller.h"
#include "platform/prefab_fields.h"
#include "platform/settings.h"

void RoomsFixture::Awake() {
    room = engine::Settings::GetInt("fixtureRoom", room);
    variant = engine::Settings::GetInt("fixtureDecorVariant", variant);
    level = engine::Settings::GetInt("fixtureLevel", level);
    chooseItem = engine::Settings::GetInt("fixtureChooseItem", chooseItem);
    // Read as a number, so only 1 turns it on; 0 or 2 turns it off.
    choosePopup = engine::Settings::GetInt("fixtureChoosePopup", choosePopup ? 1 : 0) == 1;
    // Slots and level are written before a room is activated below, since the rooms read both when
    // they are enabled.
    for (const DecorSlot& slot : PlayerDataPrefabs::DecorSlots()) {
        PlayerDataPrefabs::SetUnlocked(slot, 1);
        PlayerDataPrefabs::Buy(slot, variant);
    }
    if (GameManager* gm = GameManager::Instance()) gm->dataCreatePlayer.currentLevel = level;
    engine::GameObject* rooms[] = {garden.Get(), livingRoom.Get(), bedRoom.Get()};
    for (int i = 0; i < 3; ++i) {
        if (!rooms[i]) continue;
        // Index 0 is the garden, 1 the living room, 2 the bedroom. Another number hides all three
        // and leaves the camera where it is.
        rooms[i]->SetActive(i == room);
        if (i == room && cameraTransform) {
            engine::Vector3 at = rooms[i]->transform()->position();
            cameraTransform->localPosition = {at.x, at.y, cameraTransform->localPosition.z};
        }
    }
}

void RoomsFixture::Start() {
    if (chooseItem == 0) return;
    ChooseItemController* choice = ChooseItemController::Instance();
    // The number is cast straight to a kind, so 5 offers the TV.
    choice->Show(ItemType(chooseItem), nullptr);
    if (choosePopup) choice->ShowPopupConfirm();
}

WH_REGISTER_COMPONENT(RoomsFixture, f) {
    f.Field("room", &RoomsFixture::room);
    f.Field("variant", &RoomsFixture::variant);
    f.Field("level", &RoomsFixture::level);
    f.Field("chooseItem", &RoomsFixture::chooseItem);
    f.Field("choosePopup", &RoomsFixture::choosePopup);
    f.Field("garden", &RoomsFixture::garden);
    f.Field("livingRoom", &RoomsFixture::livingRoom);
    f.Field("bedRoom", &RoomsFixture::bedRoom);
    f.Field("cameraTransform", &RoomsFixture::cameraTransform);
}
