// The cat shop, used while the story is at level 10 or below: a fixed grid of the eleven cats.
// A bought cat is saved as owned, its box greys, and it appears in the house at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

struct CatInfo {
    int ID = 0;
    std::string catName;
    int cost = 0;
};

class CatShopController : public engine::Component {
public:
    static constexpr int CAT_COUNT = 11;

    engine::Ref<engine::Transform> container;   // one prepared child per cat
    std::vector<engine::SpriteRef> catSprites;  // index ID - 1
    engine::Ref<engine::GameObject> buySuccessObj;
    engine::Ref<engine::Image> buySuccessCatIcon;
    std::vector<engine::Ref<engine::GameObject>> catShopObjs;

    // The eleven cats in shop order (the order of the owned-cat list and the HUD's check).
    static const std::vector<CatInfo>& CatInfos();
    // The cat of `id`, nullptr for an id outside the table.
    static const CatInfo* FindCat(int id);
    // The ids in table order, what PlayerDataPrefabs::catTableIds hands out.
    static std::vector<int> CatIds();

    void InitShopData();
    // The buy button of the box at `index` (0-based; cat ID = index + 1).
    void BuyCat(int index);
    void RefreshItem(engine::GameObject* box, const CatInfo& info, bool forceReset);

    void Awake() override;
    void Start() override;
};
