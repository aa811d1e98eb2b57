// The pair-link board: a 7 x 7 grid of tiles. Two taps on tiles of one kind that a path of at
// most two turns through empty cells can join show the path for half a second and clear both.
// The four picture pieces pair like any kind and fill the picture frame's corners; when all four
// are filled the picture assembles and the board calls its win callback, once. No losing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "minigames/pair_link/connect_select_item.h"
#include "minigames/pair_link/match_item_type.h"
#include "minigames/pair_link/pair_link_rule.h"
#include "platform/game_object.h"
#include "platform/line_renderer.h"
#include "platform/math.h"
#include "platform/sprite.h"

class PikachuGameplay : public engine::Component {
public:
    static constexpr int row = PAIR_LINK_ROWS;
    static constexpr int col = PAIR_LINK_COLS;
    static constexpr float LINE_SECONDS = 0.5f;  // the path shows this long; taps wait
    static constexpr float CORNER_FILL_SECONDS = 0.25f;
    static constexpr float FINALE_DELAY = 0.75f;  // after the last picture pair is cleared
    static constexpr float CORNER_MOVE_SECONDS = 1.0f;
    static constexpr float PICTURE_DELAY = 0.25f;  // after the finale began
    static constexpr float PICTURE_SCALE_SECONDS = 1.0f;
    static constexpr float PICTURE_SCALE = 0.6f;

    engine::Ref<engine::GameObject> correctSprite;
    engine::Ref<engine::SpriteRenderer> topLeftPos, topRightPos, bottomLeftPos, bottomRightPos;
    engine::Ref<engine::GameObject> itemsParent;
    // At least three: the pieces of the shown path.
    std::vector<engine::Ref<engine::LineRenderer>> lineRenderers;
    std::function<void()> winCallback;

    PairLinkMatrix matrix{};
    // Local positions of the cells' objects (empty cells of the layout too).
    std::array<std::array<engine::Vector3, col>, row> position{};
    bool canClick = true;
    int correctCount = 0;
    engine::Ref<ConnectSelectItem> currentSelect;
    std::map<MatchItemType, engine::Ref<engine::GameObject>> objTypeDic;

    void SetCallback(std::function<void()> onWin) { winCallback = std::move(onWin); }
    // The tiles' tap callback.
    void OnItemSelect(ConnectSelectItem* item);

    // The path search on `matrix`; a found path is drawn at once.
    std::optional<PointLine> checkTwoPoint(Point p1, Point p2);
    bool checkLineX(int y1, int y2, int x) const;
    bool checkLineY(int x1, int x2, int y) const;
    bool checkRectX(Point p1, Point p2);
    bool checkRectY(Point p1, Point p2);
    bool checkMoreLineX(Point p1, Point p2, int type);
    bool checkMoreLineY(Point p1, Point p2, int type);
    // Both ends of every line at the origin: nothing shows.
    void ResetLine();

    // The tile set up at a cell, or nullptr (an empty cell of the layout, or a cell off the grid).
    ConnectSelectItem* GetItem(Point p) const;
    // True once the finale has begun (the win follows).
    bool finaleStarted() const { return finaleStarted_; }

    void Awake() override;
    void Start() override;

private:
    void DrawPath(const PairLinkPath& path, int pointCount);
    void RemovePair(engine::Ref<ConnectSelectItem> first, engine::Ref<ConnectSelectItem> second);
    void FillCorner(MatchItemType corner);
    void Finale();

    std::array<std::array<engine::Ref<ConnectSelectItem>, col>, row> items_{};
    bool finaleStarted_ = false;
};
