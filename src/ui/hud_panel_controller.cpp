/*
 * Drives the panel over the game: level buttons, coin balance, shops, rating prompt, end-of-level
 * window and developer panel. Events and button clicks come in through listeners set in Awake,
 * while the game and level managers reach the panel through hooks that InstallHooks fills.
 * ActiveVLElement switches between the playing and house layouts, and the end window's answers
 * return to NextLevel and ResetLevel. Rewards for videos run in callbacks, and those that touch
 * the level check again that it is still being played. The shop and the rating prompt stop game
 * time and the cat's movement while open, so each opening needs its matching close.
 */
#include "ui/hud_panel_controller.h"

#include <charconv>
#include <string>

#include "core/event_dispatcher.h"
#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/utils.h"
#include "data/level_design.h"
#include "data/localization.h"
#include "data/localization_keys.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/level_manager.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/collider2d.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "services/analytics_names.h"
#include "services/tracking_helper.h"
#include "ui/cat_shop_controller.h"
#include "ui/end_game_window.h"
#include "ui/shop_controller.h"
#include "ui/ui_actions.h"

WH_REGISTER_COMPONENT(HUDPanelController, f) {
    using H = HUDPanelController;
    f.Field("_endGameWindow", &H::_endGameWindow);
    f.Field("catShopWindow", &H::catShopWindow).Field("shopWindow", &H::shopWindow);
    f.Field("textLevel", &H::textLevel).Field("hint", &H::hint).Field("textHint", &H::textHint);
    f.Field("buttonAction", &H::buttonAction).Field("buttonHint", &H::buttonHint);
    f.Field("buttonParent", &H::buttonParent);
    f.Field("cheatBtn", &H::cheatBtn).Field("cheatPopup", &H::cheatPopup);
    f.Field("goldField", &H::goldField).Field("levelField", &H::levelField);
    f.Field("segmentField", &H::segmentField).Field("segmentText", &H::segmentText);
    f.Field("rateObject", &H::rateObject).Field("rateBtn", &H::rateBtn);
    f.Field("laterBtn", &H::laterBtn);
    f.Field("fadeScreen", &H::fadeScreen);
    f.Field("coinBox", &H::coinBox).Field("coinText", &H::coinText);
    f.Field("catShopButton", &H::catShopButton).Field("catShopNoti", &H::catShopNoti);
    f.Field("hintButton", &H::hintButton).Field("skipButton", &H::skipButton);
    f.Field("retryButton", &H::retryButton).Field("coinButton", &H::coinButton);
    f.Field("closeHintButton", &H::closeHintButton);
    f.Field("cheatCloseButton", &H::cheatCloseButton).Field("cheatGoldButton", &H::cheatGoldButton);
    f.Field("cheatLevelButton", &H::cheatLevelButton);
    f.Field("cheatSegmentButton", &H::cheatSegmentButton);
}

