/*
 * Runs the marshmallow puzzle: it builds the boxes from the level data, turns taps into lifts and
 * moves, and handles undo, restart and an extra box. A tap enters through OnBoxClick; an accepted
 * move is recorded by PushStep and comes back through CheckWin when its first marshmallow lands.
 * Touch is off in between, so one move settles before the next begins. CheckWin ends in the
 * delayed win callback or in a check for a dead end, which points the player to a button.
 * InitGamePlay must run before play, as it sets the counters, history and board together.
 */
#include "minigames/marshmallow/marshmallow_gameplay.h"

#include <algorithm>
#include <cmath>

#include "core/extensions.h"
#include "house/level_manager.h"
#include "minigames/marshmallow/marshmallow_item.h"
#include "minigames/marshmallow/marshmallow_level_data.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "services/ads_manager.h"

using engine::Ref;
using engine::Vector3;

WH_REGISTER_COMPONENT(MarshmallowGameplay, f) {
    f.Field("tutorial", &MarshmallowGameplay::tutorial);
    f.Field("handPrefab", &MarshmallowGameplay::handPrefab);
    f.Field("uiCanvas", &MarshmallowGameplay::uiCanvas);
    f.Field("marshmallowBox", &MarshmallowGameplay::marshmallowBox);
    f.Field("marshmallowItem", &MarshmallowGameplay::marshmallowItem);
    f.Field("container", &MarshmallowGameplay::container);
    f.Field("backButton", &MarshmallowGameplay::backButton);
    f.Field("restartButton", &MarshmallowGameplay::restartButton);
    f.Field("tubeButton", &MarshmallowGameplay::tubeButton);
    f.Field("countText", &MarshmallowGameplay::countText);
    f.Field("backIconAds", &MarshmallowGameplay::backIconAds);
    f.Field("noMovesHint", &MarshmallowGameplay::noMovesHint);
    f.Field("wayOutPointer", &MarshmallowGameplay::wayOutPointer);
    f.Field("gamePlayData", &MarshmallowGameplay::gamePlayData);
    f.Field("containerScaleByRows", &MarshmallowGameplay::containerScaleByRows);
}

void MarshmallowGameplay::Start() {
    // A second Start would add the listeners again and make one tap act twice.
    if (hooked_) return;
    hooked_ = true;
    Ref<MarshmallowGameplay> self = this;
    if (engine::Button* b = backButton.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnBack();
        });
    if (engine::Button* b = restartButton.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnRestart();
        });
    if (engine::Button* b = tubeButton.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnTube();
        });
}

MarshmallowLevelData* MarshmallowGameplay::LevelData() {
    if (!gamePlayData) gamePlayData = GetComponent<MarshmallowLevelData>();
    return gamePlayData.Get();
}

// The count, its label and the advert mark change together, so backLeftCount should be set through
// here. At 0 the mark shows that the next tap asks for a video.
void MarshmallowGameplay::SetBackLeftCount(int value) {
    backLeftCount = value;
    if (engine::Text* t = countText.Get()) t->text = std::to_string(value);
    if (engine::GameObject* mark = backIconAds.Get()) mark->SetActive(value == 0);
}

void MarshmallowGameplay::SetTubeLeftCount(int value) {
    tubeLeftCount = value;
    if (engine::Button* b = tubeButton.Get()) b->SetInteractable(value > 0);
}

