/*
 * Runs a pair-matching board from the first tap to the win callback. Start reads the tiles under
 * itemsParent into grids indexed [x][y], x being the row: kinds in matrix, local positions and
 * tile references. A tap goes through OnItemSelect to a path search on matrix; a found path is
 * drawn, and RemovePair clears both tiles LINE_SECONDS later. Picture pieces also fill frame
 * corners and raise correctCount, and Finale runs once it stands at 4.
 */
#include "minigames/pair_link/pikachu_gameplay.h"

#include <string>

#include "core/extensions.h"
#include "core/utils.h"
#include "minigames/board_layer.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"

using engine::Ref;
using engine::Vector3;

void PikachuGameplay::Awake() {
    board_layer::LiftAboveRoom(gameObject());
}

void PikachuGameplay::Start() {
    matrix = {};
    position = {};
    items_ = {};
    if (!itemsParent) {
        engine::Debug::LogError("PikachuGameplay: no itemsParent");
    } else {
        int children = itemsParent->transform()->childCount();
        if (children > row * col)
            engine::Debug::LogWarning("PikachuGameplay: " + std::to_string(children) +
                                      " children under itemsParent, only " +
                                      std::to_string(row * col) + " cells");
        int x = 0, y = 0;
        // Cells are found by the name item_n, not by child order, and n goes row by row: with 7
        // columns, item_9 lands at x = 1, y = 2. The child count also bounds n, so a name numbered
        // at or above it is not looked up.
        for (int n = 0; n < children && n < row * col; ++n) {
            std::string name = "item_" + std::to_string(n);
            auto* item = Utils::GetComponentByName<ConnectSelectItem>(itemsParent.Get(), name);
            // A path may bend in an empty cell, so empty cells keep their place too; without it the
            // line would be drawn through the board's middle.
            if (!item)
                if (auto* cell = Utils::GetGameObjectByName(itemsParent.Get(), name))
                    position[size_t(x)][size_t(y)] = cell->transform()->localPosition;
            if (item) {
                // The path search reads this copy of the kinds, not the tiles, so a cleared tile
                // must be emptied here as well. RemovePair finds the cell again through the point
                // set next.
                matrix[size_t(x)][size_t(y)] = item->type;
                item->point = {x, y};
                item->SetSelectCallback([this](ConnectSelectItem* it) { OnItemSelect(it); });
                position[size_t(x)][size_t(y)] = item->transform()->localPosition;
                items_[size_t(x)][size_t(y)] = item;
            }
            if (++y == col) {
                y = 0;
                ++x;
            }
        }
    }
    objTypeDic.clear();
    // An unset renderer gives an empty reference, so all four keys exist in the map and FillCorner
    // must test the value as well as the key.
    auto corner = [](const Ref<engine::SpriteRenderer>& r) {
        return r ? Ref<engine::GameObject>(r->gameObject()) : Ref<engine::GameObject>();
    };
    objTypeDic[MatchItemType::SpecialBottomLeft] = corner(bottomLeftPos);
    objTypeDic[MatchItemType::SpecialBottomRight] = corner(bottomRightPos);
    objTypeDic[MatchItemType::SpecialTopLeft] = corner(topLeftPos);
    objTypeDic[MatchItemType::SpecialTopRight] = corner(topRightPos);
    if (lineRenderers.size() < 3)
        engine::Debug::LogWarning("PikachuGameplay: fewer than three line renderers");
}

// The bounds check has to come first: a negative coordinate cast to size_t would become a huge
// index.
ConnectSelectItem* PikachuGameplay::GetItem(Point p) const {
    if (!PairLinkRule::InGrid(p.x, p.y)) return nullptr;
    return items_[size_t(p.x)][size_t(p.y)].Get();
}

// The first tap selects a tile. The second either joins the pair or drops the selection; the
// second tile is not selected in its place, so the next tap starts afresh.
void PikachuGameplay::OnItemSelect(ConnectSelectItem* item) {
    if (!canClick || !item) return;
    if (!currentSelect) {
        currentSelect = item;
        item->SetSelected(true);
        return;
    }
    // Success has already drawn the path, since checkTwoPoint draws whatever it finds.
    if (checkTwoPoint(currentSelect->point, item->point)) {
        // Taps are ignored until RemovePair sets this back, so the shown path and the waiting pair
        // cannot be replaced meanwhile.
        canClick = false;
        item->SetSelected(true);
        Ref<ConnectSelectItem> first = currentSelect, second = item;
        Extensions::StartDelayMethod(this, LINE_SECONDS,
                                     [this, first, second] { RemovePair(first, second); });
        return;
    }
    currentSelect->SetSelected(false);
    currentSelect = nullptr;
}

void PikachuGameplay::RemovePair(Ref<ConnectSelectItem> first, Ref<ConnectSelectItem> second) {
    canClick = true;
    // Emptying the cells opens them to later path searches.
    if (first) matrix[size_t(first->point.x)][size_t(first->point.y)] = MatchItemType::Empty;
    if (second) matrix[size_t(second->point.x)][size_t(second->point.y)] = MatchItemType::Empty;
    // Picture pieces share the kind Special, and childType tells which corner each one fills. Each
    // such pair adds 2, so two pairs bring the count to the 4 tested below.
    if (second && second->type == MatchItemType::Special) {
        if (first) FillCorner(first->childType);
        FillCorner(second->childType);
        correctCount += 2;
    }
    if (first) first->ToEmpty();
    if (second) second->ToEmpty();
    currentSelect = nullptr;
    ResetLine();
    // Each cleared pair schedules this check, and the count is read when the delay ends, not when
    // it starts.
    Extensions::StartDelayMethod(this, FINALE_DELAY, [this] {
        if (correctCount == 4) Finale();
    });
}

