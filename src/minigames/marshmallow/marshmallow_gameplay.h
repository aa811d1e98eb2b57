// The marshmallow sorting puzzle: a board of boxes built from the level's data, taps that lift a
// box and send its top run to another, three free undos (then a video refills them), one extra
// empty box per puzzle for a video, a restart, tutorial hands and the win. Used as the story
// mini-game of kind 5 and as every level of the marshmallow series; either host starts it with
// InitGamePlay(win) and decides what follows the win. The puzzle cannot be lost.
#pragma once

#include <functional>
#include <stack>
#include <string>
#include <vector>

#include "minigames/marshmallow/marshmallow_box.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/prefab.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class MarshmallowLevelData;
class MarshmallowItem;

class MarshmallowGameplay : public engine::Component {
public:
    static constexpr int BREAK_COL = 4;     // boxes per row
    static constexpr float paddingBox = 2;  // horizontal distance of boxes
    static constexpr float paddingItem = MarshmallowBox::PADDING_ITEM;
    static constexpr float bottomPos = MarshmallowBox::BOTTOM_POS;
    static constexpr float ROW_DISTANCE = 7;
    static constexpr int FREE_BACK_STEPS = 3;
    static constexpr float CANCEL_LIFT_SECONDS = 0.5f;
    static constexpr float WIN_DELAY_SECONDS = 1.1f;
    static constexpr float HAND_ANGLE = 45;
    static constexpr int HAND_SORT_ORDER = 100;
    static constexpr float HAND_Y = -4;
    static constexpr const char* AD_LOCATION = "Marsh mallow";
    static constexpr float WAY_OUT_RAISE = 110;  // canvas units from a button up to its hand

    engine::Ref<engine::GameObject> tutorial;  // may be absent: no tutorial
    engine::PrefabRef handPrefab;
    engine::Ref<engine::GameObject> uiCanvas;  // the button bar
    engine::PrefabRef marshmallowBox;
    engine::PrefabRef marshmallowItem;
    engine::Ref<engine::GameObject> container;  // holds the boxes
    engine::Ref<engine::Button> backButton, restartButton, tubeButton;
    engine::Ref<engine::Text> countText;          // undo steps left
    engine::Ref<engine::GameObject> backIconAds;  // the video mark on the undo button
    // Shown at a dead end: a note that no move is left, and a hand on the way out (undo, the
    // extra box or restart). Either may be absent.
    engine::Ref<engine::GameObject> noMovesHint;
    engine::Ref<engine::GameObject> wayOutPointer;
    // The level; when not set, the one on this object.
    engine::Ref<MarshmallowLevelData> gamePlayData;
    // The container's scale for boards of 1, 2, 3 ... rows, so that every row count fits the
    // screen (the extra box may add a row). Empty: the container keeps its scale.
    std::vector<float> containerScaleByRows;

    std::vector<engine::Ref<MarshmallowBox>> lstBox;
    std::vector<engine::Ref<engine::GameObject>> handTutorials;
    engine::Ref<MarshmallowBox> currentBox;  // the lifted box
    std::function<void()> winCallback;
    std::stack<GameStep> gameSteps;  // the undo history
    int totalBox = 0;
    int backLeftCount = 0;
    int tubeLeftCount = 0;

    // Builds the board from the level and keeps the win callback; also the restart.
    void InitGamePlay(std::function<void()> winCallback);

    void OnBack();     // undo; a video refills the steps once they are used up
    void OnRestart();  // interstitial, then the board as it started
    void OnTube();     // a video for one more, empty, box; once per build

    void OnBoxClick(MarshmallowBox* box);
    void PushStep(const GameStep& step);
    void ActiveAllTouch(bool active);
    // After a player's move has landed: taps back on; the win when every box is complete or empty.
    void CheckWin(bool correct);

    int BackLeftCount() const { return backLeftCount; }
    void SetBackLeftCount(int value);
    int TubeLeftCount() const { return tubeLeftCount; }
    void SetTubeLeftCount(int value);

    // The kinds in every box, in layout order, bottom first (tests and the autoplay bot).
    MarshmallowBoard CurrentBoard() const;
    // True between the win and the end of the board: nothing more can be played.
    bool won() const { return won_; }
    // True while the boxes take taps (no move or undo in the air, not won).
    bool idle() const { return touchActive_ && !won_; }
    // True at a dead end, while its way out is shown.
    bool stuck() const { return stuck_; }
    // The button the dead-end hint points at: a free undo, else the extra box, else an undo
    // for a video, else restart.
    engine::Button* WayOut() const;

    void Start() override;

private:
    MarshmallowLevelData* LevelData();
    void BuildBoard();
    void ClearBoard();
    void ClearHands();
    void ShowHand(MarshmallowBox* box, bool shown);
    void RequestVideo(const char* buttonName, std::function<void()> watched);
    // Looks for a dead end after the board has changed and shows or hides its hint.
    void RefreshDeadEnd();
    void HideDeadEnd();

    bool touchActive_ = true;
    bool won_ = false;
    bool stuck_ = false;
    bool undoing_ = false;
    bool hooked_ = false;
};
