#include "story/board_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera.h"
#include "platform/sprite.h"

namespace board_fit {

namespace {
void Grow(Box& box, engine::Vector2 lo, engine::Vector2 hi) {
    box.min = {std::min(box.min.x, lo.x), std::min(box.min.y, lo.y)};
    box.max = {std::max(box.max.x, hi.x), std::max(box.max.y, hi.y)};
}
}  // namespace

Box DrawnBox(engine::GameObject* root, Box* plates) {
    constexpr float kBig = std::numeric_limits<float>::max();
    Box box{{kBig, kBig}, {-kBig, -kBig}};
    if (plates) *plates = box;
    if (!root) return box;
    // A plate as large as the screen behind a board is meant to run past its edges.
    engine::Vector2 screen = engine::Camera::main() ? engine::Camera::main()->VisibleSize()
                                                    : engine::Vector2(kBig, kBig);
    // Shown as part of the board, whether or not the board's own step is shown yet: a chapter
    // may build the board before it shows the step that holds it.
    auto shownInBoard = [root](engine::SpriteRenderer* sprite) {
        if (!sprite->enabled() || sprite->color.a <= 0) return false;
        for (engine::Transform* t = sprite->transform(); t; t = t->parent()) {
            if (!t->gameObject()->activeSelf()) return false;
            if (t->gameObject() == root) return true;
        }
        return false;
    };
    for (engine::SpriteRenderer* sprite :
         root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (!shownInBoard(sprite)) continue;
        engine::Vector2 size = sprite->DrawSize();
        engine::Vector3 scale = sprite->transform()->lossyScale();
        engine::Vector2 half(std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2);
        if (half.x <= 0 || half.y <= 0) continue;
        engine::Vector2 c(sprite->transform()->position());
        bool plate = half.x * 2 >= screen.x - 0.01f || half.y * 2 >= screen.y - 0.01f;
        if (plate) {
            if (plates) Grow(*plates, c - half, c + half);
            continue;
        }
        Grow(box, c - half, c + half);
    }
    return box;
}

Box SafeView() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {{1, 1}, {0, 0}};
    engine::Vector2 c(camera->transform()->position());
    engine::Vector2 half = camera->VisibleSize() / 2;
    return {{c.x - half.x + MARGIN, c.y - half.y + MARGIN},
            {c.x + half.x - MARGIN, c.y + half.y - HUD_TOP}};
}

namespace {
// The shift along one axis that brings [lo, hi] inside [from, to]; none when it cannot fit.
float ShiftInto(float lo, float hi, float from, float to) {
    if (hi - lo > to - from) return 0;
    if (lo < from) return from - lo;
    if (hi > to) return to - hi;
    return 0;
}

// `shift` changed as little as puts a plate no larger than the screen along the axis on it. A
// plate exactly as tall as the screen may give way to the HUD (`yieldWhenExact`): a strip of
// the room above a board is no harm, a board under the coin box is.
float KeepPlate(float shift, float lo, float hi, float from, float to, bool yieldWhenExact) {
    if (hi < lo || hi - lo > to - from + 0.01f) return shift;
    float least = from - lo, most = to - hi;
    if (hi - lo >= to - from - 0.01f) return yieldWhenExact ? shift : (least + most) / 2;
    return std::clamp(shift, least, most);
}
}  // namespace

void BoardFitter::LateUpdate() {
    if (frames_ >= FRAMES) return;
    ++frames_;
    if (board) FitIntoView(gameObject(), board.Get());
}

void Fit(engine::GameObject* holder, engine::GameObject* board) {
    if (!holder || !board) return;
    FitIntoView(holder, board);
    BoardFitter* fitter = holder->GetComponent<BoardFitter>();
    if (!fitter) fitter = holder->AddComponent<BoardFitter>();
    fitter->Restart(board);
}


void FitIntoView(engine::GameObject* holder, engine::GameObject* board) {
    if (!holder) return;
    Box plates;
    Box drawn = DrawnBox(board ? board : holder, &plates);
    Box view = SafeView();
    if (drawn.empty() || view.empty()) return;
    float dx = ShiftInto(drawn.min.x, drawn.max.x, view.min.x, view.max.x);
    float dy = ShiftInto(drawn.min.y, drawn.max.y, view.min.y, view.max.y);
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Vector2 c(camera->transform()->position());
        engine::Vector2 half = camera->VisibleSize() / 2;
        dx = KeepPlate(dx, plates.min.x, plates.max.x, c.x - half.x, c.x + half.x, false);
        dy = KeepPlate(dy, plates.min.y, plates.max.y, c.y - half.y, c.y + half.y, true);
    }
    if (dx == 0 && dy == 0) return;
    engine::Vector3 p = holder->transform()->position();
    holder->transform()->SetPosition({p.x + dx, p.y + dy, p.z});
}

}  // namespace board_fit