namespace {

GameManager* Game() {
    return GameManager::Instance();
}

// The story level the player is at; 0 without a game.
int CurrentLevel() {
    GameManager* gm = Game();
    return gm ? gm->dataCreatePlayer.currentLevel : 0;
}

// Accepts an empty reference, so callers can switch optional scene parts without checking them
// first.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
// For buttons, texts and other components: the whole game object is switched, not just the
// component. A reference to a GameObject takes the plain overload above.
template <class C>
void Show(const engine::Ref<C>& c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// The whole text as an int; nullopt when it is not one.
std::optional<int> ParseInt(const engine::Ref<engine::InputField>& field) {
    if (!field) return std::nullopt;
    const std::string& s = field->text;
    int value = 0;
    // from_chars stops at the first character that does not fit, so the end check rejects "12a". A
    // leading blank or plus sign and a number too large for int are rejected too; "-5" is
    // accepted.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

void SetCanMCMove(bool can) {
    // Uses the level manager only if there is one already; without it there is no movement to
    // switch.
    if (LevelManager* lm = LevelManager::Existing()) lm->canMCMove = can;
}

}  // namespace

// Prices by cat id, read by CheckCanBuyNewCat to decide whether some cat is affordable. The table
// is built on the first call and shared by later ones.
const std::vector<HUDPanelController::CatPrice>& HUDPanelController::CatPrices() {
    static const std::vector<CatPrice> table = {{1, 100}, {2, 150},   {3, 200},  {4, 300},
                                                {5, 400}, {6, 500},   {7, 600},  {8, 700},
                                                {9, 800}, {10, 1000}, {11, 1500}};
    return table;
}

void HUDPanelController::Awake() {
    instance_ = this;
    // The listeners capture this reference rather than the bare pointer, so an event that arrives
    // after the panel is gone is ignored.
    engine::Ref<HUDPanelController> self = this;
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateLevel,
                                               [self](engine::Component*, const std::any&) {
                                                   if (self) self->UpdateLevel();
                                               });
    EventDispatcherExtension::RegisterListener(this, EventID::ChangeGold,
                                               [self](engine::Component*, const std::any&) {
                                                   if (self) self->ChangePoint();
                                               });
    EventDispatcherExtension::RegisterListener(
        this, EventID::ShowEndGame, [self](engine::Component*, const std::any& param) {
            if (!self) return;
            // The pointer form of any_cast gives null for a payload that is not a bool, where the
            // value form would throw. Without a result neither form of the window can be chosen,
            // so the event is dropped with a warning.
            const bool* won = std::any_cast<bool>(&param);
            if (!won) {
                engine::Debug::LogWarning("HUDPanelController: end of level without a result");
                return;
            }
            self->OnShowEndGame(*won);
        });
    // The window only announces the player's choice; moving on or replaying is done here, by
    // NextLevel and ResetLevel.
    if (EndGameWindow* w = _endGameWindow.Get()) {
        w->onNextLevel.AddListener([self](bool showInter) {
            if (self) self->NextLevel(showInter);
        });
        w->onRestart.AddListener([self] {
            if (self) self->ResetLevel();
        });
    }
    BindButtons();
    BuildCheatTables();
    InstallHooks();
}

void HUDPanelController::Start() {
    UpdateLevel();
    // The hint table comes from the game's segment. Without a game or a segment it is not set
    // here, and ShowHint checks for that before reading it.
    if (GameManager* gm = Game(); gm && gm->segment)
        _levelDesignData = gm->segment->GetLevelDesignConfig();
    _countShowHint = 0;
    ChangePoint();
    Show(cheatBtn, false);
    InstallHooks();  // the level manager may have woken after this panel
}

void HUDPanelController::Update() {
    // The hint closes on a press anywhere off it; the press goes on to what it landed on. The
    // presses on an ad over the game (its close button) are the ad's.
    if (hint && hint->activeInHierarchy() && !ui_actions::AdOnScreen() &&
        engine::EventSystem::Current().PressedOffThisFrame(hint.Get()))
        HideHint();
}

void HUDPanelController::HideHint() {
    Show(hint, false);
}

// Asked when hint, skip or retry is pressed, and again when a hint or skip video ends, since the
// level may have finished in between.
bool HUDPanelController::LevelTakesButtons() {
    LevelManager* lm = LevelManager::Existing();
    return !lm || lm->isGameplaying;  // without a house there is no level to protect
}

void HUDPanelController::OnDestroy() {
    // Only the registered panel clears the entry. If a newer panel has already taken it in Awake,
    // destroying the older one leaves the newer registered.
    if (instance_.Get() == this) instance_.Reset();
}

void HUDPanelController::BindButtons() {
    engine::Ref<HUDPanelController> self = this;
    // Wraps an operation so that it runs on the live panel or not at all; a button missing from
    // the scene is passed over.
    auto bind = [self](const engine::Ref<engine::Button>& b,
                       std::function<void(HUDPanelController&)> op) {
        if (!b) return;
        b->onClick.AddListener([self, op] {
            if (HUDPanelController* h = self.Get()) op(*h);
        });
    };
    // Hint, skip and retry act on the running level, so these three are gated by
    // LevelTakesButtons. The buttons bound after them work outside a level as well.
    bind(hintButton, [](HUDPanelController& h) {
        if (LevelTakesButtons()) h.Hint();
    });
    bind(skipButton, [](HUDPanelController& h) {
        if (LevelTakesButtons()) h.SkipLevel();
    });
    bind(retryButton, [](HUDPanelController& h) {
        if (LevelTakesButtons()) h.ResetLevel();
    });
    bind(coinButton, [](HUDPanelController& h) { h.GetReward(); });
    bind(closeHintButton, [](HUDPanelController& h) { h.HideHint(); });
    // One button both opens and closes the shop, by asking for the opposite of the present state.
    bind(catShopButton, [](HUDPanelController& h) { h.OpenShop(!h.shopOpen()); });
    bind(rateBtn, [](HUDPanelController& h) { h.OnRate(); });
    bind(laterBtn, [](HUDPanelController& h) { h.RateLater(); });
    bind(cheatBtn, [](HUDPanelController& h) { h.OpenCheat(true); });
    bind(cheatCloseButton, [](HUDPanelController& h) { h.OpenCheat(false); });
    bind(cheatGoldButton, [](HUDPanelController& h) { h.CheatGold(); });
    bind(cheatLevelButton, [](HUDPanelController& h) { h.CheatLevel(); });
    bind(cheatSegmentButton, [](HUDPanelController& h) { h.CheatSegment(); });
}

// Called from both Awake and Start. The hooks are assigned, not added to a list, so the second
// call replaces the first and nothing runs twice.
void HUDPanelController::InstallHooks() {
    engine::Ref<HUDPanelController> self = this;
    if (GameManager* gm = Game()) {
        // The caller waits for onHide before it goes on, so it must run on both paths: after the
        // prompt closes, or at once when the panel is gone.
        gm->hooks.openRatePopup = [self](std::function<void()> onHide) {
            if (HUDPanelController* h = self.Get())
                h->OpenRatePopup(true, std::move(onHide));
            else if (onHide)
                onHide();  // no prompt to show: move on at once
        };
        // Sets the house layout after a level: shop button and coins on, the level's action
        // buttons off.
        gm->hooks.showHouseHud = [self] {
            HUDPanelController* h = self.Get();
            if (!h) return;
            h->ShowShopButton(true);
            Show(h->coinBox, true);
            Show(h->buttonAction, false);
        };
    }
    if (LevelManager* lm = LevelManager::Existing()) {
        HouseHudHooks& hh = lm->hudHooks;
        hh.activeVLElement = [self](bool active, bool activeMainplay) {
            if (self) self->ActiveVLElement(active, activeMainplay);
        };
        // Without a panel the answer is false, so no cat is announced as affordable.
        hh.checkCanBuyNewCat = [self] { return self && self->CheckCanBuyNewCat(); };
        hh.showCatShopButton = [self](bool shown) {
            if (self) self->ShowShopButton(shown);
        };
        hh.showCatShopNoti = [self](bool shown) {
            if (self) Show(self->catShopNoti, shown);
        };
        // A chapter loaded before this panel woke set the shop button through no hook: the
        // button follows the chapter now, as it does when chapters follow each other.
        if (lm->currentLevel && lm->currentGameType == GameType::Story && !lm->StoryFinished())
            if (GameManager* gm = Game()) lm->ShowStoryShopButton(gm->dataCreatePlayer.currentLevel);
    }
}

void HUDPanelController::UpdateLevel() {
    GameManager* gm = Game();
    // The level text is written only past the last story chapter, where the number shown is the
    // puzzle series' own counter and not currentLevel. During the story the text is left as it is.
    if (gm && gm->dataCreatePlayer.currentLevel > LevelManager::TOTAL_STORY_LEVEL && textLevel) {
        std::string word = Kelvo::Localization::Localization::Current().Get(
            LocalizationKeys::CATEGORY, LocalizationKeys::LEVEL);
        textLevel->SetText(
            UtilityGame::Format("{0}. {1}", {word, PlayerDataPrefabs::VEXALUMO_LEVEL()}));
    }
    // A new level starts again from its first hint, with the end window and any open hint closed.
    _countShowHint = 0;
    Show(_endGameWindow, false);
    HideHint();
}

void HUDPanelController::ChangePoint() {
    if (coinText) coinText->SetText(UtilityGame::ConvertKMT(float(ui_actions::Gold())));
}

// The two flags give three layouts. With active true the level text and buttons show, and the shop
// button and coins are hidden. With false and true the house shows shop button and coins. With
// false and false everything here is hidden, as OnShowEndGame needs.
void HUDPanelController::ActiveVLElement(bool active, bool activeMainplay) {
    // The hint belongs to the level being played: it goes when the level ends or is left.
    if (!active) HideHint();
    Show(textLevel, active);
    Show(buttonAction, active);
    ShowShopButton(activeMainplay && !active);
    Show(coinBox, activeMainplay && !active);
}

// True as soon as one cat that is not owned costs no more than the balance. With 250 coins and
// cats 1 and 2 owned, cat 3 at 200 gives true; once cat 3 is owned too, cat 4 at 300 gives false.
bool HUDPanelController::CheckCanBuyNewCat() {
    int64_t gold = ui_actions::Gold();
    for (const CatPrice& cat : CatPrices())
        if (!PlayerDataPrefabs::CAT_OWNER_(cat.id) && cat.cost <= gold) return true;
    return false;
}

void HUDPanelController::ShowShopButton(bool shown) {
    // Must be read before Show changes the state. Only a button going from hidden to shown
    // prepares the shop; showing a visible one again would repeat that work for nothing.
    bool back = shown && catShopButton && !catShopButton->gameObject()->activeSelf();
    Show(catShopButton, shown);
    if (back) PrepareShop(CurrentLevel());
}

// The one place that picks between the two shop windows, so preparing and opening agree for the
// same level. May be null when the scene has no such window.
engine::GameObject* HUDPanelController::ShopWindowAt(int level) const {
    return CatShopAt(level) ? catShopWindow.Get() : shopWindow.Get();
}

void HUDPanelController::PrepareShop(int level) {
    engine::GameObject* window = ShopWindowAt(level);
    // An open shop is left alone: refilling it or returning to the first tab would change what the
    // player is looking at.
    if (!window || window->activeSelf()) return;
    engine::GameObject* bought = nullptr;  // the popup over the shop after a purchase
    if (auto* cats = window->GetComponent<CatShopController>()) {
        // The contents are filled in before the window goes to the renderer, so that what gets
        // prepared is what will be shown. The window carries one shop controller or the other,
        // hence the two lookups.
        cats->InitShopData();
        bought = cats->buySuccessObj.Get();
    }
    if (auto* decor = window->GetComponent<ShopController>()) {
        decor->ShowFirstTab();
        bought = decor->buySuccessObj.Get();
    }
    auto& render = engine::World::Current().GetSubsystem<engine::RenderSystem>();
    render.PrepareLater(*window);
    if (bought) render.PrepareLater(*bought);
}

void HUDPanelController::OnShowEndGame(bool isWin) {
    // This hides the coin box, and the end window's OnEnable shows it again. It therefore has to
    // come before the window is activated, or the balance would be missing there.
    ActiveVLElement(false, false);
    // The shop button comes back with the level that follows (the next one, or this one again),
    // and the player may go to the shop at once.
    PrepareShop(CurrentLevel() + (isWin ? 1 : 0));
    EndGameWindow* w = _endGameWindow.Get();
    if (!w) {
        engine::Debug::LogError("HUDPanelController: no end-of-level window to show");
        return;
    }
    // The form is chosen while the window is still hidden, so it does not appear with the parts of
    // the previous result.
    w->SetDialogType(isWin);
    w->gameObject()->SetActive(true);
}

IStoryLevel* HUDPanelController::CurrentStoryLevel() const {
    LevelManager* lm = LevelManager::Existing();
    engine::GameObject* level = lm ? lm->currentLevel.Get() : nullptr;
    if (!level) return nullptr;
    // The level script may sit on the level's root or on one of its children; the root is tried
    // first. Null means no level is loaded or it has no such script, and callers must check.
    if (auto* s = level->GetComponent<IStoryLevel>()) return s;
    return level->GetComponentInChildren<IStoryLevel>(true);
}

void HUDPanelController::NextLevel(bool showInter) {
    Show(_endGameWindow, false);
    GameManager* gm = Game();
    if (!gm) return;
    const DataCreatePlayer& d = gm->dataCreatePlayer;
    // The usual path, which leaves both the interstitial and the completion to CompleteLevel. Only
    // a story level in the segment with GetSegmentId(1) goes on below, where the ad has to be
    // shown here because CompleteLevel is not called yet.
    if (d.testSegment != Utils::GetSegmentId(1) ||
        d.currentLevel > LevelManager::TOTAL_STORY_LEVEL) {
        gm->CompleteLevel(showInter);
        return;
    }
    // Segment 1711 shows the result before the décor choice, which completes the level.
    if (showInter)
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAds("EndGame", "");
    if (IStoryLevel* level = CurrentStoryLevel())
        level->ShowChooseItem();
    else
        engine::Debug::LogError("HUDPanelController: no story level to show the décor choice of");
}

// Serves the retry button and the lose window's restart. The sound, the interstitial request, the
// click report and the retry count come first for every game type; the switch then restarts the
// level in its own way.
void HUDPanelController::ResetLevel() {
    ui_actions::PlayButtonSound();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitialAds(QuillmarkPopupName::GAME_PLAY,
                                 QuillmarkButtonName::GAMEPLAY_RETRY_BUTTON);
    ui_actions::ReportClick(QuillmarkButtonName::GAMEPLAY_RETRY_BUTTON);
    ++TrackingHelper::countRetry;
    switch (LevelManager::currentGameType) {
        case GameType::Story:
            if (IStoryLevel* level = CurrentStoryLevel())
                level->ResplayGame();
            else
                engine::Debug::LogError("HUDPanelController: no story level to play again");
            break;
        case GameType::VexaLumo:
            // The same puzzle is loaded again, since the series counter is not moved, and its
            // hints start over from the first.
            HideHint();
            if (LevelManager* lm = LevelManager::Existing())
                lm->LoadVLLevel(PlayerDataPrefabs::VEXALUMO_LEVEL());
            _countShowHint = 0;
            break;
        case GameType::MarshMallow:
            break;
    }
}

void HUDPanelController::Hint() {
    ui_actions::PlayButtonSound();
    ui_actions::ReportClick(QuillmarkButtonName::GAMEPLAY_HINT_BUTTON);
    // The press is reported even when no video is ready; only the hint itself depends on the
    // video.
    if (!ui_actions::VideoReady()) return;
    engine::Ref<HUDPanelController> self = this;
    ui_actions::ShowVideo(QuillmarkPopupName::GAME_PLAY, QuillmarkButtonName::GAMEPLAY_HINT_BUTTON,
                          [self] {
                              // A hint for a level already over would only hang there.
                              if (self && LevelTakesButtons()) self->ShowHint();
                          });
}

void HUDPanelController::ShowHint() {
    Show(hint, true);
    if (!_levelDesignData) {
        engine::Debug::LogWarning("HUDPanelController: no level design table for hints");
        return;
    }
    // The puzzle on screen: the counter wraps past twenty as the puzzles do.
    int level = LevelManager::TOTAL_STORY_LEVEL +
                LevelManager::SeriesLevel(PlayerDataPrefabs::VEXALUMO_LEVEL());
    const LevelDesign* row = nullptr;
    // Rows are matched by their level value, not by position, and the first match is used.
    for (const LevelDesign& r : _levelDesignData->hintLevels)
        if (r.level == level) {
            row = &r;
            break;
        }
    if (!row || row->hints.empty()) {
        engine::Debug::LogWarning("HUDPanelController: no hints for level " +
                                  std::to_string(level));
        return;
    }
    auto& loc = Kelvo::Localization::Localization::Current();
    // The counter is capped at the last hint; the check above for an empty list keeps that index
    // from becoming -1.
    int i = std::min(_countShowHint, int(row->hints.size()) - 1);
    std::string next;
    if (i + 1 < int(row->hints.size()))
        next = loc.Get(LocalizationKeys::CATEGORY, row->hints[i + 1]);
    if (textHint) textHint->SetText(loc.Get(LocalizationKeys::CATEGORY, row->hints[i]));
    // The counter moves only if a next hint with text exists. With three hints, presses show the
    // first, second and third, and the counter then stays at 2, so the third repeats. An empty
    // translation of the next hint holds it back in the same way.
    if (i < int(row->hints.size()) && !next.empty()) _countShowHint = i + 1;
}

void HUDPanelController::SkipLevel() {
    ui_actions::PlayButtonSound();
    ui_actions::ReportClick(QuillmarkButtonName::GAMEPLAY_SKIP_BUTTON);
    if (!ui_actions::VideoReady()) return;
    engine::Ref<HUDPanelController> self = this;
    ui_actions::ShowVideo(QuillmarkPopupName::GAME_PLAY, QuillmarkButtonName::GAMEPLAY_SKIP_BUTTON,
                          [self] {
                              HUDPanelController* h = self.Get();
                              LevelManager* lm = LevelManager::Existing();
                              // Won or ended while the video played: one end is enough.
                              if (!h || !lm || !LevelTakesButtons()) return;
                              // Cleared before the result appears, so LevelTakesButtons turns
                              // false and a second press or a late video callback cannot end the
                              // level again. The skip then counts as a win through Result::True.
                              lm->isGameplaying = false;
                              lm->ShowResult(h->transform(), Result::True, true);
                              h->_countShowHint = 0;
                          });
}

void HUDPanelController::GetReward() {
    ui_actions::PlayButtonSound();
    ui_actions::ReportClick(QuillmarkButtonName::SHOP_WATCH_ADS_BUTTON);
    if (!ui_actions::VideoReady()) return;
    // The callback needs nothing from the panel, so the coins are paid even if the panel is
    // destroyed while the video plays. The balance text follows through the ChangeGold event.
    ui_actions::ShowVideo(QuillmarkPopupName::SHOP, QuillmarkButtonName::SHOP_WATCH_ADS_BUTTON,
                          [] { ui_actions::AddGold(COIN_VIDEO); });
}

// Switches the touch area of the furniture piece in use: the TV in the living room, the table in
// the bedroom. Elsewhere ops stays null and nothing happens.
void HUDPanelController::SetRoomOptionCollider(bool enabled) {
    const rooms::ObjectList* ops = nullptr;
    int used = 0;
    if (LevelManager::currentHousePosition == HousePosition::LivingRoom) {
        if (auto* room = rooms::FindRoom<LivingRoomController>()) ops = &room->tvOps;
        used = PlayerDataPrefabs::LIVINGROOM_TV_USED();
    } else if (LevelManager::currentHousePosition == HousePosition::BedRoom) {
        if (auto* room = rooms::FindRoom<BedRoomController>()) ops = &room->bedTableOps;
        used = PlayerDataPrefabs::BEDROOM_TABLE_USED();
    }
    // The used index comes from saved data and may be negative or beyond the list, so it is
    // checked before indexing.
    if (!ops || used < 0 || used >= int(ops->size()) || !(*ops)[used]) return;
    if (auto* c = (*ops)[used]->GetComponent<engine::Collider2D>()) c->SetEnabled(enabled);
}

void HUDPanelController::OpenShop(bool open) {
    bool storyShop = CatShopAt(CurrentLevel());
    engine::GameObject* window = ShopWindowAt(CurrentLevel());
    // Leaves before any state changes, so a missing window cannot stop game time or mark the shop
    // as open.
    if (!window) {
        // The cat and décor shops are not part of the game yet.
        engine::Debug::Log(std::string("HUDPanelController: no ") +
                           (storyShop ? "cat shop" : "décor shop") +
                           " yet; the shop button opens nothing");
        return;
    }
    // The coin box shows while a shop is open and goes back to how it was: a chapter keeps it
    // hidden, the free house shows it.
    if (open && !shopOpen_) coinBoxBeforeShop_ = coinBox && coinBox->activeSelf();
    bool wasOpen = shopOpen_;
    shopOpen_ = open;
    engine::Ref<HUDPanelController> self = this;
    if (open) {
        SetRoomOptionCollider(false);
    } else {
        // The collider comes back, like the cat's movement below, only after UNFREEZE_DELAY, while
        // the window closes and game time resumes at once.
        Extensions::StartDelayMethod(this, UNFREEZE_DELAY, [self] {
            if (self) self->SetRoomOptionCollider(true);
        });
    }
    // Both windows are set on each call, so the shop that does not belong to the current level
    // ends up hidden.
    Show(catShopWindow, storyShop && open);
    Show(shopWindow, !storyShop && open);
    if (open)
        Show(coinBox, true);
    else if (wasOpen)
        Show(coinBox, coinBoxBeforeShop_);
    engine::Time::SetTimeScale(open ? 0.0f : 1.0f);
    if (open)
        SetCanMCMove(false);
    else
        Extensions::StartDelayMethod(this, UNFREEZE_DELAY, [] { SetCanMCMove(true); });
}

// Readies the windows for an expected result before they open. The rating prompt is included only
// when the caller expects it, and the shop is the one for level 11 after a win at level 10.
void HUDPanelController::PrepareEndWindows(bool win, bool rate) {
    auto& render = engine::World::Current().GetSubsystem<engine::RenderSystem>();
    if (EndGameWindow* w = _endGameWindow.Get()) {
        w->SetDialogType(win);  // the parts it will show; set again when it opens
        render.PrepareLater(*w->gameObject());
    }
    if (rate)
        if (engine::GameObject* prompt = rateObject.Get()) render.PrepareLater(*prompt);
    PrepareShop(CurrentLevel() + (win ? 1 : 0));  // after them: the shop button comes back later
}

void HUDPanelController::OpenRatePopup(bool open, std::function<void()> hideAction) {
    if (open) {
        engine::Time::SetTimeScale(0);
        Show(rateObject, true);
        // Kept until the prompt closes. Both OnRate and RateLater close it with a null action, so
        // the one stored here is what runs.
        hideRateAction = std::move(hideAction);
        SetCanMCMove(false);
        return;
    }
    // Game time resumes before the action runs, so whatever the action starts is not frozen.
    engine::Time::SetTimeScale(1);
    Show(rateObject, false);
    // A copy: the action may open the prompt again and replace the stored one.
    if (auto action = hideRateAction) action();
    Extensions::StartDelayMethod(this, UNFREEZE_DELAY, [] { SetCanMCMove(true); });
}

void HUDPanelController::OnRate() {
    if (AdsManager* ads = AdsManager::Instance()) ads->RateApp();
    // Closes the same way as RateLater, so the game moves on whichever button is pressed.
    OpenRatePopup(false, nullptr);
}

void HUDPanelController::RateLater() {
    OpenRatePopup(false, nullptr);
}

// Fades to black, runs action1 while the screen is covered, fades back and runs action2. Changes
// the player should not see belong in action1. The whole takes twice FADE_SECONDS.
void HUDPanelController::FadeScreen(std::function<void()> action1, std::function<void()> action2) {
    engine::Image* image = fadeScreen.Get();
    if (!image) {
        // Without an image both actions still run, in the same order, so callers can rely on them
        // to continue.
        if (action1) action1();
        if (action2) action2();
        return;
    }
    image->gameObject()->SetActive(true);
    // Starts from fully clear black, whatever colour the image was left with.
    image->color = engine::Color{0, 0, 0, 0};
    engine::Ref<engine::Image> ref = image;
    engine::Tween::Fade(image, 1, FADE_SECONDS).SetLink(this).OnComplete([ref, action1, action2] {
        if (action1) action1();
        // action1 may have destroyed the image, for example by replacing the scene, so it is
        // checked before the second fade, and again before it is hidden.
        if (!ref) return;
        engine::Tween::Fade(ref.Get(), 0, FADE_SECONDS).OnComplete([ref, action2] {
            if (action2) action2();
            if (ref) ref->gameObject()->SetActive(false);
        });
    });
}

// ---- developer panel ----

void HUDPanelController::BuildCheatTables() {
    auto step = [](std::string_view room, std::string_view slot) -> std::function<void()> {
        std::optional<DecorSlot> s = PlayerDataPrefabs::FindSlot(room, slot);
        if (!s) return [] {};
        DecorSlot d = *s;
        return [d] {
            PlayerDataPrefabs::SetUnlocked(d, 1);
            PlayerDataPrefabs::Buy(d, default_cheat_item);
        };
    };
    struct Row {
        int key;
        std::string_view room, slot, swapRoom, swapSlot;
    };
    // The key is the level whose jump first includes the purchase. The two orders differ only in
    // levels 7 to 10 and 15 to 18, where garden and bedroom trade places; level 11 buys nothing.
    static constexpr Row rows[] = {
        {2, "LIVINGROOM", "SOFA", "LIVINGROOM", "SOFA"},
        {3, "LIVINGROOM", "TABLE", "LIVINGROOM", "TABLE"},
        {4, "LIVINGROOM", "CABINET", "LIVINGROOM", "CABINET"},
        {5, "LIVINGROOM", "CARPET", "LIVINGROOM", "CARPET"},
        {6, "LIVINGROOM", "TV", "LIVINGROOM", "TV"},
        {7, "GARDEN", "SWING", "BEDROOM", "BED"},
        {8, "GARDEN", "SWIMMINGPOOL", "BEDROOM", "CURTAIN"},
        {9, "GARDEN", "LAMP", "BEDROOM", "TABLE"},
        {10, "GARDEN", "POT", "BEDROOM", "CABINET"},
        {11, "", "", "", ""},
        {12, "LIVINGROOM", "CATSIT", "LIVINGROOM", "CATSIT"},
        {13, "LIVINGROOM", "WALL", "LIVINGROOM", "WALL"},
        {14, "LIVINGROOM", "FLOOR", "LIVINGROOM", "FLOOR"},
        {15, "BEDROOM", "BED", "GARDEN", "SWING"},
        {16, "BEDROOM", "CURTAIN", "GARDEN", "SWIMMINGPOOL"},
        {17, "BEDROOM", "TABLE", "GARDEN", "LAMP"},
        {18, "BEDROOM", "CABINET", "GARDEN", "POT"},
        {19, "LIVINGROOM", "POT", "LIVINGROOM", "POT"},
        {20, "LIVINGROOM", "AQUARIUM", "LIVINGROOM", "AQUARIUM"},
    };
    // Fills both orders from the one table. An empty room name becomes a step that does nothing,
    // so every key has a callable entry.
    for (const Row& r : rows) {
        levelFuncDic[r.key] = r.room.empty() ? std::function<void()>([] {}) : step(r.room, r.slot);
        levelFuncDicSwap[r.key] =
            r.swapRoom.empty() ? std::function<void()>([] {}) : step(r.swapRoom, r.swapSlot);
    }
}

void HUDPanelController::OpenCheat(bool open) {
    engine::Time::SetTimeScale(open ? 0.0f : 1.0f);
    Show(cheatPopup, open);
    GameManager* gm = Game();
    // The segment line is refreshed on each call, so it shows the current value when the panel
    // opens.
    if (segmentText && gm)
        segmentText->SetText("Current segment: " +
                             std::to_string(gm->dataCreatePlayer.testSegment));
}

void HUDPanelController::CheatGold() {
    // Text that is not a whole number adds 0 coins.
    ui_actions::AddGold(ParseInt(goldField).value_or(0));
}

void HUDPanelController::CheatSegment() {
    std::optional<int> n = ParseInt(segmentField);
    GameManager* gm = Game();
    // Accepts 0 to 6 only. An empty field, other text or a number outside that range changes and
    // saves nothing.
    if (!n || *n < 0 || *n > 6 || !gm) return;
    gm->dataCreatePlayer.testSegment = Utils::GetSegmentId(*n);
    if (segmentText)
        segmentText->SetText("Current segment: " +
                             std::to_string(gm->dataCreatePlayer.testSegment));
    gm->SaveDataCreatePlayer();
}

void HUDPanelController::CheatLevel() {
    std::optional<int> level = ParseInt(levelField);
    GameManager* gm = Game();
    // The range matches the keys of the cheat tables, 2 to 20; other input leaves the save as it
    // is.
    if (!level || *level < 2 || *level > 20 || !gm) return;
    // The segment with GetSegmentId(1) plays garden and bedroom in the other order, so its
    // purchases must come from the swapped table.
    auto& steps = gm->dataCreatePlayer.testSegment == Utils::GetSegmentId(1) ? levelFuncDicSwap
                                                                             : levelFuncDic;
    for (auto& [key, step] : steps) {
        // Stopping here relies on the keys being walked in ascending order. A jump to level 5 runs
        // steps 2, 3, 4 and 5: sofa, table, cabinet and carpet.
        if (key > *level) break;
        if (step) step();
    }
    // Running tweens are stopped before the level changes, so they do not go on acting on objects
    // of the level being left.
    engine::Tween::KillAll();
    // Closing the panel also sets the time scale back to 1, so the new level does not start
    // frozen.
    OpenCheat(false);
    // Both counters move together and are saved before the load, so the save already names the new
    // level when it starts.
    gm->dataCreatePlayer.currentLevel = *level;
    gm->dataCreatePlayer.lastLevel = *level;
    gm->SaveDataCreatePlayer();
    if (LevelManager* lm = LevelManager::Existing()) lm->LoadNormalLevel(*level);
}
