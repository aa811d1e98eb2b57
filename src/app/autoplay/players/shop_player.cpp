// The shops, through the HUD's shop button: at most one visit per level, and only when there is
// something to do — a cat or a décor variant the coins pay for, or (once a run) an owned variant
// to wear instead of the one in use; the three take turns. The bought popup is
// tapped away and the shop closed again with the button that opened it.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "ui/cat_shop_controller.h"
#include "ui/hud_panel_controller.h"
#include "ui/shop_controller.h"
#include "ui/shop_item_box_ui.h"
#include "ui/ui_actions.h"

namespace app::autoplay {
namespace {

engine::Transform* FindDeep(engine::Transform* t, std::string_view name) {
    for (int i = 0; t && i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (c->gameObject()->name == name) return c;
        if (engine::Transform* d = FindDeep(c, name)) return d;
    }
    return nullptr;
}

// A point of the button that no other widget covers, near its middle first: a finger goes where
// the button can be seen.
std::optional<engine::Vector2> OpenPointOf(engine::Button* button) {
    auto middle = HeadlessHost::ScreenPointOf(button ? button->gameObject() : nullptr);
    if (!middle) return std::nullopt;
    engine::EventSystem& events = engine::EventSystem::Current();
    auto onButton = [&](engine::Vector2 p) {
        engine::PointerHit hit = events.Raycast(p);
        for (engine::GameObject* o = hit.gameObject; o; o = o->parentObject())
            if (o == button->gameObject()) return true;
        return false;
    };
    for (int ring = 0; ring <= 8; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                engine::Vector2 p{middle->x + dx * 7.0f, middle->y + dy * 7.0f};
                if (onButton(p)) return p;
            }
    return std::nullopt;
}

bool TapOpen(HeadlessHost& host, engine::Button* button, std::string& failure) {
    if (!button || !button->IsInteractable()) return false;
    auto p = OpenPointOf(button);
    if (!p) {
        failure = "every point of " + button->gameObject()->name + " is covered";
        return false;
    }
    return host.Tap(button->gameObject(), *p);
}

// One thing to do in the shop.
struct Errand {
    enum class Kind { BuyCat, BuyDecor, Equip } kind;
    ShopTabEvent tab = ShopTabEvent::None;  // décor shop only
    int id = 0;                             // cat id, or the décor entry's id
};

bool StoryShop(HeadlessHost& host) {
    GameManager* gm = FindActive<GameManager>(host);
    return !gm || gm->dataCreatePlayer.currentLevel <= 10;
}

class ShopPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        HeadlessHost& host = c.host;
        HUDPanelController* hud = HUDPanelController::Instance();
        if (!hud || hud->shopOpen()) return Outcome::None;
        engine::Ref<engine::Button> shopButton = hud->catShopButton;
        if (!shopButton || !Shown(shopButton->gameObject()) || !shopButton->IsInteractable())
            return Outcome::None;
        auto visit = VisitKey(host);
        if (visit == lastVisit_) return Outcome::None;
        std::optional<Errand> errand = Choose(host);
        if (!errand) return Outcome::None;
        lastVisit_ = visit;

        if (!TapOpen(host, shopButton.Get(), c.failure)) return Outcome::None;
        host.StepFrames(2);
        if (!hud->shopOpen()) {
            // A tap in the frame a window lets go of the screen (an ad closing) may go unheard:
            // the visit is tried again, a few times, before the button counts as broken.
            if (++failedOpens_ < kOpenTries) {
                lastVisit_ = {-1, -1, -1};
                return Outcome::Acted;
            }
            c.failure = "the shop button opens no shop";
            return Outcome::Acted;
        }
        failedOpens_ = 0;
        if (!Run(host, *hud, *errand)) skip_.insert(errand->id * 10 + int(errand->kind));
        host.StepFrames(2);
        // The bought popup covers the shop; a tap sends it away.
        for (engine::GameObject* window : {hud->catShopWindow.Get(), hud->shopWindow.Get()}) {
            engine::GameObject* popup = nullptr;
            if (auto* cats = window ? window->GetComponent<CatShopController>() : nullptr)
                popup = cats->buySuccessObj.Get();
            if (auto* decor = window ? window->GetComponent<ShopController>() : nullptr)
                popup = decor->buySuccessObj.Get();
            if (Shown(popup))
                if (auto* b = popup->GetComponent<engine::Button>()) {
                    TapButton(host, b);
                    host.StepFrames(2);
                }
        }
        TapOpen(host, shopButton.Get(), c.failure);
        host.StepFrames(2);
        if (hud->shopOpen()) {
            c.failure = "the shop does not close at its button";
            return Outcome::Waiting;
        }
        return Outcome::Acted;
    }

private:
    static constexpr int kOpenTries = 3;
    int failedOpens_ = 0;

    std::tuple<int, int, int> VisitKey(HeadlessHost& host) {
        GameManager* gm = FindActive<GameManager>(host);
        return {gm ? gm->dataCreatePlayer.currentLevel : 0, PlayerDataPrefabs::VEXALUMO_LEVEL(),
                PlayerDataPrefabs::MARSHMALLOW_LEVEL()};
    }

