/*
 * Runs the window where the player picks one of two variants of a house item. Show opens it for a
 * kind, Update turns a released tap into a hit object, and OnTapped leads either through the
 * confirmation popup to variant 1 or through a rewarded video to variant 2. Both paths meet in
 * SetSelectedValue, which saves the choice, redraws the item in its room and closes the window
 * through Hide, where the caller's callback runs. currentShowType is the shared state: while it is
 * None, taps and late rewards are ignored.
 */
#include "house/rooms/choose_item_controller.h"

#include "platform/render.h"

#include <string>

#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"
#include "platform/render.h"
#include "services/ads_manager.h"

namespace {
// An empty reference is skipped, so a window with a part left unset still works with the others.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get()) o->SetActive(value);
}

// The name of a variant in the player's language: the shop's "item_<kind>_<variant>" key, or the
// English name when the table has none.
std::string OptionName(ItemType type, int variant, const std::string& english) {
    // The variant number, 1 or 2, is part of the key, the same number SetSelectedValue later
    // saves.
    std::string key = LocalizationKeys::ShopItemKey(ItemTypeName(type), variant);
    std::string shown = Kelvo::Localization::Localization::Current().Get(LocalizationKeys::CATEGORY, key);
    return shown.empty() ? english : shown;
}
// The in-room objects of a kind's variants, for making their art ahead; nullptr for a kind no
// room shows.
const rooms::ObjectList* VariantsInRoom(ItemType type) {
    // The rooms are asked in turn, and a kind that one room does not list falls through to the
    // next. Pot and LivingRoomPot are separate kinds although both rooms call their list potOps.
    // The result points into the room's own list, so it must not be kept longer than the room.
    if (LivingRoomController* room = rooms::FindRoom<LivingRoomController>()) {
        switch (type) {
            case ItemType::TV: return &room->tvOps;
            case ItemType::Sofa: return &room->sofaOps;
            case ItemType::Table: return &room->tableOps;
            case ItemType::Cabinet: return &room->cabinetOps;
            case ItemType::Carpet: return &room->carpetOps;
            case ItemType::CatFood: return &room->catFoodOps;
            case ItemType::Aquarium: return &room->aquariumOps;
            case ItemType::CatSit: return &room->catSitOps;
            case ItemType::LivingRoomPot: return &room->potOps;
            case ItemType::Wall: return &room->wallOps;
            case ItemType::Floor: return &room->floorOps;
            default: break;
        }
    }
    if (GardenController* room = rooms::FindRoom<GardenController>()) {
        switch (type) {
            case ItemType::Swing: return &room->swingOps;
            case ItemType::SwimmingPool: return &room->swimmingPoolOps;
            case ItemType::Lamp: return &room->lampOps;
            case ItemType::Pot: return &room->potOps;
            default: break;
        }
    }
    if (BedRoomController* room = rooms::FindRoom<BedRoomController>()) {
        switch (type) {
            case ItemType::Bed: return &room->bed_ops;
            case ItemType::BedRoomTable: return &room->bedTableOps;
            case ItemType::BedRoomCurtain: return &room->bedCurtainOps;
            case ItemType::BedRoomCabinet: return &room->bedCabinetOps;
            default: break;
        }
    }
    return nullptr;
}
}  // namespace

ChooseItemController::ChooseItemController() {
    // The first name belongs to variant 1 and the second to variant 2. The table also decides what
    // can be offered: Show treats a kind without an entry here as having no choice.
    typeName = {
        {ItemType::TV, {"Old TV", "High End TV"}},
        {ItemType::Sofa, {"Old Sofa", "Luxury Sofa"}},
        {ItemType::Table, {"Old Table", "Luxury Table"}},
        {ItemType::Cabinet, {"Old Cabinet", "Luxury Cabinet"}},
        {ItemType::Carpet, {"Old Carpet", "Luxury Carpet"}},
        {ItemType::CatFood, {"Old Bowl", "Luxury Bowl"}},
        {ItemType::Aquarium, {"Small Aquarium", "Big Aquarium"}},
        {ItemType::CatSit, {"Small Cat Toy", "Big Cat Toy"}},
        {ItemType::LivingRoomPot, {"Old Pot", "Colorful Pot"}},
        {ItemType::Wall, {"Simple Wal", "Kitty Wall"}},
        {ItemType::Floor, {"Simple Floor", "Luxury Floor"}},
        {ItemType::Swing, {"Old Swing", "Luxury Swing"}},
        {ItemType::SwimmingPool, {"Small Pool", "Big Pool"}},
        {ItemType::Lamp, {"Old Lamp", "Luxury Lamp"}},
        {ItemType::Pot, {"Old Pot", "Colorful Pot"}},
        {ItemType::Bed, {"Old Bed", "Luxury Bed"}},
        {ItemType::BedRoomTable, {"Small Table", "Luxury Table"}},
        {ItemType::BedRoomCurtain, {"Old Curtain", "Kitty Curtain"}},
        {ItemType::BedRoomCabinet, {"Old Wardrobe", "Luxury Wardrobe"}},
    };
}