// Starts a level from scratch and serves restarts too, so history, counters and flags of an
// earlier round are reset before the board is built. The tutorial hands come last because they are
// placed from the finished boxes.
void MarshmallowGameplay::InitGamePlay(std::function<void()> win) {
    ClearBoard();
    ClearHands();
    currentBox = nullptr;
    winCallback = std::move(win);
    SetBackLeftCount(FREE_BACK_STEPS);
    SetTubeLeftCount(1);
    gameSteps = {};
    won_ = false;
    touchActive_ = true;
    HideDeadEnd();
    MarshmallowLevelData* level = LevelData();
    if (!level) {
        engine::Debug::LogError("MarshmallowGameplay '" + gameObject()->name +
                                "' has no level data");
        totalBox = 0;
        return;
    }
    totalBox = level->totalBox;
    // This is a warning and no stop: BuildBoard counts up to totalBox, so with five boxes listed
    // and a total of 4 the fifth is not built.
    if (int(level->boxes.size()) > totalBox)
        engine::Debug::LogWarning("MarshmallowGameplay '" + gameObject()->name +
                                  "': the level fills " + std::to_string(level->boxes.size()) +
                                  " boxes of " + std::to_string(totalBox));
    BuildBoard();

    if (engine::GameObject* bar = uiCanvas.Get()) bar->SetActive(!tutorial);
    if (engine::GameObject* parent = tutorial.Get()) {
        for (auto& box : lstBox) {
            if (!box) continue;
            engine::GameObject* hand = engine::Instantiate(handPrefab, parent->transform());
            if (!hand) break;  // already logged
            hand->transform()->SetEulerAngles({0, 0, HAND_ANGLE});
            // Under the box, in board units like the rest of the layout.
            engine::Transform* board = box->transform()->parent();
            Vector3 at{box->transform()->localPosition.x, HAND_Y, 0};
            hand->transform()->SetPosition(board ? board->TransformPoint(at) : at);
            for (auto* r : hand->GetComponentsInChildren<engine::SpriteRenderer>(true))
                r->sortingOrder = HAND_SORT_ORDER;
            handTutorials.emplace_back(hand);
        }
    }
}

void MarshmallowGameplay::BuildBoard() {
    engine::GameObject* parent = container.Get();
    MarshmallowLevelData* level = LevelData();
    if (!parent || !level) {
        engine::Debug::LogError("MarshmallowGameplay '" + gameObject()->name +
                                "' has no box container");
        return;
    }
    // Rounds up so that a part-filled row counts: if BREAK_COL is 4, six boxes give (6 + 3) / 4 =
    // 2 rows, of four and two.
    int rows = (std::max(totalBox, 0) + BREAK_COL - 1) / BREAK_COL;
    if (rows > 0 && !containerScaleByRows.empty()) {
        // The list is indexed by rows - 1 and its last entry serves all larger boards: three rows
        // with two entries use the second.
        float s =
            containerScaleByRows[std::min<size_t>(size_t(rows), containerScaleByRows.size()) - 1];
        parent->transform()->localScale = {s, s, 1};
    }
    Ref<MarshmallowGameplay> self = this;
    auto click = [self](MarshmallowBox* box) {
        if (self) self->OnBoxClick(box);
    };
    auto step = [self](const GameStep& s) {
        if (self) self->PushStep(s);
    };
    for (int i = 0; i < rows; ++i) {
        int n = std::min(BREAK_COL, totalBox - BREAK_COL * i);
        for (int k = 0; k < n; ++k) {
            engine::GameObject* boxObject =
                engine::Instantiate(marshmallowBox, parent->transform());
            MarshmallowBox* box = boxObject ? boxObject->GetComponent<MarshmallowBox>() : nullptr;
            if (!box) {
                engine::Debug::LogError("MarshmallowGameplay: the box template '" +
                                        marshmallowBox.path + "' has no MarshmallowBox");
                if (boxObject) engine::Destroy(boxObject);
                return;
            }
            int number = BREAK_COL * i + k;
            boxObject->name = "Box" + std::to_string(number);
            // Centres each row by its own length and the rows around the container's origin. Four
            // boxes stand at -1.5, -0.5, 0.5 and 1.5 times paddingBox; two rows lie at +0.5 and
            // -0.5 times ROW_DISTANCE, the first on top.
            boxObject->transform()->localPosition = {
                (float(k) - float(n - 1) / 2) * paddingBox,
                (float(rows - 1) / 2 - float(i)) * ROW_DISTANCE, 0};
            std::vector<MarshmallowItem*> items;
            // Numbers past the end of the level's list give empty boxes, so totalBox may be larger
            // than the list.
            if (number < int(level->boxes.size())) {
                const auto& kinds = level->boxes[size_t(number)].box;
                for (size_t j = 0; j < kinds.size(); ++j) {
                    engine::GameObject* itemObject =
                        engine::Instantiate(marshmallowItem, box->transform());
                    MarshmallowItem* item =
                        itemObject ? itemObject->GetComponent<MarshmallowItem>() : nullptr;
                    if (!item) {
                        engine::Debug::LogError("MarshmallowGameplay: the marshmallow template '" +
                                                marshmallowItem.path + "' has no MarshmallowItem");
                        if (itemObject) engine::Destroy(itemObject);
                        // A bad marshmallow template ends this box's filling but keeps the box,
                        // whereas a bad box template above ends the whole build.
                        break;
                    }
                    itemObject->name = "Marshmallow" + std::to_string(j);
                    itemObject->transform()->localPosition = {0, bottomPos + paddingItem * float(j),
                                                              0};
                    item->SetSkin(kinds[j]);
                    item->SortOrder(int(j));
                    items.push_back(item);
                }
            }
            // Comes after the position is set, because the box takes its present localPosition as
            // its resting place. The items go in bottom first.
            box->InitMarshmallow(k, items, click, step);
            lstBox.emplace_back(box);
        }
    }
}

