// Raycast-wheel truck and trailer on flat ground, on the real physics library.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"

namespace rh {
namespace {

// Drives a truck, and in some tests a trailer, through the physics world and judges the outcome by
// poses, speeds and wheel angles. The description helpers build the same bodies on each call, so a
// test can compare the world with a fresh copy. TruckWorld lays the ground first, puts the truck
// on it and lets it settle; after that, input is set once and holds while fixed steps run. The
// pose helpers carry local points into world space, which is how the hitch gap is measured. The
// last test replays one scripted run and compares the raw bits.
constexpr float kPiF = 3.14159265f;

// Dividing by 360 rather than 180 gives half the angle in radians, as a quaternion needs. yaw(90)
// is about (0, 0.707, 0, 0.707) and turns +z into +x, so a positive yaw is a turn to the left
// here.
PhysQuat yaw(float degrees) {
    const float half = degrees * kPiF / 360.f;
    return {0, std::sin(half), 0, std::cos(half)};
}

// Holds for unit quaternions alone, since nothing here normalises q; another length would distort
// the vector as well as turn it.
PhysVec3 rotate(PhysQuat q, PhysVec3 v) {
    // v + 2w (u x v) + 2 u x (u x v)
    const PhysVec3 u{q.x, q.y, q.z};
    auto cross = [](PhysVec3 a, PhysVec3 b) {
        return PhysVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const PhysVec3 t = cross(u, v);
    const PhysVec3 tt = cross(u, t);
    return {v.x + 2 * (q.w * t.x + tt.x), v.y + 2 * (q.w * t.y + tt.y),
            v.z + 2 * (q.w * t.z + tt.z)};
}

// Rotates before adding the position, because local points are measured from the body's origin
// along its own axes.
PhysVec3 transform(const PhysPose& p, PhysVec3 local) {
    const PhysVec3 r = rotate(p.rotation, local);
    return {p.position.x + r.x, p.position.y + r.y, p.position.z + r.z};
}

float distance(PhysVec3 a, PhysVec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Local +z is the front of a body, so x and y of the result show how far it has turned and
// pitched.
PhysVec3 forwardOf(const PhysPose& p) {
    return rotate(p.rotation, {0, 0, 1});
}

// An 8 t two-axle truck. Wheels: front left (+x), front right, rear left, rear right; the front
// pair steers and the rear pair drives.
VehicleDesc truckDesc(PhysPose pose = {{0, 1.6f, 0}, {}}) {
    VehicleDesc d;
    d.pose = pose;
    d.mass = 8000;
    d.halfExtents = {1.2f, 0.8f, 3.f};
    d.centerOfMassOffset = {0, -0.4f, 0};
    d.engineForce = 40000;
    d.brakeForce = 80000;
    d.maxSteerDegrees = 30;
    d.steerSpeedDegrees = 120;
    d.userData = 1000;
    // The index order is a contract: i < 2 steers and i >= 2 drives below, and the steering tests
    // expect wheels 0 and 1 to turn. Reordering one array without the other would move wheels to
    // the wrong corners.
    const float xs[] = {1.f, -1.f, 1.f, -1.f};
    const float zs[] = {2.2f, 2.2f, -2.2f, -2.2f};
    for (int i = 0; i < 4; ++i) {
        WheelDesc w;
        w.connection = {xs[i], -0.6f, zs[i]};
        w.radius = 0.5f;
        w.suspensionRestLength = 0.5f;
        // Sets the ride height. At 9.81 m/s² each of the four wheels carries about 19.6 kN, and
        // 19600 / 180000 is roughly 0.11 m, the compression that the settling test subtracts.
        w.stiffness = 180000;
        w.damping = 15000;
        w.frictionSlip = 1.2f;
        w.steered = i < 2;
        w.driven = i >= 2;
        d.wheels.push_back(w);
    }
    return d;
}

// Each point is in its own body's space and lies beyond that body's box: 0.4 behind the truck and
// 0.5 ahead of the trailer. In line, the trailer's origin is 3.4 + 4.5 = 7.9 behind the truck's,
// with 0.9 between the boxes.
constexpr PhysVec3 kTruckHitch{0, -0.2f, -3.4f};
constexpr PhysVec3 kTrailerHitch{0, -0.2f, 4.5f};

TrailerDesc trailerDesc() {
    TrailerDesc d;
    d.mass = 6000;
    d.halfExtents = {1.2f, 1.f, 4.f};
    // Sits between the hitch at z = 4.5 and the axle at -2.5. At rest the axle carries 5/7 of the
    // weight and the hitch the other 2/7, so the trailer leans on the truck instead of tipping
    // backwards.
    d.centerOfMassOffset = {0, -0.3f, -0.5f};
    d.truckHitch = kTruckHitch;
    d.trailerHitch = kTrailerHitch;
    d.userData = 2000;
    // There is one axle, so the hitch is the other support. Steering, drive and friction slip keep
    // the defaults of WheelDesc.
    for (float x : {1.f, -1.f}) {
        WheelDesc w;
        w.connection = {x, -0.8f, -2.5f};
        w.radius = 0.5f;
        w.suspensionRestLength = 0.5f;
        w.stiffness = 200000;
        w.damping = 16000;
        d.wheels.push_back(w);
    }
    return d;
}

// Static slab whose top face is y = 0, 1 km square.
BodyId addGround(PhysicsWorld& world) {
    BodyDesc g;
    // A centre at -0.5 plus a half height of 0.5 gives the top at zero, which the ride height and
    // wheel height checks count on.
    g.pose.position = {0, -0.5f, 0};
    ColliderDesc c;
    c.halfExtents = {500, 0.5f, 500};
    g.colliders.push_back(c);
    g.friction = 0.9f;
    return world.createBody(g);
}

// A world with one truck already at rest. The ids belong to this world, so they must not be used
// with another one.
struct TruckWorld {
    PhysicsWorld world;
    VehicleId truck;
    BodyId chassis;

    TruckWorld() {
        addGround(world);
        // The default pose at 1.6 puts the attachments at 1.0, which is wheel radius plus rest
        // length. The springs start unloaded, and the truck sinks about 0.11 while it settles.
        truck = world.createVehicle(truckDesc());
        chassis = world.vehicleChassisBody(truck);
        settle();
    }
    void settle() { drive(0, 0, 0, 60); }
    // The input stays in force after the last step, so a test that steps the world directly
    // afterwards goes on with the same throttle, brake and steering.
    void drive(float throttle, float brake, float steer, int steps) {
        world.setVehicleInput(truck, throttle, brake, steer);
        for (int i = 0; i < steps; ++i) world.stepFixed();
    }
    PhysPose pose() const { return world.bodyPose(chassis); }
};

TEST(Vehicle, SettlesAtRideHeightOnAllWheelsWhereTheyWereAttached) {
    TruckWorld t;
    // Adds 60 steps to those of the constructor, so that the bounce has died down enough for the
    // tight speed limit.
    t.settle();
    // Wheel radius + compressed suspension + attachment height: a default suspension force
    // limit too low for 8 t would leave the chassis on the ground instead.
    EXPECT_NEAR(t.pose().position.y, 0.5f + 0.5f - 0.11f + 0.6f, 0.05f);
    EXPECT_LT(std::fabs(t.world.vehicleSpeedKmh(t.truck)), 0.1f);
    const VehicleDesc d = truckDesc();
    ASSERT_EQ(t.world.vehicleWheelCount(t.truck), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(t.world.vehicleWheelOnGround(t.truck, i));
        const PhysPose local = t.world.vehicleWheelLocalPose(t.truck, i);
        EXPECT_NEAR(local.position.x, d.wheels[i].connection.x, 1e-3f);
        EXPECT_NEAR(local.position.z, d.wheels[i].connection.z, 1e-3f);
        // With 0.5 of rest length and 0.11 of compression, the wheel centre hangs about 0.39 below
        // its attachment. The limit of 0.3 fails a suspension that has collapsed.
        EXPECT_LT(local.position.y, d.wheels[i].connection.y - 0.3f);
        const PhysPose world = t.world.vehicleWheelPose(t.truck, i);
        EXPECT_NEAR(world.position.y, 0.5f, 0.02f);  // the wheel centre is a radius up
    }
}

TEST(Vehicle, ThrottleAndSteerMoveItTheWayAsked) {
    struct Case {
        const char* name;
        float throttle, steer;
        int forwardSign;  // of the distance travelled along z
        int headingSign;  // of the heading's x after the run (right is -x)
    };
    const Case cases[] = {
        {"forward", 1, 0, +1, 0},
        {"reverse", -1, 0, -1, 0},
        {"forward right", 0.6f, 1, +1, -1},
        {"forward left", 0.6f, -1, +1, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no speed or steering angle is carried over from the one
        // before.
        TruckWorld t;
        const PhysPose start = t.pose();
        t.drive(c.throttle, 0, c.steer, 150);
        const PhysPose end = t.pose();
        const float dz = end.position.z - start.position.z;
        const float dx = end.position.x - start.position.x;
        const PhysVec3 heading = forwardOf(end);
        // Multiplying by the sign lets one limit serve both directions: in reverse, a dz of -8
        // times -1 is 8 and passes.
        EXPECT_GT(dz * static_cast<float>(c.forwardSign), 5.f);
        EXPECT_GT(t.world.vehicleSpeedKmh(t.truck) * static_cast<float>(c.forwardSign), 10.f);
        if (c.headingSign == 0) {
            EXPECT_LT(std::fabs(dx), 0.2f);
            EXPECT_LT(std::fabs(heading.x), 0.02f);
        } else {
            EXPECT_GT(heading.x * static_cast<float>(c.headingSign), 0.3f);
            EXPECT_GT(dx * static_cast<float>(c.headingSign), 1.f);
        }
        EXPECT_GT(heading.y, -0.1f);  // still upright
    }
}

// Steering of a wheel to the right, in degrees. Spin turns about the axle, so the axle's
// direction shows the steering alone.
float steerDegrees(const TruckWorld& t, std::size_t wheel) {
    // Uses the wheel's pose relative to the chassis, so the heading of the truck does not enter
    // the angle.
    const PhysVec3 axle = rotate(t.world.vehicleWheelLocalPose(t.truck, wheel).rotation, {1, 0, 0});
    // Steering 30 degrees to the right moves the axle from (1, 0, 0) to about (0.87, 0, 0.5), and
    // atan2(0.5, 0.87) gives +30. Left comes out negative.
    return std::atan2(axle.z, axle.x) * 180.f / kPiF;
}

TEST(Vehicle, OnlyTheSteeredWheelsTurn) {
    TruckWorld t;
    t.drive(0, 0, 1, 25);  // 30 degrees at up to 120 degrees per second, eased: about 0.45 s
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(steerDegrees(t, i), i < 2 ? 30.f : 0.f, 0.5f);
    }
}

TEST(Vehicle, SteeringEasesInAndOutNeverOvershootsAndFadesWithSpeed) {
    TruckWorld t;
    // Held full right from straight, then released: the angle moves one way only, its speed
    // grows and shrinks, and it comes back quicker than it went.
    auto follow = [&](float steer, float target) {
        // Holds the change of angle for each step until the target is reached or 60 steps have
        // passed, so its size is also the time taken.
        std::vector<float> steps;
        float last = steerDegrees(t, 0);
        for (int i = 0; i < 60 && std::fabs(last - target) > 1e-3f; ++i) {
            t.drive(0, 0, steer, 1);
            const float now = steerDegrees(t, 0);
            steps.push_back(now - last);
            last = now;
        }
        EXPECT_NEAR(last, target, 1e-3f);
        return steps;
    };
    // Set by the outward pass and read by the return pass, so the target 30 has to come before 0.
    std::size_t outSteps = 0;
    for (float target : {30.f, 0.f}) {
        SCOPED_TRACE(target);
        const float sign = target > 0 ? 1.f : -1.f;
        const std::vector<float> steps = follow(target > 0 ? 1.f : 0.f, target);
        // Stops the test before front, back and max_element are used on a list that may be empty,
        // or too short to show any easing.
        ASSERT_GE(steps.size(), 4u);
        // The steps are negative on the way back, so the comparison is made on a * sign. Of -1 and
        // -2.4 it picks -2.4, the quicker one.
        const float fastest = *std::max_element(
            steps.begin(), steps.end(), [&](float a, float b) { return a * sign < b * sign; });
        for (float s : steps) EXPECT_GE(s * sign, -1e-4f) << "it overshot or turned back";
        EXPECT_LT(steps.front() * sign, fastest * sign * 0.5f) << "no easing in";
        EXPECT_LT(steps.back() * sign, fastest * sign * 0.9f) << "no easing out";
        if (target > 0) {
            outSteps = steps.size();
            EXPECT_LE(outSteps, 30u) << "full lock within 0.6 s";
        } else {
            // Whole-number form of "under 80 percent of the steps": if going out took 25, coming
            // back may take at most 19.
            EXPECT_LT(steps.size() * 5, outSteps * 4) << "returns to straight quicker";
        }
    }

    // At speed the lock fades: to half at 45 km/h.
    for (int i = 0; i < 400 && t.world.vehicleSpeedKmh(t.truck) < 45; ++i) t.drive(1, 0, 0, 1);
    // The light throttle keeps the truck rolling while the wheels are given 50 steps to reach the
    // faded angle. Speed and angle are then both read after the last step.
    t.drive(0.2f, 0, 1, 50);
    const float kmh = t.world.vehicleSpeedKmh(t.truck);
    // The lock is 30 degrees at rest, 15 at 45 km/h and about 13.4 at 50 km/h.
    const float fade = 1.f / (1.f + (kmh / 45.f) * (kmh / 45.f));
    EXPECT_NEAR(steerDegrees(t, 0), 30.f * fade, 1.f) << kmh << " km/h";
    // A separate bound that does not use the formula, so an unfaded 30 degrees fails whatever
    // speed was measured.
    EXPECT_LT(steerDegrees(t, 0), 20.f);
}

TEST(Vehicle, BrakeStopsItAndOverridesThrottle) {
    TruckWorld t;
    t.drive(1, 0, 0, 150);
    // Without real speed the braking check below would pass on a truck that never moved.
    ASSERT_GT(t.world.vehicleSpeedKmh(t.truck), 20.f);
    t.drive(1, 1, 0, 150);
    EXPECT_LT(std::fabs(t.world.vehicleSpeedKmh(t.truck)), 0.5f);
    const float z = t.pose().position.z;
    // The throttle is now released, so this looks at the brake holding a standing truck.
    t.drive(0, 1, 0, 50);
    EXPECT_NEAR(t.pose().position.z, z, 0.05f);  // held, no creeping
}

TEST(Vehicle, TrailerFollowsAndStaysHitchedThroughTeleports) {
    enum class Move { TeleportVehicle, SetChassisPose };
    // Moving the vehicle and moving its chassis body must both carry the trailer along, so each
    // goes through the same checks in its own world.
    for (Move move : {Move::TeleportVehicle, Move::SetChassisPose}) {
        SCOPED_TRACE(move == Move::TeleportVehicle ? "teleportVehicle" : "setBodyPose");
        TruckWorld t;
        const TrailerId trailer = t.world.createTrailer(t.truck, trailerDesc());
        ASSERT_TRUE(trailer);
        EXPECT_EQ(t.world.vehicleTrailer(t.truck), trailer);
        const BodyId body = t.world.trailerBody(trailer);
        auto hitchGap = [&] {
            return distance(transform(t.pose(), kTruckHitch),
                            transform(t.world.bodyPose(body), kTrailerHitch));
        };
        // No step has run since createTrailer, so the creation itself has to place the trailer on
        // the hitch.
        EXPECT_LT(hitchGap(), 0.05f);

        const float startZ = t.world.bodyPose(body).position.z;
        // The maximum over the drive catches a joint that stretches for a moment and closes again
        // before the end.
        float worstGap = 0;
        // The slight steering bends truck and trailer out of line, so the move below has a
        // relative angle to preserve.
        t.world.setVehicleInput(t.truck, 1, 0, 0.3f);
        for (int i = 0; i < 250; ++i) {
            t.world.stepFixed();
            worstGap = std::max(worstGap, hitchGap());
        }
        EXPECT_LT(worstGap, 0.05f);
        EXPECT_GT(t.world.bodyPose(body).position.z - startZ, 10.f);
        for (std::size_t i = 0; i < t.world.trailerWheelCount(trailer); ++i)
            EXPECT_TRUE(t.world.trailerWheelPose(trailer, i).position.y < 0.6f);

        // The trailer keeps its pose relative to the truck, taken at the time of the move.
        const PhysPose truckBefore = t.pose();
        const PhysPose trailerBefore = t.world.bodyPose(body);
        // Lies off the origin on all three axes, so a wrong rotation of the trailer shows up as
        // well as a wrong position.
        const PhysVec3 probe{0.7f, 0.3f, -2.f};
        const PhysVec3 probeOnTruck{transform(trailerBefore, probe).x - truckBefore.position.x,
                                    transform(trailerBefore, probe).y - truckBefore.position.y,
                                    transform(trailerBefore, probe).z - truckBefore.position.z};
        const PhysPose target{{200, 1.6f, -100}, yaw(90)};
        if (move == Move::TeleportVehicle)
            t.world.teleportVehicle(t.truck, target);
        else
            t.world.setBodyPose(t.chassis, target);
        // The conjugate, which is the inverse for a unit quaternion; it takes the old heading out
        // of the world-space offset.
        const PhysQuat truckInv{-truckBefore.rotation.x, -truckBefore.rotation.y,
                                -truckBefore.rotation.z, truckBefore.rotation.w};
        // For a truck that faced +z, a point 10 behind it has the offset (0, 0, -10). After the
        // quarter turn that becomes (-10, 0, 0), so the point belongs at x = 190 beside a truck at
        // 200.
        const PhysVec3 expected =
            transform(target, rotate(truckInv, probeOnTruck));  // same point, new truck pose
        const PhysVec3 actual = transform(t.world.bodyPose(body), probe);
        EXPECT_LT(distance(actual, expected), 1e-3f);
        // Compared exactly, because the move has to clear the velocities and not just reduce them.
        EXPECT_EQ(t.world.linearVelocity(body), PhysVec3{});
        EXPECT_EQ(t.world.angularVelocity(t.chassis), PhysVec3{});
        EXPECT_LT(hitchGap(), 0.05f);

        t.world.setVehicleInput(t.truck, 1, 0, 0);
        for (int i = 0; i < 100; ++i) t.world.stepFixed();
        EXPECT_LT(hitchGap(), 0.05f);
        EXPECT_GT(t.pose().position.x, 203.f);  // drove off along its new forward (+x)
    }
}

TEST(Vehicle, RejectsBadDescriptionsAndGuardsItsBodies) {
    PhysicsWorld world;
    addGround(world);
    // Has to exist before the rejected calls, as their messages are counted below.
    LogCapture log;
    VehicleDesc noWheels = truckDesc();
    noWheels.wheels.clear();
    EXPECT_FALSE(world.createVehicle(noWheels));
    VehicleDesc badWheel = truckDesc();
    badWheel.wheels[2].radius = -1;
    EXPECT_FALSE(world.createVehicle(badWheel));
    EXPECT_EQ(log.count("physics: createVehicle: needs at least one wheel"), 1u);
    EXPECT_EQ(log.count("physics: createVehicle: wheel 2 has a negative or non-finite value"), 1u);

    const VehicleId truck = world.createVehicle(truckDesc());
    const BodyId chassis = world.vehicleChassisBody(truck);
    ASSERT_TRUE(world.createTrailer(truck, trailerDesc()));
    // The refusal must leave the first trailer in place; its body is looked up further down.
    EXPECT_FALSE(world.createTrailer(truck, trailerDesc()));  // one per vehicle
    world.destroyBody(chassis);                               // refused: owned by the vehicle
    EXPECT_TRUE(world.hasBody(chassis));
    world.setVehicleInput(truck, std::nanf(""), 5, -7);  // clamped: no throttle, full brake
    for (int i = 0; i < 30; ++i) world.stepFixed();
    // Also catches a NaN that got into the simulation, since a comparison with NaN is false and
    // fails the check.
    EXPECT_LT(std::fabs(world.vehicleSpeedKmh(truck)), 0.5f);

    // Read while the vehicle still exists, because the lookup goes through it.
    const BodyId trailerBody = world.trailerBody(world.vehicleTrailer(truck));
    world.destroyVehicle(truck);
    EXPECT_FALSE(world.hasBody(chassis));
    EXPECT_FALSE(world.hasBody(trailerBody));
    world.stepFixed();
}

// Builds a small level with a truck and trailer, drives a scripted route and returns every
// pose's bits after each step.
std::vector<std::uint32_t> scriptedRun(int steps) {
    PhysicsWorld world;
    addGround(world);
    // Puts crates at x = -6, -4, -2, 0, 2 and 4, ahead of the truck and beyond the gate. They are
    // created right after the ground, which the body ids recorded below depend on.
    for (int i = 0; i < 6; ++i) {
        BodyDesc crate;
        crate.mass = 50;
        crate.pose.position = {-6.f + 2.f * static_cast<float>(i), 0.5f, 25.f};
        ColliderDesc c;
        c.halfExtents = {0.5f, 0.5f, 0.5f};
        crate.colliders.push_back(c);
        world.createBody(crate);
    }
    TriggerDesc gate;
    gate.pose.position = {0, 1, 15};
    gate.halfExtents = {5, 2, 1};
    world.createTrigger(gate);
    const VehicleId truck = world.createVehicle(truckDesc());
    const TrailerId trailer = world.createTrailer(truck, trailerDesc());

    std::vector<std::uint32_t> bits;
    // Stores bit patterns, so even 0 and -0 count as different and no rounding can hide a drift.
    auto record = [&](const PhysPose& p) {
        for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                        p.rotation.z, p.rotation.w})
            bits.push_back(std::bit_cast<std::uint32_t>(f));
    };
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * PhysicsWorld::kFixedStep;
        // Every input is worked out from the step number, so both runs receive the same commands:
        // full throttle for 300 steps, then half reverse, with the brake on from step 451.
        world.setVehicleInput(truck, i < 300 ? 1.f : -0.5f, i > 450 ? 1.f : 0.f,
                              std::sin(t * 1.3f));
        world.stepFixed();
        // Ids are taken to count up from 1 in creation order: the ground is 1 and the six crates
        // are 2 to 7.
        for (std::uint32_t id = 1; id <= 7; ++id) record(world.bodyPose(BodyId{id}));
        record(world.bodyPose(world.vehicleChassisBody(truck)));
        record(world.bodyPose(world.trailerBody(trailer)));
        record(world.vehicleWheelPose(truck, 0));
        // Packs both event counts into one value; one trigger entry and three collisions give 103.
        bits.push_back(static_cast<std::uint32_t>(world.triggerEnters().size() * 100 +
                                                  world.collisionEnters().size()));
    }
    return bits;
}

TEST(Vehicle, IdenticalRunsAreBitIdentical) {
    const std::vector<std::uint32_t> first = scriptedRun(500);
    const std::vector<std::uint32_t> second = scriptedRun(500);
    // Fatal on purpose, because the loop indexes the second list by the size of the first.
    ASSERT_EQ(first.size(), second.size());
    // A step adds ten poses of seven values and one event count, 71 in all, so i / 71 is the step
    // of the first difference. Value 142 opens step 2, counted from zero.
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "first difference at value " << i;
}

}  // namespace
}  // namespace rh