// Copies the preview references out of the fields, so those must be filled before it runs. Show
// and PrepareAhead may call it early; a later run simply builds the same map again.
void ChooseItemController::Start() {
    typeToObjdic = {
        {ItemType::TV, tvOption},
        {ItemType::Cabinet, cabinetOption},
        {ItemType::Carpet, carpetOption},
        {ItemType::Table, tableOption},
        {ItemType::Sofa, sofaOption},
        {ItemType::CatFood, catFoodOption},
        {ItemType::CatSit, catSitOption},
        {ItemType::Aquarium, aquariumOption},
        {ItemType::LivingRoomPot, livingRoomPotOption},
        {ItemType::Wall, wallOption},
        {ItemType::Floor, floorOption},
        {ItemType::Swing, swingOption},
        {ItemType::SwimmingPool, swimmingOption},
        {ItemType::Lamp, lampOption},
        {ItemType::Pot, potOption},
        {ItemType::Bed, bedOption},
        {ItemType::BedRoomTable, bedTableOption},
        {ItemType::BedRoomCabinet, bedCabinetOption},
        {ItemType::BedRoomCurtain, bedCurtainOption},
    };
}

// Gives nullptr both for a kind without an entry and for an entry whose object is unset, so
// callers test only once.
engine::GameObject* ChooseItemController::Preview(ItemType type) const {
    auto it = typeToObjdic.find(type);
    return it == typeToObjdic.end() ? nullptr : it->second.Get();
}

// Walks every preview so that at most the wanted kind stays visible. None has no entry in the map,
// so passing it hides them all.
void ChooseItemController::ShowPreview(ItemType type) {
    for (auto& [kind, preview] : typeToObjdic) SetActive(preview, kind == type);
}

// Opens the choice for a kind, or closes it when given None, which is how Hide uses it. The
// callback is replaced on each call, so passing nullptr also drops the previous one.
void ChooseItemController::Show(ItemType type, std::function<void()> finish) {
    // A chapter may open the choice in the frame the window was made, before its Start.
    if (typeToObjdic.empty()) Start();
    currentShowType = type;
    finishCallback = std::move(finish);
    auto names = typeName.find(type);
    if (type != ItemType::None && names != typeName.end()) {
        SetActive(option1, true);
        SetActive(option2, true);
        if (engine::Text* t = option1Name.Get()) t->SetText(OptionName(type, 1, names->second.op1Name));
        if (engine::Text* t = option2Name.Get()) t->SetText(OptionName(type, 2, names->second.op2Name));
    } else {
        // None is the normal way to close and stays silent; only a real kind missing from typeName
        // is logged. Both cases hide the two options.
        if (type != ItemType::None)
            engine::Debug::LogWarning("ChooseItem: no choice for item kind " +
                                      std::to_string(int(type)));
        SetActive(option1, false);
        SetActive(option2, false);
    }
    // The window is placed in the world, so it is moved to the camera's current centre, with z at
    // 0 rather than the camera's own depth. It does not follow the camera afterwards.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 at = cam->transform()->position();
        transform()->SetPosition({at.x, at.y, 0});
    }
    ShowPreview(type);
}

// Requests the art of a choice before Show needs it, without showing anything or changing
// currentShowType. The window's own parts go through PrepareSoon, as they appear first, and the
// room's variants through PrepareLater.
void ChooseItemController::PrepareAhead(ItemType type) {
    if (type == ItemType::None) return;
    if (typeToObjdic.empty()) Start();
    auto& render = engine::World::Current().GetSubsystem<engine::RenderSystem>();
    for (engine::GameObject* part : {option1.Get(), option2.Get(), popupConfirm.Get(), Preview(type)})
        if (part) render.PrepareSoon(*part);
    // Either variant may be chosen, and the room shows it the moment the choice closes: a new
    // wall or floor is as large as the room.
    if (const rooms::ObjectList* variants = VariantsInRoom(type))
        for (const rooms::ObjectRef& variant : *variants)
            if (engine::GameObject* v = variant.Get()) render.PrepareLater(*v);
}

