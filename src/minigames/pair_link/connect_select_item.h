// One tile of the pair-link board: a picture with a collider that reports taps to the board.
#pragma once

#include <functional>

#include "minigames/pair_link/match_item_type.h"
#include "minigames/pair_link/pair_link_rule.h"
#include "platform/event_system.h"
#include "platform/game_object.h"

class ConnectSelectItem : public engine::Component, public engine::IPointerClickHandler {
public:
    MatchItemType type = MatchItemType::Empty;
    // For a picture piece, the corner of the picture it fills.
    MatchItemType childType = MatchItemType::Empty;
    Point point;                               // set by the board
    engine::Ref<engine::GameObject> selected;  // highlight shown while selected
    std::function<void(ConnectSelectItem*)> callback;

    void SetSelectCallback(std::function<void(ConnectSelectItem*)> onSelect);
    void SetSelected(bool isSelect);
    // The tile is gone: no highlight, no picture, no taps, kind Empty.
    void ToEmpty();

    void OnPointerClick(const engine::PointerEventData& eventData) override;
};
