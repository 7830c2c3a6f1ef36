// The chase camera: where it sits, where it aims, and how it follows turns and jumps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_components.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"
#include "engine/ui/ui_layout.hpp"

namespace rh {
namespace {

constexpr float kDt = 1.f / 60.f;

float yawOf(Vec3 v) {
    return std::atan2(v.x, v.z) * kRadToDeg;
}

float yawGap(float a, float b) {
    float d = std::fmod(a - b + 540.f, 360.f) - 180.f;
    return std::fabs(d);
}

struct Chase {
    World world;
    SceneObject& target = world.createObject("Target");
    SceneObject& camera = world.createObject("Camera");
    FollowCamera& follow = camera.add<FollowCamera>();

    Chase() {
        follow.target = Ref<SceneObject>(&target);
        follow.snap();
    }
    // Moves the target along its forward at `speed` m/s (negative: backwards) for `seconds`.
    void drive(float speed, float seconds) {
        for (int i = 0; i < std::lround(seconds / kDt); ++i) {
            target.setWorldPosition(target.worldPosition() + target.forward() * (speed * kDt));
            world.frame(kDt);
        }
    }
    // Where the camera's line of sight meets the aim height above the target.
    Vec3 aimPoint() const {
        const Vec3 from = camera.worldPosition(), dir = camera.forward();
        const float t = (target.worldPosition().y + follow.lookHeight - from.y) / dir.y;
        return from + dir * t;
    }
    // Drives a circle to the left at `speed` m/s turning `rate` degrees a second.
    void circle(float speed, float rate, float seconds) {
        for (int i = 0; i < std::lround(seconds / kDt); ++i) {
            target.setWorldRotation(target.worldRotation() *
                                    Quat::axisAngle({0, 1, 0}, rate * kDt));
            target.setWorldPosition(target.worldPosition() + target.forward() * (speed * kDt));
            world.frame(kDt);
        }
    }
    // How far right of the view's centre line the target shows, in metres at its depth.
    float targetRight() const {
        const Vec3 d = target.worldPosition() - camera.worldPosition();
        return dot(d, camera.worldRotation().rotate({-1, 0, 0}));
    }
    Vec3 flatOffset() const {
        Vec3 d = camera.worldPosition() - target.worldPosition();
        d.y = 0;
        return d;
    }
};

TEST(FollowCamera, SitsBehindAndAboveAndAimsAheadOfTheWayItGoes) {
    Chase c;
    const float restAhead = dot(c.aimPoint() - c.target.worldPosition(), c.target.forward());
    EXPECT_NEAR(length(c.flatOffset()), c.follow.distance, 1e-3f);
    EXPECT_NEAR(c.camera.worldPosition().y, c.follow.height, 1e-3f);
    EXPECT_GT(restAhead, 1.f) << "the road ahead shows from a standstill";

    c.drive(15, 6);
    EXPECT_NEAR(yawGap(yawOf(c.flatOffset()), yawOf(c.target.forward())), 180.f, 0.5f);
    // Left behind a little at speed (smoothing), never ahead of its place.
    EXPECT_GT(length(c.flatOffset()), c.follow.distance);
    EXPECT_LT(length(c.flatOffset()), c.follow.distance + 5);
    const float ahead = dot(c.aimPoint() - c.target.worldPosition(), c.target.forward());
    EXPECT_GT(ahead, restAhead + 5) << "it aims further ahead at speed";
    EXPECT_LT(ahead, c.follow.lookAhead + 1);

    c.drive(-3, 4);  // reversing: it stays behind the nose instead of swinging round
    EXPECT_NEAR(yawGap(yawOf(c.flatOffset()), yawOf(c.target.forward())), 180.f, 0.5f);
}

TEST(FollowCamera, SwingsRoundABendSmoothlyAndStartsAgainAfterAJump) {
    Chase c;
    c.drive(15, 3);
    c.target.setWorldEuler({0, 90, 0});  // an abrupt right angle
    float worstTurn = 0, worstMove = 0;
    for (int i = 0; i < 240; ++i) {
        const float yaw = yawOf(c.camera.forward());
        const Vec3 pos = c.camera.worldPosition();
        c.drive(15, kDt);
        worstTurn = std::max(worstTurn, yawGap(yawOf(c.camera.forward()), yaw));
        worstMove = std::max(worstMove, length(c.camera.worldPosition() - pos));
    }
    EXPECT_LT(worstTurn, 3.f) << "degrees in one frame";
    EXPECT_LT(worstMove, 1.f) << "metres in one frame";
    EXPECT_NEAR(yawGap(yawOf(c.flatOffset()), yawOf(c.target.forward())), 180.f, 3.f);

    c.target.setWorldPosition({500, 0, 500});  // a resume or a reset moves the target
    c.world.frame(kDt);
    EXPECT_NEAR(length(c.flatOffset()), c.follow.distance, 1e-3f);
}

TEST(FollowCamera, EnabledAgainItGlidesBackFromAFixedView) {
    Chase c;
    c.drive(10, 2);
    c.follow.setEnabled(false);  // a station's fixed view, while the truck is parked
    c.camera.setWorldPosition(c.target.worldPosition() + Vec3{8, 4, 8});
    c.camera.setWorldEuler({15, -140, 0});
    c.target.setWorldPosition(c.target.worldPosition() + Vec3{0, 0, 6});  // parked a bit on
    c.world.frame(kDt);
    const Vec3 held = c.camera.worldPosition();
    c.follow.setEnabled(true);
    Vec3 last = held;
    const float yaw = yawOf(c.camera.forward());
    c.world.frame(kDt);
    EXPECT_LT(yawGap(yawOf(c.camera.forward()), yaw), 5.f) << "no jump in the aim";
    float worstMove = 0;
    for (int i = 0; i < 180; ++i) {
        c.drive(10, kDt);
        worstMove = std::max(worstMove, length(c.camera.worldPosition() - last));
        last = c.camera.worldPosition();
    }
    EXPECT_LT(worstMove, 1.5f) << "metres in one frame";
    EXPECT_NEAR(yawGap(yawOf(c.flatOffset()), yawOf(c.target.forward())), 180.f, 2.f);
}

TEST(FollowCamera, InATurnItTrailsSwingsOutAndAimsIntoTheBendSoTheTargetMovesAcrossTheView) {
    Chase plain, leading;
    leading.follow.turnLead = 2;
    leading.follow.sway = 4;
    for (Chase* c : {&plain, &leading}) {
        c->drive(12, 3);
        EXPECT_NEAR(c->targetRight(), 0, 0.05f) << "centred on a straight";
        c->circle(12, 15, 4);  // a left bend of about 46 m radius
    }
    EXPECT_GT(leading.targetRight(), plain.targetRight() + 2) << "towards the outside of the bend";
    // Still behind the way it goes, a little round the bend from its heading.
    const float behind = yawGap(yawOf(leading.flatOffset()), yawOf(leading.target.forward()));
    EXPECT_GT(behind, 150.f);
    EXPECT_LT(behind, 178.f);
}

TEST(FollowCamera, ATallWindowSeesTheTargetFromHigherUp) {
    Chase wide, tall;
    setUiScreenSize(tall.world, {720, 1280});
    wide.follow.snap();
    tall.follow.snap();
    EXPECT_GT(tall.camera.worldPosition().y, wide.camera.worldPosition().y * 1.3f);
    EXPECT_GT(tall.aimPoint().z, wide.aimPoint().z) << "and aims further ahead";
}

// The camera's vertical field of view by the window's shape: as set in a wide window; a narrower
// one keeps the least width across and grows in height instead, up to 120 degrees.
TEST(CameraView, ANarrowWindowKeepsItsWidthAcross) {
    const float tanHalf31 = std::tan(31 * kDegToRad);
    const struct {
        float minAcross, aspect, expected;
    } cases[] = {
        {0, 16.f / 9, 60},
        {0, 21.f / 9, 60},
        {0, 4.f / 3, 2 * std::atan(std::tan(30 * kDegToRad) * 16 / 9 * 3 / 4) * kRadToDeg},
        {62, 4.f / 3, 60},
        {62, 9.f / 16, 2 * std::atan(tanHalf31 * 16 / 9) * kRadToDeg},
        {62, 0.2f, 120},
    };
    for (const auto& c : cases) {
        Camera cam;
        cam.minHorizontalFieldOfView = c.minAcross;
        EXPECT_NEAR(cam.viewFieldOfView(c.aspect), c.expected, 0.01f)
            << "at least " << c.minAcross << " across, aspect " << c.aspect;
    }
}

}  // namespace
}  // namespace rh