void MarshmallowGameplay::ClearBoard() {
    if (engine::GameObject* parent = container.Get())
        for (auto& child : parent->children()) engine::Destroy(child.get());
    lstBox.clear();
}

void MarshmallowGameplay::ClearHands() {
    // A restart builds new hands; the old ones must not stay under them.
    for (auto& hand : handTutorials) engine::Destroy(hand.Get());
    handTutorials.clear();
}

void MarshmallowGameplay::ShowHand(MarshmallowBox* box, bool shown) {
    // Hands are stored in the order of lstBox but looked up by boxIndex, the column; the two agree
    // on the first row.
    if (!tutorial || !box || box->boxIndex < 0 || box->boxIndex >= int(handTutorials.size()))
        return;
    if (engine::GameObject* hand = handTutorials[size_t(box->boxIndex)].Get())
        hand->SetActive(shown);
}

// A tap has three meanings: on the lifted box it drops it, with another box lifted it tries a move
// onto the tapped one, and otherwise it lifts the tapped box unless that is empty.
void MarshmallowGameplay::OnBoxClick(MarshmallowBox* box) {
    if (!box) return;
    HideDeadEnd();
    if (box->boxState == BoxState::Selected) {
        currentBox = nullptr;
        box->ChangeState(BoxState::Normal);
        ShowHand(box, true);
        return;
    }
    if (MarshmallowBox* lifted = currentBox.Get()) {
        // Touch goes off before MoveToBox, since a refused move calls the second function during
        // the call and turns it on again. The other order would leave the board locked after a
        // refusal.
        ActiveAllTouch(false);
        Ref<MarshmallowGameplay> self = this;
        Ref<MarshmallowBox> moving = lifted;
        lifted->MoveToBox(
            box,
            [self](bool correct) {
                if (self) self->CheckWin(correct);
            },
            [self](bool active) {
                if (!self) return;
                self->ActiveAllTouch(active);
                self->currentBox = nullptr;
            });
        // Only the box that moved drops back: a box lifted since then stays lifted.
        Extensions::StartDelayMethod(this, CANCEL_LIFT_SECONDS, [self, moving] {
            // An accepted move leaves its source box lifted with currentBox still set, and this
            // timer clears both. A refused one has already done so.
            if (!self || !moving || self->currentBox != moving) return;
            moving->ChangeState(BoxState::Normal);
            self->currentBox = nullptr;
        });
    } else if (box->count() > 0) {
        box->ChangeState(BoxState::Selected);
        currentBox = box;
    }
    ShowHand(box, false);
}

