/*
 * Implements the rotation and matrix operations declared in the header. Rotations are built from
 * half angles in AngleAxis, chained by Euler and applied to vectors by the quaternion product; TRS
 * bakes one into a matrix together with scale and translation. Matrices act on column vectors, so
 * in a product the right-hand operand applies first.
 */
#include "platform/math.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about z gives z and w of about 0.7071 each.
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
// Turning (1,0,0) by 90 degrees about z gives t = (0,1.414,0), then (1,0,0) + (0,1,0) + (-1,0,0) =
// (0,1,0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounding can leave a tiny negative angle just under 360 after the shift; it reads as 0
    // instead. An input of -90 gives 270.
    if (a >= 359.9995f) a = 0;
    return a;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    float m21 = 2 * (y * z - w * x);  // row 2 (z), column 1 (y) element gives -sin(x)
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m21, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {  // gimbal lock: put everything in y
        // With x at 90 degrees, y and z turn about the same axis and only their difference can be
        // recovered, so z is set to 0.
        ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        az = 0;
    }
    return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Matrix4 Matrix4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    Matrix4 r;
    Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
    r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
    r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
    r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::InverseAffine() const {
    // Inverse of the 3x3 part by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                i = m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Matrix4 r;
    // The determinant scales with the product of the three scales, so one zero axis is enough to
    // land here, as is a uniform scale of 0.00005.
    if (std::fabs(det) < 1e-12f) {  // degenerate scale: no inverse, map everything to origin
        for (float& v : r.m) v = 0;
        r.m[15] = 1;
        return r;
    }
    float inv = 1.0f / det;
    r.m[0] = A * inv; r.m[4] = -(b * i - c * h) * inv; r.m[8] = (b * f - c * e) * inv;
    r.m[1] = B * inv; r.m[5] = (a * i - c * g) * inv; r.m[9] = -(a * f - c * d) * inv;
    r.m[2] = C * inv; r.m[6] = -(a * h - b * g) * inv; r.m[10] = (a * e - b * d) * inv;
    r.m[3] = r.m[7] = r.m[11] = 0;
    // Undoing p' = R * p + t gives p = inv(R) * p' - inv(R) * t, so the inverted 3x3 part must be
    // filled in before this step.
    Vector3 t = r.MultiplyVector({m[12], m[13], m[14]});
    r.m[12] = -t.x; r.m[13] = -t.y; r.m[14] = -t.z; r.m[15] = 1;
    return r;
}

}  // namespace engine
