#include "engine/core/Math.h"

#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::fromEuler(Vec3 d) {
    if (d.x == 0 && d.y == 0 && d.z == 0) return {};  // most objects are not rotated
    // z first, then x, then y.
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler's y * x * z order, in double: near x = +-90 degrees
    // the angles are ill-conditioned in float.
    const double W = w, X = x, Y = y, Z = z;
    double sinX = 2.0 * (W * X - Y * Z);
    double ex, ey, ez;
    if (std::fabs(sinX) > 0.999999) {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        ex = sinX > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        ez = 0;
        ey = std::atan2(-2.0 * (X * Z - W * Y), 1.0 - 2.0 * (Y * Y + Z * Z));
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0 * (W * Y + X * Z), 1.0 - 2.0 * (X * X + Y * Y));
        ez = std::atan2(2.0 * (W * Z + X * Y), 1.0 - 2.0 * (X * X + Z * Z));
    }
    const double toDeg = 180.0 / std::numbers::pi;
    return {static_cast<float>(ex * toDeg), static_cast<float>(ey * toDeg), static_cast<float>(ez * toDeg)};
}

Vec3 Quat::rotate(Vec3 v) const {
    if (w == 1 && x == 0 && y == 0 && z == 0) return v;
    Quat p{0, v.x, v.y, v.z};
    Quat r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
}

}  // namespace engine
