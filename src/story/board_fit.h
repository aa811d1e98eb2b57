// Keeps a chapter's board where a player can see and touch all of it: the board built at its
// step's anchor is moved, as a whole, into the camera's view below the HUD's top bar. An axis
// along which the board is larger than the view (a side-scrolling course) is left as built.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace board_fit {

// World units kept free at the top of the view for the HUD's coin box and buttons, and at the
// other edges so no tile touches the screen's border.
inline constexpr float HUD_TOP = 1.45f;
inline constexpr float MARGIN = 0.15f;

struct Box {
    engine::Vector2 min, max;
    bool empty() const { return max.x < min.x || max.y < min.y; }
};

// The world box of every shown sprite under `root`; empty when none is drawn. Plates as large
// as the screen along either axis (a board's backdrop) are left out of it and, when `plates`
// is given, boxed there instead.
Box DrawnBox(engine::GameObject* root, Box* plates = nullptr);
// The part of the main camera's view a board may use.
Box SafeView();
// Moves `holder` the least distance that puts the drawn box of `board` (a child of it, or the
// holder itself when none is given) inside the safe view.
void FitIntoView(engine::GameObject* holder, engine::GameObject* board = nullptr);

// Fits a board now and again at the end of its first frames, before they are drawn: boards
// lay out some of their tiles when their parts start.
void Fit(engine::GameObject* holder, engine::GameObject* board);

class BoardFitter : public engine::Component {
public:
    static constexpr int FRAMES = 2;
    engine::Ref<engine::GameObject> board;
    void Restart(engine::GameObject* b) {
        board = b;
        frames_ = 0;
    }
    void LateUpdate() override;

private:
    int frames_ = 0;
};

}  // namespace board_fit
