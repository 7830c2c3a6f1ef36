/*
 * Builds the renderer's model, view and projection matrices, multiplies them, and cuts a
 * view-projection matrix into planes for sphere culling. Points are column vectors, so in a * b
 * the matrix b acts first, and a view-projection is perspective * view.
 */
#include "platform/gl/gl_math.hpp"

#include <cmath>

namespace rh {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 axes[3] = {rotation.rotate({1, 0, 0}) * scale.x, rotation.rotate({0, 1, 0}) * scale.y,
                    rotation.rotate({0, 0, 1}) * scale.z};
    Mat4 m;
    // Each column is where a local axis lands, already scaled; the bottom row stays 0, 0, 0, 1
    // from the identity default.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m.at(row, c) = axes[c][row];
    m.at(0, 3) = position.x;
    m.at(1, 3) = position.y;
    m.at(2, 3) = position.z;
    return m;
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
    // Rows are the camera's right (-x), up and backward axes.
    Vec3 rows[3] = {rotation.rotate({-1, 0, 0}), rotation.rotate({0, 1, 0}),
                    -rotation.rotate({0, 0, 1})};
    Mat4 v;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) v.at(row, c) = rows[row][c];
        // Moves the camera's own position to the origin: a plain -position would be wrong once the
        // camera turns.
        v.at(row, 3) = -dot(rows[row], position);
    }
    return v;
}

Mat4 perspectiveMatrix(float fovYDegrees, float aspect, float nearZ, float farZ) {
    float f = 1.f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 p;
    // The default is the identity, and its 1 at (3, 3) would spoil w, which must be just -z.
    p.m.fill(0);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    // Depth maps to -1..1: with near 1 and far 3 these are -2 and -3, so z = -1 gives -1 / 1 and z
    // = -3 gives 3 / 3.
    p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    p.at(3, 2) = -1;
    return p;
}

// Leaves out the fourth row and any divide by w, so it suits model and view matrices, not a
// perspective one.
Vec3 transformPoint(const Mat4& m, Vec3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

Frustum Frustum::fromViewProjection(const Mat4& vp) {
    // Gribb-Hartmann: each plane is the last row plus or minus one of the others.
    Frustum f;
    // Pairs share a row: i = 2 and 3 both use row 1, giving w + y >= 0 and w - y >= 0.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = (i % 2 == 0) ? 1.f : -1.f;
        auto& p = f.planes[static_cast<std::size_t>(i)];
        for (int c = 0; c < 4; ++c)
            p[static_cast<std::size_t>(c)] = vp.at(3, c) + sign * vp.at(row, c);
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // With a unit normal the plane's value is a true distance, which intersectsSphere compares
        // with the radius.
        if (len > 0)
            for (float& v : p) v /= len;
    }
    return f;
}

// One plane with the sphere wholly behind it rejects it. A sphere just outside a corner can still
// pass, so true means "maybe visible".
bool Frustum::intersectsSphere(Vec3 c, float r) const {
    for (auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

}  // namespace rh
