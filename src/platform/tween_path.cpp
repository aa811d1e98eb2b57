#include "platform/tween_path.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> knots, PathType type, int resolution)
    : knots_(std::move(knots)), type_(type) {
    if (knots_.empty()) return;
    int perSegment = type_ == PathType::Linear ? 1 : std::max(1, resolution);
    int segments = int(knots_.size()) - 1;
    samples_.push_back({0, 0, 0});
    knotDistance_.push_back(0);
    Vector3 previous = knots_[0];
    float distance = 0;
    for (int s = 0; s < segments; ++s) {
        for (int j = 1; j <= perSegment; ++j) {
            float u = float(j) / float(perSegment);
            // The last sample of a segment is its knot itself, so knots are met exactly.
            Vector3 p = j == perSegment ? knots_[s + 1] : SegmentPoint(s, u);
            distance += Vector3::Distance(previous, p);
            samples_.push_back({distance, s, u});
            previous = p;
        }
        knotDistance_.push_back(distance);
    }
    length_ = distance;
}

float TweenPath::KnotDistance(size_t index) const {
    return index < knotDistance_.size() ? knotDistance_[index] : length_;
}

Vector3 TweenPath::SegmentPoint(int s, float u) const {
    const Vector3& p1 = knots_[s];
    const Vector3& p2 = knots_[s + 1];
    if (type_ == PathType::Linear) return Vector3::Lerp(p1, p2, u);
    // Ends get a mirrored neighbour so the curve leaves the first knot and reaches the last one
    // heading along the first and last legs.
    Vector3 p0 = s > 0 ? knots_[s - 1] : p1 + (p1 - p2);
    Vector3 p3 = s + 2 < int(knots_.size()) ? knots_[s + 2] : p2 + (p2 - p1);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 TweenPath::Evaluate(float fraction) const {
    if (knots_.empty()) return {};
    if (length_ <= 0 || samples_.size() < 2) return knots_.back();
    float d = std::clamp(fraction, 0.0f, 1.0f) * length_;
    // First sample at or beyond d; the one before it starts the interval holding d.
    auto it = std::lower_bound(samples_.begin() + 1, samples_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == samples_.end()) return knots_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.distance - a.distance;
    float k = span > 0 ? (d - a.distance) / span : 1.0f;
    float ua = a.segment == b.segment ? a.u : 0.0f;  // a ends the previous segment
    float u = ua + (b.u - ua) * k;
    if (u >= 1.0f) return knots_[b.segment + 1];
    return SegmentPoint(b.segment, u);
}

}  // namespace engine
