/*
 * Turns a list of points into one batch of coloured triangles and hands it to SDL in a single
 * call. Render converts the points to pixels first, measures the distance along them, and uses
 * each point's share of the total to blend width and colour, so the taper follows length rather
 * than point index. Pieces that have a length become two triangles, and AddDisc covers the ends
 * and corners when roundCaps is set.
 */
#include "platform/line_renderer.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/prefab_fields.h"

namespace engine {

namespace {
SDL_Color ToSdl(Color c) {
    // Clamping comes first because a channel outside 0 to 1 would wrap when narrowed to a byte;
    // 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(Vector2 p, SDL_Color c) {
    return {{p.x, p.y}, c, {0, 0}};
}

// A filled disc as a triangle fan, enough sides to look round at its size on screen.
void AddDisc(std::vector<SDL_Vertex>& out, Vector2 center, float radius, SDL_Color c) {
    if (radius < 0.5f) return;
    // A radius of 10 pixels gives 15 sides; 4 would give 6 and is raised to 8, and 30 would give
    // 45 and is held at 32.
    int sides = std::clamp(int(radius * 1.5f), 8, 32);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
        out.push_back(Vertex(center, c));
        out.push_back(Vertex(center + Vector2{std::cos(a0), std::sin(a0)} * radius, c));
        out.push_back(Vertex(center + Vector2{std::cos(a1), std::sin(a1)} * radius, c));
    }
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    positions.resize(size_t(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogWarning("LineRenderer: no point " + std::to_string(index) + " of " +
                          std::to_string(positionCount()));
        return;
    }
    positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogWarning("LineRenderer: no point " + std::to_string(index) + " of " +
                          std::to_string(positionCount()));
        return {};
    }
    return positions[size_t(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    // Local points go through the transform on every call, so the line follows its object without
    // the stored positions changing.
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

void LineRenderer::Render(RenderContext& context) {
    int n = positionCount();
    if (n < 2 || (startColor.a <= 0 && endColor.a <= 0)) return;
    const View& view = context.view();
    std::vector<Vector2> px(static_cast<size_t>(n));
    std::vector<float> along(static_cast<size_t>(n),
                             0.0f);  // distance from the first point, in pixels
    for (int i = 0; i < n; ++i) {
        px[size_t(i)] = view.WorldToPixel(WorldPosition(i));
        if (i > 0)
            along[size_t(i)] = along[size_t(i - 1)] + (px[size_t(i)] - px[size_t(i - 1)]).Length();
    }
    float total = along.back();
    // Pixel points (0,0), (30,0) and (30,10) have distances 0, 30 and 40, so the middle one gets
    // 0.75. The test on total avoids dividing by zero when the points coincide.
    auto fraction = [&](int i) { return total > 0 ? along[size_t(i)] / total : 0.0f; };
    auto halfWidth = [&](int i) {
        return mathf::Lerp(startWidth, endWidth, fraction(i)) * view.pixelsPerUnit * 0.5f;
    };
    auto colour = [&](int i) { return ToSdl(Color::Lerp(startColor, endColor, fraction(i))); };

    std::vector<SDL_Vertex> vertices;
    for (int i = 0; i + 1 < n; ++i) {
        Vector2 a = px[size_t(i)], b = px[size_t(i + 1)];
        Vector2 dir = (b - a).Normalized();
        // Normalized returns exactly zero for a tiny length, and such a piece has no direction to
        // build a normal from.
        if (dir.SqrLength() == 0) continue;  // zero-length pieces only show their round ends
        Vector2 normal{-dir.y, dir.x};
        Vector2 na = normal * halfWidth(i), nb = normal * halfWidth(i + 1);
        SDL_Color ca = colour(i), cb = colour(i + 1);
        vertices.push_back(Vertex(a + na, ca));
        vertices.push_back(Vertex(a - na, ca));
        // Both triangles share the edge from a - na to b + nb, so the quad has no gap.
        vertices.push_back(Vertex(b + nb, cb));
        vertices.push_back(Vertex(b + nb, cb));
        vertices.push_back(Vertex(a - na, ca));
        vertices.push_back(Vertex(b - nb, cb));
    }
    if (roundCaps && total > 0)
        for (int i = 0; i < n; ++i) AddDisc(vertices, px[size_t(i)], halfWidth(i), colour(i));
    if (vertices.empty()) return;
    // With no texture, SDL_RenderGeometry takes its blending from the renderer's draw mode, so
    // alpha depends on this call coming first.
    SDL_SetRenderDrawBlendMode(context.sdl(), SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(context.sdl(), nullptr, vertices.data(), int(vertices.size()), nullptr, 0);
    ++context.drawCalls;
}

WH_REGISTER_COMPONENT(LineRenderer, f) {
    f.Field("positions", &LineRenderer::positions);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Field("startWidth", &LineRenderer::startWidth);
    f.Field("endWidth", &LineRenderer::endWidth);
    f.Field("startColor", &LineRenderer::startColor);
    f.Field("endColor", &LineRenderer::endColor);
    f.Field("roundCaps", &LineRenderer::roundCaps);
    f.Field("sortingLayer", &LineRenderer::sortingLayer);
    f.Field("sortingOrder", &LineRenderer::sortingOrder);
}

}  // namespace engine