// A missing corner only logs a warning. RemovePair counts the piece anyway, so the finale is still
// reached.
void PikachuGameplay::FillCorner(MatchItemType corner) {
    auto it = objTypeDic.find(corner);
    if (it == objTypeDic.end() || !it->second) {
        engine::Debug::LogWarning("PikachuGameplay: no frame corner for picture piece " +
                                  std::to_string(int(corner)));
        return;
    }
    engine::Tween::Scale(it->second->transform(), 1.0f, CORNER_FILL_SECONDS);
}

void PikachuGameplay::Finale() {
    // Pairs cleared after the picture is whole reach this check too; the picture assembles once.
    if (finaleStarted_) return;
    finaleStarted_ = true;
    // The midpoint of two opposite corners is the middle of the frame: (1, 3) and (3, 1) give (2,
    // 2).
    Vector3 center;
    if (topLeftPos && bottomRightPos)
        center =
            (topLeftPos->transform()->position() + bottomRightPos->transform()->position()) * 0.5f;
    for (auto* r :
         {topLeftPos.Get(), topRightPos.Get(), bottomLeftPos.Get(), bottomRightPos.Get()}) {
        if (!r) continue;
        Ref<engine::GameObject> corner = r->gameObject();
        engine::Tween::Move(r->transform(), center, CORNER_MOVE_SECONDS).OnComplete([corner] {
            if (corner) corner->SetActive(false);
        });
    }
    // This delay runs alongside the corner moves. The picture appears at 0.25 s, the corners
    // arrive and hide at 1 s, and the win is reported when the picture's scaling ends, at about
    // 1.25 s.
    Extensions::StartDelayMethod(this, PICTURE_DELAY, [this] {
        if (!correctSprite) {
            engine::Debug::LogWarning("PikachuGameplay: no correctSprite");
            // The win is still reported without a picture, so a missing reference does not leave
            // the game waiting.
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

// Each pair of neighbouring points takes one renderer: 4 points use three lines, while 3 points
// use two and leave the third collapsed by ResetLine. Segments beyond the last renderer are not
// drawn.
void PikachuGameplay::DrawPath(const PairLinkPath& path, int pointCount) {
    ResetLine();
    auto at = [&](Point p) { return position[size_t(p.x)][size_t(p.y)]; };
    for (int k = 0; k + 1 < pointCount && k < int(lineRenderers.size()); ++k) {
        auto& line = lineRenderers[size_t(k)];
        if (!line) continue;
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, at(path[size_t(k)]));
        line->SetPosition(1, at(path[size_t(k + 1)]));
    }
}

void PikachuGameplay::ResetLine() {
    for (auto& line : lineRenderers) {
        if (!line) continue;
        for (int i = 0; i < line->positionCount(); ++i) line->SetPosition(i, Vector3{});
    }
}

// The result holds only the two end points; the bends go to the line renderers and are not kept.
std::optional<PointLine> PikachuGameplay::checkTwoPoint(Point p1, Point p2) {
    auto found = PairLinkRule::FindPath(matrix, p1, p2);
    if (!found) return std::nullopt;
    DrawPath(found->path, found->pointCount);
    return PointLine{p1, p2};
}

bool PikachuGameplay::checkLineX(int y1, int y2, int x) const {
    return PairLinkRule::CheckLineX(matrix, y1, y2, x);
}

bool PikachuGameplay::checkLineY(int x1, int x2, int y) const {
    return PairLinkRule::CheckLineY(matrix, x1, x2, y);
}

// Like the three searches after it, this draws on success, replacing any path already shown. Their
// paths have 4 points, hence three segments.
bool PikachuGameplay::checkRectX(Point p1, Point p2) {
    PairLinkPath path;
    if (!PairLinkRule::CheckRectX(matrix, p1, p2, path)) return false;
    DrawPath(path, 4);
    return true;
}

bool PikachuGameplay::checkRectY(Point p1, Point p2) {
    PairLinkPath path;
    if (!PairLinkRule::CheckRectY(matrix, p1, p2, path)) return false;
    DrawPath(path, 4);
    return true;
}

bool PikachuGameplay::checkMoreLineX(Point p1, Point p2, int type) {
    PairLinkPath path;
    if (!PairLinkRule::CheckMoreLineX(matrix, p1, p2, type, path)) return false;
    DrawPath(path, 4);
    return true;
}

bool PikachuGameplay::checkMoreLineY(Point p1, Point p2, int type) {
    PairLinkPath path;
    if (!PairLinkRule::CheckMoreLineY(matrix, p1, p2, type, path)) return false;
    DrawPath(path, 4);
    return true;
}

// Only the object references are registered as fields; winCallback is supplied from code through
// SetCallback.
WH_REGISTER_COMPONENT(PikachuGameplay, f) {
    f.Field("correctSprite", &PikachuGameplay::correctSprite);
    f.Field("topLeftPos", &PikachuGameplay::topLeftPos);
    f.Field("topRightPos", &PikachuGameplay::topRightPos);
    f.Field("bottomLeftPos", &PikachuGameplay::bottomLeftPos);
    f.Field("bottomRightPos", &PikachuGameplay::bottomRightPos);
    f.Field("itemsParent", &PikachuGameplay::itemsParent);
    f.Field("lineRenderers", &PikachuGameplay::lineRenderers);
}
