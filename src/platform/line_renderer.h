// A line through points, drawn in the world as flat quads with a width and a colour that go from
// the start of the line to its end; joins and ends are rounded so a bent line reads as one stroke.
#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"

namespace engine {

class LineRenderer : public Component, public Renderable {
public:
    // World points, or points in this object's local space when `useWorldSpace` is false.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color startColor{0, 0, 0, 1};
    Color endColor{0, 0, 0, 1};
    bool roundCaps = true;  // round ends and joins
    int sortingLayer = 0;
    int sortingOrder = 0;

    int positionCount() const { return int(positions.size()); }
    // New points are placed at the origin; dropped points are forgotten.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored (GetPosition gives the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // The point as drawn, in world units.
    Vector3 WorldPosition(int index) const;

    int RenderSortingLayer() const override { return sortingLayer; }
    int RenderSortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& context) override;
};

}  // namespace engine
