#pragma once
// Small value types of the engine: vectors, colours, rectangles and rotations.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    bool operator==(const Vec3&) const = default;
};

// Two positions count as different when their squared distance is at least
// 1e-10; closer than that they are the same place.
inline bool differs(Vec3 a, Vec3 b) { return (a - b).lengthSquared() >= 1e-10f; }
inline bool differs(Vec2 a, Vec2 b) { return differs(Vec3{a.x, a.y, 0}, Vec3{b.x, b.y, 0}); }

inline Vec3 scaleEach(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return a + (b - a) * t;
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

// Plane geometry for drawing shapes by their signed distance (negative inside).
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline float clamp01(float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; }
// A box centred on the origin with half-sides `half` and corners rounded by `radius`.
inline float roundBoxDistance(Vec2 p, Vec2 half, float radius) {
    const Vec2 q{std::fabs(p.x) - half.x + radius, std::fabs(p.y) - half.y + radius};
    const Vec2 outside{q.x > 0 ? q.x : 0.0f, q.y > 0 ? q.y : 0.0f};
    const float inside = q.x > q.y ? q.x : q.y;
    return length(outside) + (inside < 0 ? inside : 0.0f) - radius;
}

// A colour with channels from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// A rotation as a unit quaternion; objects keep Euler angles in degrees
// (applied about z, then x, then y) and turn them into this for the maths.
struct Quat {
    float w = 1;
    float x = 0;
    float y = 0;
    float z = 0;

    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat fromEuler(Vec3 degrees);
    Vec3 toEuler() const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {w, -x, -y, -z}; }
    friend Quat operator*(Quat a, Quat b);
};

}  // namespace engine
