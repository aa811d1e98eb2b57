/*
 * Runs the match board: a dragged piece follows the pointer, swaps with the empty cell ahead, and
 * after each swap looks for a neighbour to merge with. A merge moves both pieces to their midpoint
 * and empties them; two different corner pieces also fill their frame corners and raise
 * matchCount. A delayed check that finds two such pairs starts Finale, which ends in winCallback.
 * The table and each item's row, col and startPos describe the same layout, so they must change
 * together, as Swap does.
 */
#include "minigames/dress_up/match2_gameplay.h"

#include <cmath>
#include <string>

#include "core/extensions.h"
#include "minigames/board_layer.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "services/sound_manager.h"

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

void Match2Gameplay::Awake() {
    board_layer::LiftAboveRoom(gameObject());
}

void Match2Gameplay::Start() {
    matchItems = {};
    if (!itemsParent) {
        engine::Debug::LogError("Match2Gameplay: no itemsParent");
    } else {
        engine::Transform* parent = itemsParent->transform();
        if (parent->childCount() != MATCH_LENGTH * MATCH_LENGTH)
            engine::Debug::LogWarning("Match2Gameplay: " + std::to_string(parent->childCount()) +
                                      " children under itemsParent, the board has 25 cells");
        int row = 0, col = 0;
        // Children fill the rows from left to right: child 7 lands in row 1, column 2. A child
        // without a MatchDragItem still uses up its cell, which stays null and stops a drag as the
        // edge does.
        for (int i = 0; i < parent->childCount() && row < MATCH_LENGTH; ++i) {
            if (auto* item = parent->GetChild(i)->gameObject()->GetComponent<MatchDragItem>()) {
                item->row = row;
                item->col = col;
                item->SetCallback([this](MatchDragItem* it) { ItemStartDrag(it); },
                                  [this](DragDirection d, Vector3 p) { ItemDragging(d, p); },
                                  [this] { ItemEndDrag(); });
                matchItems[size_t(row)][size_t(col)] = item;
            }
            if (++col == MATCH_LENGTH) {
                col = 0;
                ++row;
            }
        }
    }
    typeObjDic.clear();
    typeObjDic[MatchItemType::SpecialBottomLeft] = bottomLeftPos;
    typeObjDic[MatchItemType::SpecialBottomRight] = bottomRightPos;
    typeObjDic[MatchItemType::SpecialTopLeft] = topLeftPos;
    typeObjDic[MatchItemType::SpecialTopRight] = topRightPos;
}

MatchDragItem* Match2Gameplay::ItemAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= MATCH_LENGTH || col >= MATCH_LENGTH) return nullptr;
    return matchItems[size_t(row)][size_t(col)].Get();
}

void Match2Gameplay::ItemStartDrag(MatchDragItem* item) {
    currentDrag = item;
    // Pieces outside the dragged one's row and column are switched off until the drag ends or a
    // merge is over.
    ActiveDrag(false, item->row, item->col);
    if (tutorial && tutorial->activeSelf()) tutorial->SetActive(false);
}

void Match2Gameplay::ItemDragging(DragDirection direction, Vector3 position) {
    switch (direction) {
        case DragDirection::Up:
            MoveUp(position);
            break;
        case DragDirection::Down:
            MoveDown(position);
            break;
        case DragDirection::Left:
            MoveLeft(position);
            break;
        case DragDirection::Right:
            MoveRight(position);
            break;
        case DragDirection::None:
            break;
    }
}

void Match2Gameplay::MoveUp(Vector3 pos) {
    Move(-1, 0, pos);
}
void Match2Gameplay::MoveDown(Vector3 pos) {
    Move(1, 0, pos);
}
void Match2Gameplay::MoveLeft(Vector3 pos) {
    Move(0, -1, pos);
}
void Match2Gameplay::MoveRight(Vector3 pos) {
    Move(0, 1, pos);
}