// The callback runs first, while currentShowType still names the chosen kind. It is called through
// a local copy, so the function stays alive even if finishCallback is replaced during the call.
// Show then clears it, so a second Hide does not run it again.
void ChooseItemController::Hide() {
    if (auto finish = finishCallback) finish();
    Show(ItemType::None, nullptr);
    SetActive(popupConfirm, false);
}

// Swaps the two options for the popup and gives the popup the picture of variant 1. Only that
// variant is confirmed here; variant 2 goes through the video instead.
void ChooseItemController::ShowPopupConfirm() {
    SetActive(option1, false);
    SetActive(option2, false);
    SetActive(popupConfirm, true);
    engine::GameObject* preview = Preview(currentShowType);
    // The picture is looked up by name as a child of the preview, the kind's name followed by
    // "_op1". Renaming that child in the prefab leaves the popup with its earlier picture and logs
    // a warning.
    std::string childName = std::string(ItemTypeName(currentShowType)) + "_op1";
    engine::Transform* picture = preview ? preview->transform()->Find(childName) : nullptr;
    auto* from = picture ? picture->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (from && sprConfirmOp1) {
        sprConfirmOp1->sprite = from->sprite;
        sprConfirmOp1->size = from->size;  // previews are drawn at a fitted size
    } else {
        engine::Debug::LogWarning("ChooseItem: no picture " + childName + " for the confirmation");
    }
    // The popup now carries the picture itself; the reconsider button shows the preview again.
    if (preview) preview->SetActive(false);
}

// The order matters: the choice is saved first because the room redraws from the saved keys, and
// Hide comes last so that the callback finds the room already updated. A kind without a slot skips
// the save but is still redrawn and closed.
void ChooseItemController::SetSelectedValue(int value) {
    if (currentShowType == ItemType::None) return;
    if (auto slot = SlotOf(currentShowType)) PlayerDataPrefabs::Buy(*slot, value);
    RefreshInRoom(currentShowType);
    Hide();
}

// Redraws one kind through its room's setter, passing false for `selecting` so that the place is
// filled again instead of kept empty. As in VariantsInRoom, an unmatched kind falls through from
// room to room; one that no room lists changes nothing.
void ChooseItemController::RefreshInRoom(ItemType type) {
    if (LivingRoomController* room = rooms::FindRoom<LivingRoomController>()) {
        switch (type) {
            case ItemType::TV:
                room->SetTVState(false, false);
                return;
            case ItemType::Sofa:
                room->SetSofaState(false);
                return;
            case ItemType::Table:
                room->SetTableState(false);
                return;
            case ItemType::Cabinet:
                room->SetCabinetState(false);
                return;
            case ItemType::Carpet:
                room->SetCarpetState(false);
                return;
            case ItemType::Aquarium:
                room->SetAquariumState(false);
                return;
            case ItemType::CatSit:
                room->SetCatSitState(false);
                return;
            case ItemType::LivingRoomPot:
                room->SetPotState(false);
                return;
            case ItemType::Wall:
                room->SetWallState(false);
                return;
            case ItemType::Floor:
                room->SetFloorState(false);
                return;
            default:
                break;  // the bowl is redrawn by its chapter
        }
    }
    if (GardenController* room = rooms::FindRoom<GardenController>()) {
        switch (type) {
            case ItemType::Swing:
                room->SetSwingState(false);
                return;
            case ItemType::SwimmingPool:
                room->SetSwimmingPoolState(false);
                return;
            case ItemType::Lamp:
                room->SetLampState(false);
                return;
            case ItemType::Pot:
                room->SetPotState(false);
                return;
            default:
                break;
        }
    }
    if (BedRoomController* room = rooms::FindRoom<BedRoomController>()) {
        switch (type) {
            case ItemType::Bed:
                room->SetBedState(false);
                return;
            case ItemType::BedRoomTable:
                room->SetTableState(false);
                return;
            case ItemType::BedRoomCurtain:
                room->SetCurtainState(false);
                return;
            case ItemType::BedRoomCabinet:
                room->SetCabinetState(false);
                return;
            default:
                break;
        }
    }
}

