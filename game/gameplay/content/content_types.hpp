// Small value types shared by the level and truck data. Metres, y up. A heading (yaw) is in
// degrees about +y: yaw 0 faces +z and yaw 90 faces +x, i.e. a right-handed turn about +y
// applied to +z, so the forward vector is (sin yaw, 0, cos yaw) and the local x axis is
// (cos yaw, 0, -sin yaw).
#pragma once

#include <cmath>

#include "engine/core/math.hpp"

namespace rh::content {

using Vec2 = rh::Vec2;
using Vec3 = rh::Vec3;

// A pose on the ground: the point where the object stands and its heading.
struct Pose {
    Vec3 position;
    float yaw = 0;
};

// A pose relative to a truck, with all three angles in degrees (pitch about x, positive looks
// down; yaw about y; roll about z).
struct LocalPose {
    Vec3 position;
    float pitch = 0;
    float yaw = 0;
    float roll = 0;
};

inline Vec3 forwardFromYaw(float yawDegrees) {
    const float a = yawDegrees * 3.14159265358979f / 180.0f;
    return {std::sin(a), 0.0f, std::cos(a)};
}

}  // namespace rh::content
