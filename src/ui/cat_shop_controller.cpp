/*
 * Fills the cat shop's ready-made boxes from a fixed table and handles buying. One order ties
 * everything together: box i, table entry i and picture i belong to the cat with ID i + 1. Start
 * binds each box and its buy button, and a press leads through BuyCat, which takes the gold,
 * records the owner flag and redraws that box. The flag in PlayerDataPrefabs is what RefreshItem
 * reads, so it has to be written before the redraw.
 */
#include "ui/cat_shop_controller.h"

#include "data/localization.h"
#include "data/localization_keys.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "house/rooms/room_common.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/sprite_fields.h"
#include "services/analytics_tracking.h"
#include "services/base_tracking.h"
#include "ui/hud_panel_controller.h"
#include "ui/shop_item_box_ui.h"
#include "ui/ui_actions.h"

WH_REGISTER_COMPONENT(CatShopController, f) {
    using S = CatShopController;
    f.Field("container", &S::container).Field("catSprites", &S::catSprites);
    f.Field("buySuccessObj", &S::buySuccessObj).Field("buySuccessCatIcon", &S::buySuccessCatIcon);
}

namespace {
const engine::Color kOwnedTint{159.0f / 255, 159.0f / 255, 159.0f / 255, 1};
const engine::Color kWhite{1, 1, 1, 1};

// A part anywhere under the box, by name.
engine::Transform* FindDeep(engine::Transform* t, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling, and the first
    // match wins. A part's name should therefore be unique within its box.
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (c->gameObject()->name == name) return c;
        if (engine::Transform* d = FindDeep(c, name)) return d;
    }
    return nullptr;
}

engine::GameObject* Part(engine::GameObject* box, std::string_view name) {
    engine::Transform* t = FindDeep(box->transform(), name);
    if (!t) {
        engine::Debug::LogWarning("CatShopController: box " + box->name + " has no " +
                                  std::string(name));
        return nullptr;
    }
    return t->gameObject();
}

void ShowPart(engine::GameObject* box, std::string_view name, bool shown) {
    if (engine::GameObject* go = Part(box, name)) go->SetActive(shown);
}
}  // namespace

// IDs must run from 1 without gaps and in this order, because FindCat and InitShopData reach
// entries by position. A new cat goes at the end, together with its box, its picture and a
// matching CAT_COUNT.
const std::vector<CatInfo>& CatShopController::CatInfos() {
    static const std::vector<CatInfo> cats = {
        {1, "Dark", 100},
        {2, "Bumm", 150},
        {3, "Lmao", 200},
        {4, "Hub-Hub", 300},
        {5, "Arabic Cat", 400},
        {6, "Scottish Fold Cat", 500},
        {7, "British Shorthair Cat", 600},
        {8, "Egyptian Cat", 700},
        {9, "Astronaut Cat", 800},
        {10, "Bat Cat", 1000},
        {11, "Super Cat", 1500},
    };
    return cats;
}

const CatInfo* CatShopController::FindCat(int id) {
    const auto& cats = CatInfos();
    // The range check comes before the shift to a zero-based index: 1 gives the first entry, 11
    // the last, while 0 and 12 give nullptr.
    return id >= 1 && id <= int(cats.size()) ? &cats[id - 1] : nullptr;
}

std::vector<int> CatShopController::CatIds() {
    std::vector<int> ids;
    for (const CatInfo& c : CatInfos()) ids.push_back(c.ID);
    return ids;
}

void CatShopController::Awake() {
    // Hands over a static function, so the player data can ask for the IDs without holding a shop
    // object. Awake runs before Start, which already reads owner flags while it fills the boxes.
    PlayerDataPrefabs::catTableIds = &CatShopController::CatIds;
}

void CatShopController::Start() {
    ui_shop::BindDismiss(buySuccessObj.Get());
    InitShopData();
}

