// Small vector, colour, rotation and matrix types for a 2D game laid out in 3D space.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// The std trigonometric functions work in radians while the angles in this API are degrees, so
// values are multiplied by this on the way in and by kRad2Deg on the way out.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares components exactly, with no tolerance; computed values that should match may still
    // differ by rounding.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths or testing for zero.
    constexpr float SqrLength() const { return x * x + y * y; }
    // Lengths up to 1e-6 give the zero vector instead of a division by almost nothing, so callers
    // can test the result for zero, as LineRenderer does.
    Vector2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vector2{}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // The sign tells the turn from a to b: (1,0) and (0,1) give 1, swapped they give -1, and
    // parallel vectors give 0.
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is not clamped, so values outside 0 to 1 extrapolate: from x = 0 to x = 10 with t = 1.5
    // gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Together with the conversion below, this lets 2D and 3D vectors mix without casts. Going to
    // Vector2 and back silently loses z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D engines do
    constexpr operator Vector2() const { return {x, y}; }  // NOLINT
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vector3{}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Color {
    // Channels nominally run from 0 to 1 but nothing here enforces it. The default is opaque
    // white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    // White with zero alpha rather than black, so blending from White to Clear changes alpha alone
    // and does not darken on the way.
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

// Rotation as a unit quaternion; Euler angles are degrees applied Z, then X, then Y.
struct Quaternion {
    // The default is the identity rotation. Code that rotates vectors or calls Inverse relies on
    // the four values having length 1.
    float x = 0, y = 0, z = 0, w = 1;
    static Quaternion Euler(Vector3 degrees);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 EulerAngles() const;  // each angle in [0, 360)
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    // Flipping the vector part gives the conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major affine 4x4 matrix.
struct Matrix4 {
    // Starts as the identity. The element at row r, column c is m[c * 4 + r], which puts the
    // translation in m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    // Leaves the translation out, for directions and offsets; MultiplyPoint includes it.
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4 InverseAffine() const;
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute, not relative: near 100000 neighbouring floats are further apart than
// the default eps, so only equal values pass.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Wraps an angle to (-180, 180].
inline float DeltaAngle(float from, float to) {
    // fmod keeps the sign of its input, hence the two corrections: from 350 to 10 gives -340, then
    // 20. A half turn comes out as 180 in either direction.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
}  // namespace mathf

}  // namespace engine
