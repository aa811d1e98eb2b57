/*
 * Puts the shops into a known state before they are shown. Awake writes the owned cats, the décor
 * slots and the coins; Start then tells the shops found on the scene's root objects to fill
 * themselves, so the data has to be written first.
 */
#include "ui/shop_fixture.h"

#include "data/player_data_prefabs.h"
#include "data/resources_util.h"
#include "platform/prefab_fields.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "ui/cat_shop_controller.h"
#include "ui/shop_controller.h"

WH_REGISTER_COMPONENT(ShopFixture, f) {
    f.Field("gold", &ShopFixture::gold).Field("tab", &ShopFixture::tab);
}

void ShopFixture::Awake() {
    tab = engine::Settings::GetInt("fixtureShopTab", tab);
    PlayerDataPrefabs::CAT_OWNER_(1, 1);
    PlayerDataPrefabs::CAT_OWNER_(3, 1);
    // Most slots opened (one owned variant in use, the other for sale); a few still locked.
    int i = 0;
    for (const DecorSlot& s : PlayerDataPrefabs::DecorSlots()) {
        // The count starts at 1, so slots 5, 10 and so on stay as they were; of the rest, odd ones
        // buy variant 2 and even ones variant 1.
        if (++i % 5 == 0) continue;
        PlayerDataPrefabs::SetUnlocked(s, 1);
        PlayerDataPrefabs::Buy(s, i % 2 + 1);
    }
    if (i > 0) PlayerDataPrefabs::Buy(PlayerDataPrefabs::SLOT_LIVINGROOM_SOFA, 1);
    if (ResourcesUtil* r = ResourcesUtil::Instance()) {
        r->InitResources();
        r->AddOrOverrideValue(TypeResources::Resources, int(TypeResourcesValue::Gold), gold);
    }
}

void ShopFixture::Start() {
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return;
    for (const auto& owned : scene->roots()) {
        engine::GameObject* root = owned.get();
        if (auto* cats = root->GetComponent<CatShopController>()) cats->InitShopData();
        if (auto* shop = root->GetComponent<ShopController>()) shop->SelectedTab(ShopTabEvent(tab));
    }
}
