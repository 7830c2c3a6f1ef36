// Small vector and rotation types of the runtime. Conventions (documented once, used everywhere):
// right-handed, y up, +z is an object's forward. Euler angles are degrees and compose as
// rotation = yaw(y) * pitch(x) * roll(z), yaw outermost, so zeroing a child's y angle removes its
// heading relative to its parent.
#pragma once

#include <cmath>

namespace rh {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

inline Vec3 mul(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 divide(Vec3 a, Vec3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}
inline Vec3 normalize(Vec3 a) {
    float l = length(a);
    return l > 1e-9f ? a / l : Vec3{};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// An axis-aligned box that grows to hold the points added; empty until the first one.
struct Bounds {
    Vec3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
    void add(Vec3 p) {
        for (int i = 0; i < 3; ++i) {
            min[i] = min[i] < p[i] ? min[i] : p[i];
            max[i] = max[i] > p[i] ? max[i] : p[i];
        }
    }
    bool empty() const { return min.x > max.x; }
    Vec3 centre() const { return (min + max) * 0.5f; }
    float radius() const { return length(max - min) * 0.5f; }
};

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat axisAngle(Vec3 axis, float degrees) {
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        Vec3 n = normalize(axis);
        return {std::cos(h), n.x * s, n.y * s, n.z * s};
    }
    // yaw(y) * pitch(x) * roll(z); angles in degrees.
    static Quat fromEuler(Vec3 deg) {
        return axisAngle({0, 1, 0}, deg.y) * axisAngle({1, 0, 0}, deg.x) *
               axisAngle({0, 0, 1}, deg.z);
    }
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
    Quat conjugate() const { return {w, -x, -y, -z}; }
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.f;
        return v + t * w + cross(u, t);
    }
    Quat normalized() const {
        float l = std::sqrt(w * w + x * x + y * y + z * z);
        return l > 1e-9f ? Quat{w / l, x / l, y / l, z / l} : Quat{};
    }
    // Inverse of fromEuler: angles in degrees, pitch in [-90, 90], yaw and roll in (-180, 180].
    Vec3 toEuler() const;
};

inline Vec3 Quat::toEuler() const {
    // Rotation matrix entries for R = Ry * Rx * Rz.
    float r12 = 2 * (y * z - w * x);  // = -sin(pitch)
    float sp = -r12;
    sp = sp > 1 ? 1 : (sp < -1 ? -1 : sp);
    float pitch = std::asin(sp);
    float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
    float yaw, roll;
    if (std::fabs(sp) < 0.9999f) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {  // gimbal lock: fold roll into yaw
        float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
        yaw = std::atan2(-r20, r00);
        roll = 0;
    }
    return {pitch * kRadToDeg, yaw * kRadToDeg, roll * kRadToDeg};
}

}  // namespace rh