// Offers variant 2 for watching a video. Only the reward callback selects it; a failed or skipped
// video just logs, leaving the choice open for another try.
void ChooseItemController::WatchVideo() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        engine::Debug::LogWarning("Video ads load failed");
        return;
    }
    // The callback may run after the window has been destroyed, so it holds a reference it can
    // test instead of a bare this.
    engine::Ref<ChooseItemController> self(this);
    std::string location = "Choose_" + std::string(ItemTypeName(currentShowType));
    ads->ShowRewardVideo(
        location, chooseAdsButton ? chooseAdsButton->name : std::string(),
        [self] {
            if (!self) return;
            showInter = false;
            // Applies to the kind open when the reward arrives, not to the one captured in the
            // location text. If the window was closed meanwhile, the kind is None and nothing is
            // saved.
            self->SetSelectedValue(2);
        },
        [] { engine::Debug::Log("Video ads load failed"); },
        [] { engine::Debug::Log("Video ads skipped"); });
}

void ChooseItemController::OnTapped(engine::GameObject* hit) {
    // Needed before the comparisons: an unset button also reads as nullptr, so a tap on empty
    // space would otherwise match it.
    if (!hit) return;
    if (hit == chooseFreeButton.Get()) {
        ShowPopupConfirm();
    } else if (hit == chooseAdsButton.Get()) {
        WatchVideo();
    } else if (hit == confirmOp1Button.Get()) {
        showInter = false;
        SetSelectedValue(1);
    } else if (hit == reconsiderButton.Get()) {
        // Undoes what ShowPopupConfirm hid. The kind and the callback were never touched, so the
        // choice goes on as if just opened.
        SetActive(option1, true);
        SetActive(option2, true);
        if (engine::GameObject* preview = Preview(currentShowType)) preview->SetActive(true);
        SetActive(popupConfirm, false);
    }
}

void ChooseItemController::Update() {
    if (currentShowType == ItemType::None) return;
    // Acts on release, not on press, so one tap gives one action however long it is held.
    if (!engine::Input::GetMouseButtonUp(0)) return;
    engine::Vector2 screen = engine::Input::mousePosition();
    // The buttons are world colliders, not interface widgets, so the screen point is converted
    // before the hit test. With no collider there, OnTapped receives nullptr and ignores the tap.
    engine::Vector2 world = engine::Camera::ScreenToWorldOnPlane(screen);
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world);
    OnTapped(hit ? hit->gameObject() : nullptr);
}

// Binds the names used in the prefab data to the members, so a renamed string here no longer
// matches that data. The two lookup maps are absent because the constructor and Start fill them.
WH_REGISTER_COMPONENT(ChooseItemController, f) {
    using C = ChooseItemController;
    f.Field("option1", &C::option1).Field("option1Name", &C::option1Name);
    f.Field("option2", &C::option2).Field("option2Name", &C::option2Name);
    f.Field("popupConfirm", &C::popupConfirm).Field("sprConfirmOp1", &C::sprConfirmOp1);
    f.Field("chooseFreeButton", &C::chooseFreeButton).Field("chooseAdsButton", &C::chooseAdsButton);
    f.Field("confirmOp1Button", &C::confirmOp1Button)
        .Field("reconsiderButton", &C::reconsiderButton);
    f.Field("tvOption", &C::tvOption).Field("cabinetOption", &C::cabinetOption);
    f.Field("carpetOption", &C::carpetOption).Field("tableOption", &C::tableOption);
    f.Field("sofaOption", &C::sofaOption).Field("catFoodOption", &C::catFoodOption);
    f.Field("catSitOption", &C::catSitOption).Field("aquariumOption", &C::aquariumOption);
    f.Field("livingRoomPotOption", &C::livingRoomPotOption).Field("wallOption", &C::wallOption);
    f.Field("floorOption", &C::floorOption).Field("swingOption", &C::swingOption);
    f.Field("swimmingOption", &C::swimmingOption).Field("lampOption", &C::lampOption);
    f.Field("potOption", &C::potOption).Field("bedOption", &C::bedOption);
    f.Field("bedTableOption", &C::bedTableOption).Field("bedCabinetOption", &C::bedCabinetOption);
    f.Field("bedCurtainOption", &C::bedCurtainOption);
}
