#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace fg {

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    float la = a.Length(), lb = b.Length();
    float length = la + (lb - la) * t;
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;  // no direction to turn
    Vector3 ua = a * (1 / la), ub = b * (1 / lb);
    float cosAngle = Dot(ua, ub);
    // The turn lies in the plane of both directions; |ua x ub| is the sine of their angle, and
    // atan2 of sine and cosine keeps its precision where acos of the cosine alone loses it.
    Vector3 axis = Cross(ua, ub);
    float sinAngle = axis.Length();
    float angle = std::atan2(sinAngle, cosAngle);
    // Nearly parallel: the lerp of the directions is exact enough (and gives back `a` itself
    // when both are equal).
    if (angle < 1e-3f) return (ua + (ub - ua) * t).Normalized() * length;
    if (sinAngle < 1e-6f) {  // opposite: any perpendicular axis will do
        axis = Cross(ua, std::fabs(ua.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
        Quaternion turn = Quaternion::AngleAxis(angle * t * kRadToDeg, axis.Normalized());
        return (turn * ua) * length;
    }
    // ua turned in that plane: ua cos + w sin, with w the unit direction of ub square to ua.
    // Rounding in w grows as the angle shrinks, but so does the sine it is scaled by.
    Vector3 w = (ub - ua * cosAngle) * (1 / sinAngle);
    float turn = angle * t;
    return (ua * std::cos(turn) + w * std::sin(turn)) * length;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The same turns as AngleAxis about each unit axis, without normalising axes that are already
// unit; no angle at all is the identity (the animator poses every bone with it every frame).
Quaternion Quaternion::Euler(Vector3 d) {
    if (d == Vector3{}) return Identity();
    auto half = [](float degrees) { return degrees * kDegToRad * 0.5f; };
    float y = half(d.y), x = half(d.x), z = half(d.z);
    return Quaternion{0, std::sin(y), 0, std::cos(y)} * Quaternion{std::sin(x), 0, 0, std::cos(x)} *
           Quaternion{0, 0, std::sin(z), std::cos(z)};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): y (yaw), then x (pitch), then z (roll).
    float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.Length() == 0) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.Length() == 0) r = Vector3::Cross({0, 0, 1}, f).Normalized();  // looking straight up/down
    if (r.Length() == 0) r = {1, 0, 0};
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    float m00 = r.x, m11 = u.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

}  // namespace fg