// Advances at most one cell per call, so a pointer that jumps three cells needs further reports to
// bring the piece there.
void Match2Gameplay::Move(int dr, int dc, Vector3 w) {
    MatchDragItem* c = currentDrag.Get();
    if (!c) return;
    MatchDragItem* n = ItemAt(c->row + dr, c->col + dc);
    if (!n || n->type != MatchItemType::Empty) return;  // the edge, or a piece in the way
    Vector3 np = n->transform()->position(), cp = c->transform()->position();
    float half = TILE_HALF_SIZE * BoardScale();
    // Rows count downwards but world y grows upwards, so moving up tests for a greater y. The swap
    // comes at the near edge of the next cell: with a half size of 0.5, going up to a cell at y 3
    // swaps from 2.5, and going down to one at y 1 swaps from 1.5.
    bool reached = dr < 0   ? w.y >= np.y - half
                   : dr > 0 ? w.y <= np.y + half
                   : dc < 0 ? w.x <= np.x + half
                            : w.x >= np.x - half;
    if (reached) {
        Swap(c, n);
    } else if (dr != 0) {
        // Only the drag's axis follows the pointer; the other keeps its value, so the piece stays
        // in its row or column.
        c->transform()->SetPosition({cp.x, w.y, cp.z});
    } else {
        c->transform()->SetPosition({w.x, cp.y, cp.z});
    }
}

// Turns the tile size into world units. The absolute value keeps a mirrored board from giving a
// negative half size, and a scale near zero counts as 1.
float Match2Gameplay::BoardScale() const {
    if (!itemsParent) return 1;
    float s = std::fabs(itemsParent->transform()->lossyScale().x);
    return s > 1e-4f ? s : 1;
}

void Match2Gameplay::Swap(MatchDragItem* item1, MatchDragItem* item2) {
    // The table goes first, while row and col still name the old cells; after the next two swaps
    // they would point at the wrong entries.
    std::swap(matchItems[size_t(item1->row)][size_t(item1->col)],
              matchItems[size_t(item2->row)][size_t(item2->col)]);
    std::swap(item1->row, item2->row);
    std::swap(item1->col, item2->col);
    Vector2 p1 = item1->startPos, p2 = item2->startPos;
    item1->transform()->SetPosition({p2.x, p2.y, 0});
    item2->transform()->SetPosition({p1.x, p1.y, 0});
    // The new cell becomes the piece's home, so letting go later sends it here and not back to
    // where the drag began.
    item1->startPos = p2;
    item2->startPos = p1;
    // Needs the new row and col, since the neighbours are looked up from them.
    CheckMatch(item1);
}

