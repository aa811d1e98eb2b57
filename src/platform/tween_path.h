// The curve behind path tweens: a line or a Catmull-Rom spline through knots, read by distance
// along it so that an object moves at an even speed.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/tween.h"

namespace engine {

class TweenPath {
public:
    TweenPath() = default;
    // `resolution` samples per segment measure a curve's length (straight paths need none).
    TweenPath(std::vector<Vector3> knots, PathType type, int resolution);

    // The point at `fraction` (0..1) of the path's length; the first knot for an empty path.
    Vector3 Evaluate(float fraction) const;
    float length() const { return length_; }
    // Distance along the path at which it passes knot `index`.
    float KnotDistance(size_t index) const;
    const std::vector<Vector3>& knots() const { return knots_; }

private:
    struct Sample {
        float distance;  // along the path
        int segment;
        float u;  // curve parameter within the segment, 0..1
    };
    Vector3 SegmentPoint(int segment, float u) const;

    std::vector<Vector3> knots_;
    PathType type_ = PathType::Linear;
    std::vector<Sample> samples_;
    std::vector<float> knotDistance_;
    float length_ = 0;
};

}  // namespace engine