// Receives accepted moves only. Undo shifts marshmallows through AddOrRemoveItems, which bypasses
// this, so an undo is not itself recorded.
void MarshmallowGameplay::PushStep(const GameStep& step) {
    gameSteps.push(step);
}

void MarshmallowGameplay::ActiveAllTouch(bool active) {
    touchActive_ = active;
    for (auto& box : lstBox)
        if (box) box->ActiveTouch(active);
}

void MarshmallowGameplay::CheckWin(bool correct) {
    ActiveAllTouch(true);
    int done = 0;
    // Empty boxes count as done: with six boxes, four complete and two empty make 6 and win. The
    // landing move must itself have completed a box, hence the test of `correct` as well.
    for (auto& box : lstBox)
        if (box && (box->corrected || box->count() == 0)) ++done;
    if (!correct || done != totalBox) {
        RefreshDeadEnd();
        return;
    }
    ActiveAllTouch(false);
    // Set before the delay, so that restart and the extra box are refused while the win callback
    // is pending.
    won_ = true;
    Ref<MarshmallowGameplay> self = this;
    Extensions::StartDelayMethod(this, WIN_DELAY_SECONDS, [self] {
        if (self && self->winCallback) self->winCallback();
    });
}

void MarshmallowGameplay::RequestVideo(const char* buttonName, std::function<void()> watched) {
    AdsManager* ads = AdsManager::Instance();
    // Without an ads manager the request ends here and `watched` does not run, so no reward is
    // given.
    if (!ads) {
        engine::Debug::Log("fail video");
        return;
    }
    ads->ShowRewardVideo(
        AD_LOCATION, buttonName, std::move(watched), [] { engine::Debug::Log("fail video"); },
        [] { engine::Debug::Log("skip video"); });
}

void MarshmallowGameplay::OnBack() {
    // Undo and the extra box work from a board at rest: not while a move is in the air.
    if (!idle()) return;
    Ref<MarshmallowGameplay> self = this;
    // The video refills the count and undoes nothing itself; the player taps again for that.
    if (backLeftCount == 0) {
        RequestVideo("BackButton", [self] {
            if (self) self->SetBackLeftCount(FREE_BACK_STEPS);
        });
        return;
    }
    if (gameSteps.empty()) return;
    HideDeadEnd();
    ActiveAllTouch(false);
    for (auto& box : lstBox)
        if (box) box->ChangeState(BoxState::Normal);
    currentBox = nullptr;

    GameStep step = gameSteps.top();
    gameSteps.pop();
    MarshmallowBox* from = step.fromBox.Get();
    MarshmallowBox* to = step.toBox.Get();
    // Never asks for more than the box holds now, and a box that is gone gives 0. The step has
    // already left the history in either case.
    int n = to ? std::min(step.count, to->count()) : 0;
    if (!from || n <= 0) {
        ActiveAllTouch(true);
        return;
    }
    std::vector<MarshmallowItem*> items;
    // Collects from the top down: from three marshmallows with n = 2 it takes indexes 2 and then
    // 1, the order in which AddOrRemoveItems expects a run.
    for (int i = 0; i < n; ++i)
        if (MarshmallowItem* item = to->ownerMarshmalowList[size_t(to->count() - 1 - i)].Get())
            items.push_back(item);
    // Taking them off puts out its fire: a stale flag would let a later move win too early.
    to->AddOrRemoveItems(items, false);
    // The undo is paid for when the first marshmallow lands. The flag is ignored because an undo
    // does not test for a win, though Land still relights a box that becomes complete again.
    from->AddOrRemoveItems(items, true, [self](bool) {
        if (!self) return;
        self->ActiveAllTouch(true);
        self->SetBackLeftCount(self->backLeftCount - 1);
        self->RefreshDeadEnd();
    });
}