void CatShopController::InitShopData() {
    // The list is rebuilt from nothing, so a repeated call does not leave old boxes in it and
    // shift the indexes BuyCat uses.
    catShopObjs.clear();
    engine::Transform* parent = container.Get();
    if (!parent) {
        engine::Debug::LogError("CatShopController: no container for the cat boxes");
        return;
    }
    if (parent->childCount() < CAT_COUNT)
        engine::Debug::LogError("CatShopController: " + std::to_string(parent->childCount()) +
                                " cat boxes for " + std::to_string(CAT_COUNT) + " cats");
    engine::Ref<CatShopController> self = this;
    int i = 0;
    // Stops at the shorter of the two counts: with too few boxes the last cats are not shown, and
    // with too many the loop after this one hides the rest.
    for (; i < CAT_COUNT && i < parent->childCount(); ++i) {
        engine::GameObject* box = parent->GetChild(i)->gameObject();
        box->SetActive(true);
        catShopObjs.push_back(box);
        RefreshItem(box, CatInfos()[i], true);
        if (engine::GameObject* b = Part(box, "BuyButton"))
            if (auto* button = b->GetComponent<engine::Button>()) {
                // Without this, a second InitShopData would leave two listeners on the button and
                // one press would buy twice.
                button->onClick.RemoveAllListeners();
                // The index is captured by value, so each button keeps its own box number while
                // the loop goes on. The Ref makes a press do nothing once the shop is gone.
                button->onClick.AddListener([self, i] {
                    if (self) self->BuyCat(i);
                });
            }
    }
    for (; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
}

// forceReset also sets the picture and name, which a purchase does not change; BuyCat passes false
// and only ownership, price and tint are redone.
void CatShopController::RefreshItem(engine::GameObject* box, const CatInfo& info, bool forceReset) {
    if (!box) return;
    if (forceReset) {
        if (engine::GameObject* img = Part(box, "CatImg"))
            if (auto* image = img->GetComponent<engine::Image>()) {
                if (info.ID - 1 < int(catSprites.size()))
                    image->sprite = catSprites[info.ID - 1];
                else
                    engine::Debug::LogWarning("CatShopController: no picture for cat " +
                                              std::to_string(info.ID));
            }
        if (engine::GameObject* name = Part(box, "txt_CatName"))
            if (auto* text = name->GetComponent<engine::Text>()) {
                std::string shown = Kelvo::Localization::Localization::Current().Get(
                    LocalizationKeys::CATEGORY, LocalizationKeys::CatNameKey(info.ID));
                // A missing translation comes back empty and falls back to the name in the table,
                // so the label is not left blank.
                text->SetText(shown.empty() ? info.catName : shown);
            }
    }
    bool owned = PlayerDataPrefabs::CAT_OWNER_(info.ID);
    // The buy button and the owned badge exclude each other. Hiding the button is how an owned cat
    // is taken off sale.
    ShowPart(box, "BuyButton", !owned);
    engine::GameObject* got = Part(box, "txtGot");
    if (got) got->SetActive(owned);
    if (engine::GameObject* c = Part(box, "txtCost"))
        if (auto* text = c->GetComponent<engine::Text>()) text->SetText(std::to_string(info.cost));
    // White is set explicitly for a cat not owned, which clears a grey left from an earlier
    // refresh. Inactive parts are tinted too, so they match when they are shown.
    engine::Color tint = owned ? kOwnedTint : kWhite;
    for (engine::Image* image : box->GetComponentsInChildren<engine::Image>(true))
        if (!got || image->gameObject() != got) image->color = tint;
    // The owned badge keeps its own colours: greyed, its label would vanish into its green.
    for (engine::Text* text : box->GetComponentsInChildren<engine::Text>(true))
        if (!got || !text->transform()->IsChildOf(got->transform())) text->color = tint;
}

// Takes the box index, not the cat ID: index 1 looks up ID 2, which costs 150.
void CatShopController::BuyCat(int index) {
    const CatInfo* cat = FindCat(index + 1);
    if (!cat) {
        engine::Debug::LogError("CatShopController: no cat at box " + std::to_string(index));
        return;
    }
    // Having exactly the price is enough: 150 gold buys a cat for 150, 149 does not. Nothing has
    // changed yet at this point, so leaving here has no side effects.
    if (ui_actions::Gold() < cat->cost) return;
    if (auto* events = BaseTracking::Events())
        events->EventPurchaseItem(std::to_string(cat->ID), cat->cost);
    if (ResourcesUtil* r = ResourcesUtil::Instance())
        r->SubResource(TypeResources::Resources, int(TypeResourcesValue::Gold), cat->cost, "", "",
                       true);
    PlayerDataPrefabs::CAT_OWNER_(cat->ID, 1);
    if (index < int(catShopObjs.size())) RefreshItem(catShopObjs[index].Get(), *cat, false);
    // The picture is set before the success window opens, so it does not appear with the previous
    // cat. With no matching picture the window still opens.
    if (buySuccessCatIcon && index < int(catSprites.size()))
        buySuccessCatIcon->sprite = catSprites[index];
    if (buySuccessObj) buySuccessObj->SetActive(true);
    if (LevelManager* lm = LevelManager::Existing())
        lm->CreateCatController(cat->ID, rooms::CurrentLevel() > 20, true);
    // Checked last, once the gold and the owner flag have changed, so the badge reflects the state
    // after this purchase.
    if (HUDPanelController* h = HUDPanelController::Instance())
        if (h->catShopNoti) h->catShopNoti->SetActive(h->CheckCanBuyNewCat());
}
