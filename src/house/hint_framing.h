// Where the free house's camera stands while a room's hint hand is shown: it follows the MC but
// leans towards the hint, so the hand and what it points at come into view whenever the MC can
// stay in view too. The lean eases in and out rather than jumping.
#pragma once

#include <optional>

#include "platform/game_object.h"

namespace hint_framing {

// A world x span: what the hint points at together with the hand.
struct Span {
    float left = 0, right = 0;
};

// Room kept between the view's edge and the hint (and the MC's feet and body).
constexpr float kHintMargin = 0.3f;
constexpr float kMCHalfBody = 0.6f;
// How fast the lean follows, in world units a second.
constexpr float kLeanSpeed = 6.0f;

// The most the view leans off the MC, as a share of its half width.
constexpr float kLeanShare = 0.7f;

// The camera x for an MC at `mcX` and a view `halfWidth` wide on either side: the x nearest to
// `mcX` that shows the hint whole, when that is no farther off than kLeanShare of the half
// width; else (and with no hint) `mcX` itself.
float Aim(float mcX, float halfWidth, const std::optional<Span>& hint);

// `lean` moved towards `want` by at most kLeanSpeed * dt.
float Ease(float lean, float want, float dt);

// The x span drawn by the shown hint hand `hand` and the entrance `target` it points at;
// nothing when the hand is hidden.
std::optional<Span> SpanOf(const engine::GameObject* hand, const engine::GameObject* target);

}  // namespace hint_framing
