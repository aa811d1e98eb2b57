// The dot-connect puzzle: points in two groups (the first and second half of `connects`). A line
// dragged from a point and dropped on its right partner in the other group links the two; dropped
// on any other point of the other group it loses at once; dropped anywhere else it goes back.
// Linking every pair wins. The win and the loss are each reported once; the puzzle then takes no
// more drags, and the host decides what follows.
#pragma once

#include <functional>
#include <vector>

#include "minigames/dot_connect/connect_point.h"
#include "platform/game_object.h"
#include "platform/math.h"

class ConnectGameplay : public engine::Component {
public:
    std::vector<engine::Ref<ConnectPoint>> connects;
    int currentIndexSelect = -1;  // the point being dragged from, -1 for none
    int halfCount = 0;            // pairs: half the list, rounded down
    // Pairs linked now. A pair linked again counts once; taking a linked line back uncounts it.
    int connectCount = 0;
    std::function<void()> winCallback;
    std::function<void()> loseCallback;

    // Stores both callbacks (lose may be empty) and starts the puzzle.
    void SetCallback(std::function<void()> onWin, std::function<void()> onLose);
    // Gives every point its index and the puzzle's drag and finish callbacks.
    void StartConnectGame();

    // The callbacks the points call.
    void OnStartDrag(int index);
    void OnEndDrag(engine::Vector3 position);
    void CheckFinish();

    // The group a list index belongs to: 0 for the first half, 1 for the rest.
    int GroupOf(int index) const { return index < halfCount ? 0 : 1; }
    bool finished() const { return finished_; }

    void Awake() override;
    void Update() override;

private:
    ConnectPoint* At(int index) const;
    int CountLinkedPairs() const;
    void Finish();

    bool finished_ = false;
};
