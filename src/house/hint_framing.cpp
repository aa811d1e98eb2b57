#include "house/hint_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/collider2d.h"
#include "platform/sprite.h"

namespace hint_framing {

float Aim(float mcX, float halfWidth, const std::optional<Span>& hint) {
    if (!hint) return mcX;
    // Every x that shows the hint whole; a hint wider than the view is centred.
    float lower = hint->right + kHintMargin - halfWidth;
    float upper = hint->left - kHintMargin + halfWidth;
    if (lower > upper) lower = upper = (hint->left + hint->right) * 0.5f;
    float x = std::clamp(mcX, lower, upper);
    // Only a hint near enough to show with the MC well inside the view; farther off the view
    // stays on him, so a walk away from the hint is followed as any walk.
    float reach = std::max(0.0f, std::min(halfWidth - kMCHalfBody, halfWidth * kLeanShare));
    return std::fabs(x - mcX) <= reach ? x : mcX;
}

float Ease(float lean, float want, float dt) {
    float step = kLeanSpeed * std::max(0.0f, dt);
    if (std::fabs(want - lean) <= step) return want;
    return lean + (want > lean ? step : -step);
}

namespace {
void Grow(std::optional<Span>& span, float left, float right) {
    if (!span)
        span = Span{left, right};
    else
        span = Span{std::min(span->left, left), std::max(span->right, right)};
}

void AddDrawn(std::optional<Span>& span, const engine::GameObject* o) {
    if (!o) return;
    for (auto* s : o->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        if (!s->isActiveAndEnabled()) continue;
        float half = s->DrawSize().x * 0.5f * std::fabs(s->transform()->lossyScale().x);
        float x = s->transform()->position().x;
        Grow(span, x - half, x + half);
    }
    if (auto* c = o->GetComponent<engine::Collider2D>(); c && c->isActiveAndEnabled()) {
        engine::Shape2D shape = c->WorldShape();
        if (shape.kind != engine::Shape2D::None) Grow(span, shape.min.x, shape.max.x);
    }
}
}  // namespace

std::optional<Span> SpanOf(const engine::GameObject* hand, const engine::GameObject* target) {
    if (!hand || !hand->activeInHierarchy()) return std::nullopt;
    std::optional<Span> span;
    AddDrawn(span, hand);
    if (target && target->activeInHierarchy()) AddDrawn(span, target);
    return span;
}

}  // namespace hint_framing
