// The dress-up match board: a 5 x 5 sliding board of clothing pieces and four picture pieces.
// A piece dragged into a neighbouring empty cell stays there; when it comes to rest beside a
// piece of its kind both vanish, and beside another picture piece both fill their corners of
// the picture frame. After the second picture pair the picture assembles and the board calls
// its win callback, once. No losing, no timer.
#pragma once

#include <array>
#include <functional>
#include <map>

#include "minigames/dress_up/match_drag_item.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"

class Match2Gameplay : public engine::Component {
public:
    static constexpr int MATCH_LENGTH = 5;
    // How far short of a neighbour's centre the pointer may stop for the piece to move in, in the
    // board's own units (world units on an unscaled board). Cells lie more than twice this apart,
    // so a piece that has just moved is not pulled back by the same finger.
    static constexpr float TILE_HALF_SIZE = 1.0f;
    static constexpr float MERGE_SECONDS = 0.1f;
    static constexpr float CORNER_FILL_SECONDS = 1.0f;
    static constexpr float MERGE_CHECK_DELAY = 0.2f;
    static constexpr float FINALE_DELAY = 0.9f;
    static constexpr float CORNER_MOVE_SECONDS = 1.0f;
    static constexpr float PICTURE_DELAY = 0.25f;
    static constexpr float PICTURE_SCALE_SECONDS = 1.0f;
    static constexpr float PICTURE_SCALE = 0.6f;

    engine::Ref<engine::GameObject> correctSprite;
    engine::Ref<engine::SpriteRenderer> topLeftPos, topRightPos, bottomLeftPos, bottomRightPos;
    engine::Ref<engine::GameObject> itemsParent;
    engine::Ref<engine::GameObject> tutorial;
    std::array<std::array<engine::Ref<MatchDragItem>, MATCH_LENGTH>, MATCH_LENGTH> matchItems{};
    engine::Ref<MatchDragItem> currentDrag;
    int32_t matchCount = 0;
    std::function<void()> winCallback;
    std::map<MatchItemType, engine::Ref<engine::SpriteRenderer>> typeObjDic;

    void SetCallback(std::function<void()> onWin) { winCallback = std::move(onWin); }

    void ItemStartDrag(MatchDragItem* item);
    void ItemDragging(DragDirection direction, engine::Vector3 position);
    void ItemEndDrag();
    void MoveUp(engine::Vector3 pos);
    void MoveDown(engine::Vector3 pos);
    void MoveLeft(engine::Vector3 pos);
    void MoveRight(engine::Vector3 pos);
    void Swap(MatchDragItem* item1, MatchDragItem* item2);
    void CheckMatch(MatchDragItem* item);
    void Match(MatchDragItem* item1, MatchDragItem* item2, bool needMatch);
    // Drag handling on or off for every cell outside row `row` and column `col` (-1: all).
    void ActiveDrag(bool active, int row, int col);

    // The piece at a cell; nullptr off the board or where content left no piece.
    MatchDragItem* ItemAt(int row, int col) const;
    bool finaleStarted() const { return finaleStarted_; }
    // World units per board unit: the scale of `itemsParent`.
    float BoardScale() const;
    // The second picture pair has begun to merge: the board only plays its finale now.
    bool solved() const { return collectionsBegun_ >= 2; }

    void Awake() override;
    void Start() override;

private:
    // Moves into neighbour (row + dr, col + dc) when `reached`, otherwise follows the pointer.
    void Move(int dr, int dc, engine::Vector3 pos);
    void Arrive(engine::Ref<MatchDragItem> item, bool needMatch, bool counts);
    void Finale();

    bool finaleStarted_ = false;
    int collectionsBegun_ = 0;
};