void Match2Gameplay::CheckMatch(MatchDragItem* item) {
    const int order[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, up, down
    // The first fitting neighbour wins: with an equal piece both on the left and above, the left
    // one merges and the other stays.
    for (auto& d : order) {
        MatchDragItem* p = ItemAt(item->row + d[0], item->col + d[1]);
        // A piece already merging has a partner.
        if (!p || p->merging || p->type == MatchItemType::Empty) continue;
        // Two equal corner pieces count as a plain pair: they vanish without filling the frame.
        bool same = p->type == item->type;
        bool pictures = IsSpecialType(p->type) && IsSpecialType(item->type);
        if (!same && !pictures) continue;
        item->draging = false;
        Match(item, p, !same);
        // From here on drag reports move nothing, and ItemEndDrag starts no tween home that would
        // pull against the merge.
        currentDrag = nullptr;
        return;
    }
}

void Match2Gameplay::Match(MatchDragItem* item1, MatchDragItem* item2, bool needMatch) {
    ActiveDrag(false, -1, -1);
    // Raised when the merge begins, while matchCount waits until the piece arrives.
    if (needMatch) ++collectionsBegun_;
    item1->merging = item2->merging = true;
    Vector3 mid = (item1->transform()->position() + item2->transform()->position()) * 0.5f;
    // The callbacks hold refs, so Arrive can find out that a piece is gone by the time its tween
    // ends.
    Ref<MatchDragItem> r1 = item1, r2 = item2;
    // Only item2 is sent with counts set, so a merge plays one sound and adds one to matchCount,
    // though both pieces fill a corner.
    engine::Tween::Move(item2->transform(), mid, MERGE_SECONDS)
        .SetLink(this)
        .OnComplete([this, r2, needMatch] { Arrive(r2, needMatch, true); });
    engine::Tween::Move(item1->transform(), mid, MERGE_SECONDS)
        .SetLink(this)
        .OnComplete([this, r1, needMatch] { Arrive(r1, needMatch, false); });
    // matchCount changes on arrival, so MERGE_CHECK_DELAY must not be shorter than MERGE_SECONDS:
    // an early check would open the board again and miss the second pair.
    Extensions::StartDelayMethod(this, MERGE_CHECK_DELAY, [this] {
        if (matchCount != 2) {
            ActiveDrag(true, -1, -1);
        } else if (!finaleStarted_) {
            // Two merges close together can both find matchCount at 2; the flag lets the first one
            // alone start the finale.
            finaleStarted_ = true;
            Extensions::StartDelayMethod(this, FINALE_DELAY, [this] { Finale(); });
        }
    });
}

void Match2Gameplay::Arrive(Ref<MatchDragItem> ref, bool needMatch, bool counts) {
    MatchDragItem* item = ref.Get();
    if (!item) return;
    auto* sounds = counts ? SoundManager::Instance() : nullptr;
    if (sounds) sounds->PlaySound(SoundName::Coin);
    if (needMatch) {
        if (counts) ++matchCount;
        auto it = typeObjDic.find(item->type);
        engine::SpriteRenderer* corner = it != typeObjDic.end() ? it->second.Get() : nullptr;
        auto* own = item->GetComponent<engine::SpriteRenderer>();
        if (!corner) {
            engine::Debug::LogWarning("Match2Gameplay: no frame corner for piece kind " +
                                      std::to_string(int(item->type)));
        } else {
            if (own) corner->sprite = own->sprite;
            engine::Tween::Scale(corner->transform(), 1.0f, CORNER_FILL_SECONDS);
        }
    }
    // Comes last, because the piece's type and sprite are read above.
    item->BecomeEmpty();
}

void Match2Gameplay::Finale() {
    engine::SpriteRenderer* corners[4] = {topLeftPos.Get(), topRightPos.Get(), bottomLeftPos.Get(),
                                          bottomRightPos.Get()};
    Vector3 center;
    // The middle of two opposite corners is the middle of the frame: (-1, 1) and (1, -1) give (0,
    // 0).
    if (topLeftPos && bottomRightPos)
        center =
            (topLeftPos->transform()->position() + bottomRightPos->transform()->position()) * 0.5f;
    for (engine::SpriteRenderer* c : corners) {
        if (!c) continue;
        Ref<engine::GameObject> obj = c->gameObject();
        // Not linked to the board, so the callback holds nothing but the corner's ref and tests it
        // before use.
        engine::Tween::Move(c->transform(), center, CORNER_MOVE_SECONDS).OnComplete([obj] {
            if (obj) obj->SetActive(false);
        });
    }
    // Counted from the start of the corner moves, not from their end, so PICTURE_DELAY has to
    // cover CORNER_MOVE_SECONDS if the corners are to meet before the picture shows.
    Extensions::StartDelayMethod(this, PICTURE_DELAY, [this] {
        if (!correctSprite) {
            engine::Debug::LogWarning("Match2Gameplay: no finished picture to show");
            // Without a picture the win is still reported, or the host would wait for ever.
            if (winCallback) winCallback();
            return;
        }
        correctSprite->SetActive(true);
        engine::Tween::Scale(correctSprite->transform(), PICTURE_SCALE, PICTURE_SCALE_SECONDS)
            .SetLink(this)
            .OnComplete([this] {
                if (winCallback) winCallback();
            });
    });
}

void Match2Gameplay::ItemEndDrag() {
    if (MatchDragItem* c = currentDrag.Get()) {
        Vector3 home{c->startPos.x, c->startPos.y, 0};
        // The time grows with the distance but stays tiny: 2 units take 0.0002 seconds, in effect
        // a snap back to the cell.
        float seconds = Vector3::Distance(c->transform()->position(), home) * 0.0001f;
        engine::Tween::Move(c->transform(), home, seconds);
    }
    currentDrag = nullptr;
    // Once the picture is complete the board only plays its finale.
    if (solved()) return;
    // Lifts the limit that ItemStartDrag put on the other rows and columns.
    ActiveDrag(true, -1, -1);
}

// Changes only pieces that share neither the row nor the column: with 2, 3 all of row 2 and column
// 3 keep their state. No piece is at -1, so -1, -1 reaches the whole board.
void Match2Gameplay::ActiveDrag(bool active, int row, int col) {
    for (auto& line : matchItems)
        for (auto& ref : line)
            if (MatchDragItem* item = ref.Get(); item && item->row != row && item->col != col)
                item->SetDragActive(active);
}

WH_REGISTER_COMPONENT(Match2Gameplay, f) {
    f.Field("correctSprite", &Match2Gameplay::correctSprite);
    f.Field("topLeftPos", &Match2Gameplay::topLeftPos);
    f.Field("topRightPos", &Match2Gameplay::topRightPos);
    f.Field("bottomLeftPos", &Match2Gameplay::bottomLeftPos);
    f.Field("bottomRightPos", &Match2Gameplay::bottomRightPos);
    f.Field("itemsParent", &Match2Gameplay::itemsParent);
    f.Field("tutorial", &Match2Gameplay::tutorial);
}