void MarshmallowGameplay::OnRestart() {
    // A restart during the win delay would let the old timer report a win over the new board.
    if (won_) return;
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitialAds(AD_LOCATION, "RestartButton");
    ClearBoard();
    // InitGamePlay takes its argument by value, so winCallback is copied before it is overwritten.
    InitGamePlay(winCallback);
}

void MarshmallowGameplay::OnTube() {
    if (!idle() || tubeLeftCount == 0) return;
    Ref<MarshmallowGameplay> self = this;
    RequestVideo("TubeButton", [self] {
        // Once per build, even if a second answer were to come.
        if (!self || self->tubeLeftCount <= 0 || self->won_) return;
        self->ClearBoard();
        self->totalBox += 1;
        self->SetTubeLeftCount(self->tubeLeftCount - 1);
        // The old boxes are gone: nothing lifted, nothing to undo on the new board.
        self->currentBox = nullptr;
        self->gameSteps = {};
        self->touchActive_ = true;
        self->HideDeadEnd();
        self->BuildBoard();
    });
}

// Picks the cheapest help first: an undo that is still free, then the extra box, then an undo that
// needs a video, and last the restart. With an empty history both undo cases are skipped, as there
// is nothing to take back.
engine::Button* MarshmallowGameplay::WayOut() const {
    if (backLeftCount > 0 && !gameSteps.empty() && backButton) return backButton.Get();
    if (tubeLeftCount > 0 && tubeButton) return tubeButton.Get();
    if (!gameSteps.empty() && backButton) return backButton.Get();
    return restartButton.Get();
}

void MarshmallowGameplay::HideDeadEnd() {
    stuck_ = false;
    if (engine::GameObject* o = noMovesHint.Get()) o->SetActive(false);
    if (engine::GameObject* o = wayOutPointer.Get()) o->SetActive(false);
}

void MarshmallowGameplay::RefreshDeadEnd() {
    if (won_ || !MarshmallowSolver::IsStuck(CurrentBoard())) {
        HideDeadEnd();
        return;
    }
    stuck_ = true;
    // The hint appears even when there is no pointer or no button to point at.
    if (engine::GameObject* o = noMovesHint.Get()) o->SetActive(true);
    engine::GameObject* hand = wayOutPointer.Get();
    engine::Button* way = WayOut();
    if (!hand || !way) return;
    // The hand stands over its button, in the bar the buttons share.
    auto* handRect = hand->GetComponent<engine::RectTransform>();
    auto* wayRect = way->GetComponent<engine::RectTransform>();
    if (handRect && wayRect)
        handRect->anchoredPosition = wayRect->anchoredPosition + engine::Vector2{0, WAY_OUT_RAISE};
    hand->SetActive(true);
}

MarshmallowBoard MarshmallowGameplay::CurrentBoard() const {
    MarshmallowBoard board;
    // A box that is gone still adds an empty list, so indexes match lstBox.
    for (auto& box : lstBox) board.push_back(box ? box->Kinds() : std::vector<std::string>{});
    return board;
}

namespace {
// The house starts a marshmallow level it has just placed through this hook.
const bool kHouseHookFilled = [] {
    // Runs while the program's static objects are initialised; the bool exists to trigger it.
    // InitGamePlay is thus called by whoever places the level, and when no board is found `win` is
    // dropped without being called.
    LevelManager::initMarshmallow = [](engine::GameObject* level, std::function<void()> win) {
        MarshmallowGameplay* board =
            level ? level->GetComponentInChildren<MarshmallowGameplay>(true) : nullptr;
        if (!board) {
            engine::Debug::LogWarning("MarshmallowGameplay: the level has no board");
            return;
        }
        board->InitGamePlay(std::move(win));
    };
    return true;
}();
}  // namespace
