// The play scene's always-present overlay: the coin box, the trick-puzzle level title, the
// hint / skip / retry buttons (reward videos and interstitials), the shop button, the rating
// prompt, the full-screen fader and the developer panel. It opens the end-of-level window when a
// level ends and routes the window's answers: NextLevel (into GameManager::CompleteLevel or, in
// segment 1711, the chapter's deferred décor choice) and ResetLevel.
// Built from "Prefabs/Screens/HUDPanel"; one instance, HUDPanelController::Instance().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/screen_framework.h"
#include "platform/ui.h"

class EndGameWindow;
class LevelDesignData;

// What the HUD asks of the story level being played. The story level's controller (on the
// level object's root) implements it.
class IStoryLevel {
public:
    virtual ~IStoryLevel() = default;
    // The retry of a lost chapter: the chapter's mini-game starts again.
    virtual void ResplayGame() = 0;
    // Segment 1711: the décor choice that follows the end-of-level window.
    virtual void ShowChooseItem() = 0;
};

class HUDPanelController : public engine::UIPanel {
public:
    static constexpr int default_cheat_item = 2;
    static constexpr float UNFREEZE_DELAY = 0.5f;  // seconds after a window closes
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr int COIN_VIDEO = 50;

    // The cat table the shop button's marker walks: id and price, in shop order.
    struct CatPrice {
        int id;
        int cost;
    };
    static const std::vector<CatPrice>& CatPrices();

    engine::Ref<EndGameWindow> _endGameWindow;
    // The two shop windows; empty until the shops exist (the shop button then opens nothing).
    engine::Ref<engine::GameObject> catShopWindow;
    engine::Ref<engine::GameObject> shopWindow;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::GameObject> hint;
    engine::Ref<engine::Text> textHint;
    engine::Ref<engine::GameObject> buttonAction;
    engine::Ref<engine::Animator> buttonHint;
    engine::Ref<engine::Transform> buttonParent;
    engine::Ref<engine::Button> cheatBtn;
    engine::Ref<engine::GameObject> cheatPopup;
    engine::Ref<engine::InputField> goldField, levelField, segmentField;
    engine::Ref<engine::Text> segmentText;
    engine::Ref<engine::GameObject> rateObject;
    engine::Ref<engine::Button> rateBtn, laterBtn;
    engine::Ref<engine::Image> fadeScreen;
    engine::Ref<engine::GameObject> coinBox;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Button> catShopButton;
    engine::Ref<engine::GameObject> catShopNoti;
    // The other buttons of the panel, bound to their operations on creation.
    engine::Ref<engine::Button> hintButton, skipButton, retryButton, coinButton, closeHintButton;
    engine::Ref<engine::Button> cheatCloseButton, cheatGoldButton, cheatLevelButton,
        cheatSegmentButton;

    std::shared_ptr<const LevelDesignData> _levelDesignData;
    int _countShowHint = 0;
    std::function<void()> hideRateAction;
    // Developer panel: the décor steps by level key (key L: the décor of story level L - 1).
    std::map<int, std::function<void()>> levelFuncDic, levelFuncDicSwap;

    // The panel awake now, or nullptr.
    static HUDPanelController* Instance() { return instance_.Get(); }

    void UpdateLevel();
    void ChangePoint();
    void ActiveVLElement(bool active, bool activeMainplay);
    bool CheckCanBuyNewCat();
    void OpenRatePopup(bool open, std::function<void()> hideAction);
    // Has the art of the windows a level's end opens made ahead on the raster workers while
    // its ending plays: the result window (`win` or not), the rating prompt when `rate`, and
    // then the shop of the level that follows.
    void PrepareEndWindows(bool win, bool rate);
    void NextLevel(bool showInter);
    void ResetLevel();

    void Hint();
    void ShowHint();
    void SkipLevel();
    void GetReward();
    void OpenShop(bool open);
    void OnRate();
    void RateLater();
    void OpenCheat(bool open);
    void CheatGold();
    void CheatLevel();
    void CheatSegment();
    void CloseHint() {}
    void ClickCheat() {}
    void EnterPassword() {}
    void SetCheatLevel() {}

    // Black from transparent to opaque in 0.5 s, action1, back in 0.5 s, action2, hidden.
    void FadeScreen(std::function<void()> action1, std::function<void()> action2);

    bool shopOpen() const { return shopOpen_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The in-level buttons (hint, skip, retry) take presses only while the level can still be
    // played: not while a right answer is being resolved or the end window is on its way.
    static bool LevelTakesButtons();
    void HideHint();
    // The shop button; each time it comes back, the shop it opens is made ready (PrepareShop).
    void ShowShopButton(bool shown);
    // Whether the button opens the cat shop while the story is at `level` (up to level 10; the
    // décor shop after).
    static bool CatShopAt(int level) { return level <= 10; }
    // The shop window the button opens while the story is at `level`; nullptr when that shop is
    // not part of the game.
    engine::GameObject* ShopWindowAt(int level) const;
    // Fills the shop the button opens at `level` as it will show and has its art made once the
    // frames wait for no other art, so the frame that opens it has nothing to wait for.
    void PrepareShop(int level);
    void OnShowEndGame(bool isWin);
    void BindButtons();
    void InstallHooks();
    void BuildCheatTables();
    void SetRoomOptionCollider(bool enabled);
    IStoryLevel* CurrentStoryLevel() const;

    static inline engine::Ref<HUDPanelController> instance_;
    bool shopOpen_ = false;
    bool coinBoxBeforeShop_ = false;  // whether the coin box showed before the shop opened
};
