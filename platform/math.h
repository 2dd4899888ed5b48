// Vectors and rotations of the game world: y up, z forward, x right; angles in degrees unless a
// name says radians. Screen positions use Vector2 in pixels with x to the right and y upwards.
#pragma once

#include <cmath>

namespace fg {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Unit vector in the same direction; the zero vector stays zero.
    Vector2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vector2{x / l, y / l} : Vector2{};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    friend bool operator==(Vector3 a, Vector3 b) = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Unit vector in the same direction; a vector shorter than 1e-5 becomes zero.
    Vector3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? *this / l : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Moves `from` towards `to` by at most `maxStep`, never past `to`.
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
        Vector3 d = to - from;
        float l = d.Length();
        if (l <= maxStep || l == 0) return to;
        return from + d / l * maxStep;
    }
    // Spherical interpolation of two vectors from the origin: the direction turns from a's
    // towards b's by fraction t of the angle between them and the length blends linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion Identity() { return {}; }
    // Rotation about a unit axis by an angle in degrees.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Unity-style Euler angles in degrees: z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

// A rectangle of the screen in pixels: x and y are its lower-left corner, y upwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Linear RGBA, each channel from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

}  // namespace fg
