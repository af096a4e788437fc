/*
 * Does the arithmetic for colours, rotations, affine transforms and polygon areas. Euler degrees
 * become a quaternion, and trs combines one with a scale and a translation into a 3x4 matrix whose
 * absent fourth row counts as 0 0 0 1. Products of quaternions and of matrices apply the
 * right-hand operand first. Results depend on the arguments alone, with no state shared between
 * calls.
 */
#include "engine/core/Math.h"

#include <cctype>
#include <cstring>

namespace lw {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values, hence the cast through unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// Writes `out` only on success, so a caller's default survives bad text. "#ff8000" gives 1,
// 128/255 (about 0.502), 0 and alpha 1.
bool Color::fromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha keeps this 1 when only six digits are given.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(text[1 + i * 2]), lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Quat Quat::fromEuler(Vec3 d) {
    auto axis = [](float deg, int which) {
        // Half the angle, because rotating multiplies by the quaternion on both sides. 90 degrees
        // about z gives z = w = 0.7071.
        float h = deg * kDeg2Rad * 0.5f;
        Quat q{0, 0, 0, std::cos(h)};
        (which == 0 ? q.x : which == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    // Applied z first, then x, then y.
    return axis(d.y, 1) * axis(d.x, 0) * axis(d.z, 2);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler (y * x * z order).
    float sinx = 2.0f * (w * x - y * z);
    Vec3 e;
    // Near x = ±90 degrees (from about 89.74) the y and z turns share one axis and only their
    // combination can be recovered, so z is set to 0 and y takes all of it. This also keeps the
    // argument of asin below within its domain.
    if (std::fabs(sinx) >= 0.99999f) {
        e.x = std::copysign(90.0f, sinx);
        e.y = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg * -1.0f;
        e.z = 0;
    } else {
        e.x = std::asin(sinx) * kRad2Deg;
        e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    // Angles come back in [0, 360), so an x of -90 reads as 270.
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expects a unit quaternion. The expanded product needs just two cross products: for 90 degrees
// about z and v = (1, 0, 0), t * w is (0, 1, 0) and cross(u, t) is (-1, 0, 0), which leaves (0, 1,
// 0).
Vec3 Quat::rotate(Vec3 v) const {
    // v' = q v q*
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Mat4 Mat4::trs(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float rot[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                       {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                       {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    float sc[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i) {
        // Scales the columns, not the rows, so a point is scaled along its local axes before it is
        // rotated.
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = rot[i][j] * sc[j];
    }
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            // Only the last column picks up this matrix's translation, as the implied fourth row
            // of `o` is 0 0 0 1.
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation, as suits directions and offsets.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverse() const {
    const float(*a)[4] = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Mat4 r;
    // For a trs matrix the determinant is the product of the three scales, so a scale of 1e-7 on
    // each axis (1e-21) already counts as collapsed.
    if (std::fabs(det) < 1e-20f) {
        // A zero scale collapses the space; map everything onto the origin of this transform.
        r.m[0][0] = r.m[1][1] = r.m[2][2] = 0;
        return r;
    }
    float inv = 1.0f / det;
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // The inverse translation is the old one taken through the inverted 3x3 part and negated:
    // scale 2 with x offset 10 gives 0.5 and -5, which sends 10 back to 0.
    Vec3 t = translation();
    for (int i = 0; i < 3; ++i) {
        r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
    }
    return r;
}

float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 here and becomes 270.
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative can round to 360 itself, so anything this close to a full turn
    // becomes 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

// Shoelace sum, with the modulo joining the last point to the first. A counter-clockwise unit
// square sums to 2 and returns 1; an empty span returns 0.
float polygonArea(std::span<const Vec2> points) {
    float twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

}  // namespace lw