    bool Skipped(const Errand& e) const { return skip_.count(e.id * 10 + int(e.kind)) > 0; }

    std::optional<Errand> Choose(HeadlessHost& host) {
        int64_t gold = ui_actions::Gold();
        std::optional<Errand> cat, decor, equip;
        int catCost = 0, decorCost = 0;
        auto consider = [&](std::optional<Errand>& slot, int& best, Errand e, int cost) {
            if (Skipped(e) || cost > gold || (slot && cost >= best)) return;
            slot = e;
            best = cost;
        };
        for (const CatInfo& info : CatShopController::CatInfos())
            if (!PlayerDataPrefabs::CAT_OWNER_(info.ID))
                consider(cat, catCost, {Errand::Kind::BuyCat, ShopTabEvent::Cat, info.ID},
                         info.cost);
        if (StoryShop(host)) return cat;

        for (auto& [tab, entries] : ShopController::BuildCatalogue()) {
            if (tab == ShopTabEvent::Cat) continue;
            for (const ShopItemBoxData& d : entries) {
                int used = 0;
                std::vector<int> owner;
                ShopController::CheckInfoByItemType(d.itemType, used, owner, false, 0);
                if (owner.empty()) continue;  // the story has not opened the slot
                bool owned = std::find(owner.begin(), owner.end(), d.RealId()) != owner.end();
                if (!owned)
                    consider(decor, decorCost, {Errand::Kind::BuyDecor, tab, d.id}, d.cost);
                else if (used != d.RealId() && !equipped_ && !equip &&
                         !Skipped({Errand::Kind::Equip, tab, d.id}))
                    equip = Errand{Errand::Kind::Equip, tab, d.id};
            }
        }
        // Cat, décor variant and (once) a change of variant take turns; when the one whose
        // turn it is has nothing to do, the next one goes.
        std::optional<Errand> order[3] = {cat, decor, equip};
        for (int i = 0; i < 3; ++i) {
            const std::optional<Errand>& e = order[(turn_ + i) % 3];
            if (!e) continue;
            turn_ = (turn_ + i + 1) % 3;
            return e;
        }
        return std::nullopt;
    }

    // Does the errand inside the open shop; false when its tap changed nothing.
    bool Run(HeadlessHost& host, HUDPanelController& hud, const Errand& e) {
        int64_t gold = ui_actions::Gold();
        if (StoryShop(host)) {
            auto* shop =
                hud.catShopWindow ? hud.catShopWindow->GetComponent<CatShopController>() : nullptr;
            size_t index = size_t(e.id - 1);
            if (!shop || index >= shop->catShopObjs.size()) return false;
            engine::Transform* buy = FindDeep(shop->catShopObjs[index]->transform(), "BuyButton");
            auto* b = buy ? buy->GetComponent<engine::Button>() : nullptr;
            if (!b || !TapButton(host, b)) return false;
            host.StepFrames(2);
            return PlayerDataPrefabs::CAT_OWNER_(e.id) && ui_actions::Gold() < gold;
        }
        auto* shop = hud.shopWindow ? hud.shopWindow->GetComponent<ShopController>() : nullptr;
        if (!shop) return false;
        if (shop->currentTab != e.tab) {
            auto tab = ShopController::buttonTypeDic.find(e.tab);
            if (tab == ShopController::buttonTypeDic.end() || !TapButton(host, tab->second))
                return false;
            host.StepFrames(2);
            if (shop->currentTab != e.tab) return false;
        }
        int boxId = e.kind == Errand::Kind::BuyCat ? int(ItemType::Cat) * 100 + e.id : e.id;
        engine::Transform* boxes = shop->container.Get();
        for (int i = 0; boxes && i < boxes->childCount(); ++i) {
            engine::GameObject* child = boxes->GetChild(i)->gameObject();
            auto* box = child->activeInHierarchy() ? child->GetComponent<ShopItemBoxUI>() : nullptr;
            if (!box || box->data().id != boxId) continue;
            bool equip = e.kind == Errand::Kind::Equip;
            engine::Ref<engine::Button> target = equip ? box->button : box->buyBtn;
            if (!TapButton(host, target)) return false;
            host.StepFrames(2);
            if (e.kind == Errand::Kind::BuyCat)
                return PlayerDataPrefabs::CAT_OWNER_(e.id) && ui_actions::Gold() < gold;
            if (!equip) return ui_actions::Gold() < gold;
            // The slot's used variant tells whether the box took the tap.
            int used = 0;
            std::vector<int> owner;
            ShopController::CheckInfoByItemType(box->data().itemType, used, owner, false, 0);
            equipped_ = used == box->data().RealId();
            return equipped_;
        }
        return false;
    }

    std::tuple<int, int, int> lastVisit_{-1, -1, -1};
    std::set<int> skip_;  // errands whose tap did nothing, not tried again
    int turn_ = 0;
    bool equipped_ = false;
};
WH_AUTOPLAY_PLAYER(ShopPlayer, order::Shop);

}  // namespace
}  // namespace app::autoplay
