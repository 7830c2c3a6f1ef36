// 4x4 matrices for the GL renderer: column-major, as glUniformMatrix4fv takes them.
//
// The runtime's axes are right-handed with y up and +z forward, so an object's right is its -x. A
// camera's view puts its right() on screen right, up() up and forward() into the screen: a plain
// rotation, so triangles wound counter-clockwise seen from outside stay counter-clockwise.
#pragma once

#include <array>

#include "engine/core/math.hpp"

namespace rh {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
// Translation * rotation * scale.
Mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale);
// World to view for a camera at `position` with `rotation` (view space looks down -z).
Mat4 viewMatrix(Vec3 position, Quat rotation);
// GL clip-space perspective; fovY in degrees.
Mat4 perspectiveMatrix(float fovYDegrees, float aspect, float nearZ, float farZ);
Vec3 transformPoint(const Mat4& m, Vec3 p);

// The six planes of a view-projection matrix, pointing inwards (ax + by + cz + d >= 0 inside).
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    static Frustum fromViewProjection(const Mat4& vp);
    bool intersectsSphere(Vec3 centre, float radius) const;
};

}  // namespace rh
