// The décor choice that ends a story chapter: two variants of one item, the first free after a
// confirmation, the second for a rewarded video. The choice is saved, the room redrawn and the
// chapter's finish called. A world-space window centred on the camera while shown.
#pragma once

#include <functional>
#include <map>

#include "core/singleton.h"
#include "house/rooms/item_type.h"
#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class ChooseItemController : public SingletonMono<ChooseItemController> {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // False at start; both ways of choosing clear it, so a chapter completed through the
    // choice asks for no interstitial.
    static inline bool showInter = false;

    ObjectRef option1;
    engine::Ref<engine::Text> option1Name;
    ObjectRef option2;
    engine::Ref<engine::Text> option2Name;
    ObjectRef popupConfirm;
    engine::Ref<engine::SpriteRenderer> sprConfirmOp1;
    ObjectRef chooseFreeButton;
    ObjectRef chooseAdsButton;
    ObjectRef confirmOp1Button;
    ObjectRef reconsiderButton;
    ObjectRef tvOption, cabinetOption, carpetOption, tableOption, sofaOption, catFoodOption,
        catSitOption, aquariumOption, livingRoomPotOption, wallOption, floorOption, swingOption,
        swimmingOption, lampOption, potOption, bedOption, bedTableOption, bedCabinetOption,
        bedCurtainOption;
    // The preview object of each kind, from the fields above at start.
    std::map<ItemType, ObjectRef> typeToObjdic;
    ItemType currentShowType = ItemType::None;
    std::function<void()> finishCallback;
    // The two option texts of each kind.
    std::map<ItemType, ItemName> typeName;

    ChooseItemController();

    // Offers `type` (None hides everything); `finishCallback` runs once when a variant is chosen.
    void Show(ItemType type, std::function<void()> finishCallback);
    // Has the art the window shows for `type` (and its confirmation) made ahead, while the
    // chapter's closing dance plays, so the window opens without a hitch.
    void PrepareAhead(ItemType type);
    // Runs the finish, then hides the window and forgets the finish.
    void Hide();
    // The free option asks for a confirmation with its picture.
    void ShowPopupConfirm();
    // Saves variant `value` of the shown kind, redraws it in its room, then Hide().
    void SetSelectedValue(int value);

    void Start() override;
    // A release of the primary pointer on one of the four buttons.
    void Update() override;

private:
    void OnTapped(engine::GameObject* hit);
    void WatchVideo();
    engine::GameObject* Preview(ItemType type) const;
    void ShowPreview(ItemType type);
    void RefreshInRoom(ItemType type);
};
