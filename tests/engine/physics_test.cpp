// Bodies, triggers, contacts and rays of the physics world, on the real physics library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"

namespace rh {
namespace {

// Quaternion for a turn about an axis, which must have unit length or the result is not a unit
// quaternion. Dividing by 360 and not 180 gives the half angle: for 90 degrees, sin and cos are
// both about 0.707.
PhysQuat axisAngle(PhysVec3 axis, float degrees) {
    const float half = degrees * 3.14159265f / 360.f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// Pose from a position, with the default rotation unless one is given.
PhysPose at(float x, float y, float z, PhysQuat q = {}) {
    return {{x, y, z}, q};
}

// The sizes are half extents, so {1, 1, 1} is a cube with 2 m edges. The offset is relative to the
// body frame.
ColliderDesc box(PhysVec3 half, PhysPose offset = {}) {
    ColliderDesc c;
    c.halfExtents = half;
    c.offset = offset;
    return c;
}

// One-box body. Mass 0 makes it static, as groundSlab relies on, and userData is the number that
// events and ray hits hand back.
BodyDesc boxBody(float mass, PhysPose pose, PhysVec3 half, std::uint64_t userData) {
    BodyDesc d;
    d.mass = mass;
    d.pose = pose;
    d.colliders.push_back(box(half));
    d.userData = userData;
    return d;
}

// Static slab whose top face is y = 0.
BodyDesc groundSlab(std::uint64_t userData = 1) {
    return boxBody(0.f, at(0, -0.5f, 0), {50, 0.5f, 50}, userData);
}

// 33 x 33 samples, 1 m apart in x and 2 m in z, all 0 except a 3 m plateau over x in [4, 12] and
// z in [-24, -8] (columns 20..28, rows 4..12).
BodyDesc plateauField(PhysPose pose) {
    // The grid is centred on the body: x = (col - 16) * 1 and z = (row - 16) * 2. Column 20 is
    // therefore x = 4 and row 12 is z = -8.
    ColliderDesc c;
    c.kind = ColliderKind::HeightField;
    c.samplesX = 33;
    c.samplesZ = 33;
    c.spacingX = 1.f;
    c.spacingZ = 2.f;
    c.minHeight = 0.f;
    c.maxHeight = 3.f;
    std::vector<float> heights(33 * 33, 0.f);
    // Samples are stored row by row, with x running fastest, so the index is row * samplesX + col.
    for (int row = 4; row <= 12; ++row)
        for (int col = 20; col <= 28; ++col) heights[row * 33 + col] = 3.f;
    c.heights = std::make_shared<const std::vector<float>>(std::move(heights));
    BodyDesc d;
    d.pose = pose;
    d.colliders.push_back(c);
    d.userData = 2;
    return d;
}

// A 40 m square of two triangles at y = 1.
BodyDesc meshFloor() {
    ColliderDesc c;
    c.kind = ColliderKind::TriangleMesh;
    c.vertices = {{-20, 1, -20}, {20, 1, -20}, {20, 1, 20}, {-20, 1, 20}};
    // Both triangles are wound so that their normals point up, towards the boxes dropped on them.
    c.indices = {0, 2, 1, 0, 3, 2};
    BodyDesc d;
    d.colliders.push_back(c);
    d.userData = 3;
    return d;
}

// The fixed step is 0.02 s, as the 2.5 m/s check in KinematicOnAndOff shows, so 50 steps are one
// second.
void step(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.stepFixed();
}

float speed(PhysVec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(PhysicsBodies, BoxComesToRestOnEachGroundKind) {
    // Where a box is dropped, and the height of its centre at rest: the surface height plus its
    // half extent of 0.5.
    struct Drop {
        float x, z, restY;
    };
    struct Case {
        const char* name;
        BodyDesc ground;
        std::vector<Drop> drops;
    };
    // Rest heights by ground: the slab gives 0 + 0.5, the lowered field 3 - 1 + 0.5 = 2.5 on the
    // plateau and 0 - 1 + 0.5 = -0.5 off it, and the mesh 1 + 0.5 = 1.5. Swapped rows and columns
    // or a shifted origin would put a box at the wrong height.
    const Case cases[] = {
        {"box", groundSlab(), {{0, 0, 0.5f}}},
        // Lowered by 1 m: the plateau must be where its rows and columns say, at its height.
        {"height field", plateauField(at(0, -1, 0)), {{8, -16, 2.5f}, {-8, 8, -0.5f}}},
        {"triangle mesh", meshFloor(), {{3, -2, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        ASSERT_TRUE(world.createBody(c.ground));
        std::vector<BodyId> boxes;
        // Bodies are created in the order of the drops, so boxes[i] belongs to c.drops[i] in the
        // checks below.
        for (const Drop& d : c.drops)
            boxes.push_back(
                world.createBody(boxBody(10, at(d.x, d.restY + 0.3f, d.z), {0.5f, 0.5f, 0.5f}, 9)));
        // Four seconds are ample for a fall of 0.3 m and for the box to settle.
        step(world, 200);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const PhysPose pose = world.bodyPose(boxes[i]);
            EXPECT_NEAR(pose.position.y, c.drops[i].restY, 0.02f);
            EXPECT_NEAR(pose.position.x, c.drops[i].x, 0.02f);
            EXPECT_NEAR(pose.position.z, c.drops[i].z, 0.02f);
            // The height alone could match while a box is still moving, so its speed has to be
            // near zero too.
            EXPECT_LT(speed(world.linearVelocity(boxes[i])), 0.05f);
        }
    }
}

TEST(PhysicsBodies, OffsetCollidersAndCentreOfMassKeepTheBodyFrame) {
    PhysicsWorld world;
    world.createBody(groundSlab());
    // An L of two boxes whose body frame is not at either box; it lands on the lower one.
    BodyDesc d;
    d.mass = 20;
    d.pose = at(0, 4, 0);
    d.colliders.push_back(box({1, 0.25f, 1}, at(0, -1, 0)));
    d.colliders.push_back(box({0.25f, 0.5f, 0.25f}, at(0, 0, 0)));
    // The centre of mass lies 0.8 m below the body origin. Poses must still be given and reported
    // for the origin.
    d.centerOfMass = {0, -0.8f, 0};
    const BodyId id = world.createBody(d);
    ASSERT_TRUE(id);
    // Reading back the centre of mass instead would give 4 - 0.8 = 3.2 here.
    EXPECT_NEAR(world.bodyPose(id).position.y, 4.f, 1e-5f);
    step(world, 200);
    // The lower box reaches 1 + 0.25 = 1.25 m below the origin, so the origin rests at that
    // height.
    EXPECT_NEAR(world.bodyPose(id).position.y, 1.25f, 0.02f);

    // A static body with one offset collider reports the pose it was given.
    const PhysPose tilted = at(10, 2, 3, axisAngle({0, 0, 1}, 30));
    const BodyId wall = world.createBody([&] {
        BodyDesc w = boxBody(0, tilted, {1, 1, 1}, 5);
        // The collider sits 1 m along the tilted local y axis. If that offset leaked into the
        // pose, both x and y would differ from the values given.
        w.colliders[0].offset = at(0, 1, 0);
        return w;
    }());
    const PhysPose back = world.bodyPose(wall);
    EXPECT_NEAR(back.position.x, 10.f, 1e-5f);
    EXPECT_NEAR(back.position.y, 2.f, 1e-5f);
    EXPECT_NEAR(back.rotation.z, tilted.rotation.z, 1e-5f);
    EXPECT_NEAR(back.rotation.w, tilted.rotation.w, 1e-5f);
}

TEST(PhysicsBodies, InvalidDescriptionsAreRejectedWithOneLine) {
    struct Case {
        const char* name;
        // Breaks one thing in an otherwise valid body, or swaps in a field or mesh and breaks
        // that, so a refusal has a single cause.
        std::function<void(BodyDesc&)> spoil;
    };
    const Case cases[] = {
        {"no collider", [](BodyDesc& d) { d.colliders.clear(); }},
        {"negative mass", [](BodyDesc& d) { d.mass = -1; }},
        {"nan position", [](BodyDesc& d) { d.pose.position.x = std::nanf(""); }},
        {"zero rotation",
         [](BodyDesc& d) {
             // A quaternion of length zero is no rotation and cannot be normalised.
             d.pose.rotation = {0, 0, 0, 0};
         }},
        {"flat box", [](BodyDesc& d) { d.colliders[0].halfExtents.y = 0; }},
        {"height field sample count",
         [](BodyDesc& d) {
             d = plateauField({});
             // The samples are shared and const, so the case changes a copy and hands the
             // description a new array.
             auto fewer = *d.colliders[0].heights;
             fewer.pop_back();
             d.colliders[0].heights = std::make_shared<const std::vector<float>>(fewer);
         }},
        {"height out of range",
         [](BodyDesc& d) {
             d = plateauField({});
             auto raised = *d.colliders[0].heights;
             // The field declares heights from 0 to 3, which 7 exceeds.
             raised[5] = 7.f;
             d.colliders[0].heights = std::make_shared<const std::vector<float>>(raised);
         }},
        {"mesh index out of range",
         [](BodyDesc& d) {
             d = meshFloor();
             // With four vertices the last valid index is 3, so 4 is the first one out of range.
             d.colliders[0].indices[4] = 4;
         }},
        {"mesh index count",
         [](BodyDesc& d) {
             d = meshFloor();
             // Five indices do not make whole triangles.
             d.colliders[0].indices.pop_back();
         }},
        {"dynamic mesh",
         [](BodyDesc& d) {
             d = meshFloor();
             d.mass = 5;
         }},
    };
    PhysicsWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDesc d = boxBody(1, at(0, 1, 0), {1, 1, 1}, 0);
        c.spoil(d);
        // A new capture for each case, so the count below takes in one createBody call and nothing
        // earlier.
        LogCapture log;
        EXPECT_FALSE(world.createBody(d));
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // Searching backwards from position 0 can match at the start only, which makes this a
        // prefix test.
        EXPECT_EQ(lines[0].text.rfind("physics: createBody: ", 0), 0u) << lines[0].text;
    }
    // Stepping afterwards would trip over anything a refused description had left behind in the
    // world.
    step(world, 2);
}

TEST(PhysicsBodies, UnknownIdsLogAndReturnNeutralValues) {
    PhysicsWorld world;
    const BodyId gone = world.createBody(boxBody(1, at(0, 1, 0), {1, 1, 1}, 0));
    world.destroyBody(gone);
    // Capturing starts after the destroy, so the six lines expected below match the six calls made
    // with unknown ids.
    LogCapture log;
    EXPECT_EQ(world.bodyPose(gone), PhysPose{});
    world.setBodyPose(gone, at(1, 2, 3));
    world.setLinearVelocity(BodyId{77}, {1, 0, 0});
    world.destroyTrigger(TriggerId{3});
    world.setVehicleInput(VehicleId{1}, 1, 0, 0);
    EXPECT_EQ(world.vehicleSpeedKmh(VehicleId{1}), 0.f);
    EXPECT_EQ(log.lines().size(), 6u);
    // The first body of a world gets id 1, and the message must name it.
    EXPECT_TRUE(log.contains("physics: bodyPose: unknown body 1"));
    EXPECT_FALSE(world.hasBody(gone));
}

TEST(PhysicsBodies, TeleportZeroesVelocitiesForDynamicAndKinematic) {
    PhysicsWorld world;
    world.createBody(groundSlab());
    const BodyId dyn = world.createBody(boxBody(5, at(0, 3, 0), {0.5f, 0.5f, 0.5f}, 7));
    BodyDesc kin = boxBody(5, at(5, 3, 0), {0.5f, 0.5f, 0.5f}, 8);
    // The mass stays at 5: the flag, not a mass of 0, is what makes this body kinematic.
    kin.kinematic = true;
    const BodyId kinId = world.createBody(kin);

    world.setLinearVelocity(dyn, {10, 5, -3});
    world.setAngularVelocity(dyn, {1, 2, 3});
    step(world, 5);
    const PhysPose target = at(-4, 6, 2, axisAngle({0, 1, 0}, 90));
    world.setBodyPose(dyn, target);
    // A jump of 95 m. Read as motion over one step of 0.02 s it would be 4750 m/s, enough to throw
    // anything it touched.
    world.setBodyPose(kinId, at(100, 3, 0));
    EXPECT_EQ(world.linearVelocity(dyn), PhysVec3{});
    EXPECT_EQ(world.angularVelocity(dyn), PhysVec3{});
    const PhysPose now = world.bodyPose(dyn);
    EXPECT_NEAR(now.position.x, -4.f, 1e-5f);
    EXPECT_NEAR(now.position.y, 6.f, 1e-5f);
    // q and -q are the same rotation, so the sign may differ after the round trip.
    EXPECT_NEAR(std::fabs(now.rotation.y), std::fabs(target.rotation.y), 1e-5f);

    world.stepFixed();
    // One step of gravity only, and no velocity made up from the kinematic body's jump.
    EXPECT_NEAR(world.linearVelocity(dyn).y, PhysicsWorld::kGravity * PhysicsWorld::kFixedStep,
                1e-4f);
    EXPECT_NEAR(world.linearVelocity(dyn).x, 0.f, 1e-6f);
    EXPECT_EQ(world.linearVelocity(kinId), PhysVec3{});
    EXPECT_NEAR(world.bodyPose(kinId).position.x, 100.f, 1e-5f);
}

TEST(PhysicsBodies, KinematicOnAndOff) {
    PhysicsWorld world;
    world.createBody(groundSlab());
    const BodyId id = world.createBody(boxBody(5, at(0, 3, 0), {0.5f, 0.5f, 0.5f}, 7));
    world.setKinematic(id, true);
    EXPECT_TRUE(world.isKinematic(id));
    step(world, 50);
    EXPECT_NEAR(world.bodyPose(id).position.y, 3.f, 1e-6f);  // no gravity

    // Moved kinematically it carries the velocity of its motion and pushes a resting box.
    const BodyId resting = world.createBody(boxBody(1, at(2, 0.5f, 0), {0.5f, 0.5f, 0.5f}, 9));
    // At 0.6 m the box clears the ground by 0.1 m, yet its side still faces the resting box.
    world.setBodyPose(id, at(0, 0.6f, 0));
    step(world, 20);
    // The target moves 0.05 m per step, from x = 0 to x = 2. The leading face ends at 2.5, so the
    // resting box, which began at x = 2, must have been pushed along.
    for (int i = 1; i <= 40; ++i) {
        world.moveKinematic(id, at(0.05f * static_cast<float>(i), 0.6f, 0));
        world.stepFixed();
    }
    // 0.05 m in a step of 0.02 s is 2.5 m/s.
    EXPECT_NEAR(world.linearVelocity(id).x, 2.5f, 1e-3f);
    EXPECT_GT(world.bodyPose(resting).position.x, 2.5f);

    world.setKinematic(id, false);
    EXPECT_FALSE(world.isKinematic(id));
    // Set well away from the pushed box and 3 m up, so that the fall ends on bare ground.
    world.setBodyPose(id, at(-5, 3, 0));
    step(world, 10);
    EXPECT_LT(world.linearVelocity(id).y, -1.f);
    step(world, 150);
    EXPECT_NEAR(world.bodyPose(id).position.y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, DisabledBodyLeavesTheWorldAndComesBack) {
    PhysicsWorld world;
    world.createBody(groundSlab());
    const BodyId id = world.createBody(boxBody(1, at(0, 0.5f, 0), {0.5f, 0.5f, 0.5f}, 7));
    world.setEnabled(id, false);
    // The ray stops at y = 0.8, above the ground but below the box top at y = 1, so only the box
    // could be hit.
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, 0.8f, 0}).has_value());
    step(world, 20);
    EXPECT_NEAR(world.bodyPose(id).position.y, 0.5f, 1e-5f);  // not simulated either
    world.setEnabled(id, true);
    EXPECT_TRUE(world.raycast({0, 5, 0}, {0, 0.8f, 0}).has_value());
}

// Box falling past the corner of a trigger turned 45 degrees about z: the bounds meet several
// steps before the shapes do, and only the shapes count.
TEST(PhysicsTriggers, EnterFiresOnceWhenTheShapesMeetNotTheBounds) {
    PhysicsWorld world;
    // A cube of half extent 1 turned by 45 degrees is a diamond in x and y, with its corners about
    // 1.414 from the centre.
    const float reach = std::sqrt(2.f);  // the trigger is |x| + |y| <= reach
    TriggerDesc t;
    t.pose = at(0, 0, 0, axisAngle({0, 0, 1}, 45));
    t.halfExtents = {1, 1, 1};
    t.userData = 42;
    const TriggerId trigger = world.createTrigger(t);
    const float h = 0.25f, x = 1.f;
    const BodyId body = world.createBody(boxBody(1, at(x, 2.5f, 0), {h, h, h}, 7));

    // With x = 1 the x test holds from the start (0.75 < 1.414), so the bounds meet once the
    // centre falls below 1.414 + 0.25 = 1.664.
    auto boundsMeet = [&](PhysVec3 c) { return c.x - h < reach && c.y - h < reach; };
    // Tests the point of the box nearest the trigger centre against the diamond. The clamp to 0
    // covers a box that straddles an axis. At x = 1 this gives 0.75 + (y - 0.25) < 1.414, so the
    // shapes meet only below about y = 0.914.
    auto shapesMeet = [&](PhysVec3 c) {
        return std::max(0.f, std::fabs(c.x) - h) + std::max(0.f, std::fabs(c.y) - h) < reach;
    };
    int firstBounds = -1, firstShapes = -1;
    std::vector<int> eventSteps;
    for (int i = 0; i < 60; ++i) {
        world.stepFixed();
        const PhysVec3 c = world.bodyPose(body).position;
        if (firstBounds < 0 && boundsMeet(c)) firstBounds = i;
        if (firstShapes < 0 && shapesMeet(c)) firstShapes = i;
        // The list is read after each step, since it covers the enters of the latest step.
        for (const TriggerEvent& e : world.triggerEnters()) {
            EXPECT_EQ(e.trigger, trigger);
            EXPECT_EQ(e.body, body);
            EXPECT_EQ(e.triggerUserData, 42u);
            EXPECT_EQ(e.bodyUserData, 7u);
            eventSteps.push_back(i);
        }
    }
    ASSERT_GE(firstBounds, 0);
    // Without a gap of a few steps, an event raised by the bounds could pass for one raised by the
    // shapes.
    ASSERT_GE(firstShapes - firstBounds, 3) << "set-up must show bounds overlapping early";
    ASSERT_EQ(eventSteps.size(), 1u);
    // Contacts are found at the start of a step, so the event may trail the pose by one step.
    EXPECT_GE(eventSteps[0], firstShapes);
    EXPECT_LE(eventSteps[0], firstShapes + 1);
    EXPECT_LT(world.bodyPose(body).position.y, -3.f);  // fell through: no contact response

    // A new overlap is a new enter.
    world.setBodyPose(body, at(x, 2.5f, 0));
    // The teleport put the body back clear of the trigger with zero velocity, so the second fall
    // repeats the first.
    int enters = 0;
    for (int i = 0; i < 60; ++i) {
        world.stepFixed();
        enters += static_cast<int>(world.triggerEnters().size());
    }
    EXPECT_EQ(enters, 1);
}

TEST(PhysicsTriggers, KinematicBodiesEnterStaticOnesNever) {
    PhysicsWorld world;
    TriggerDesc t;
    t.halfExtents = {2, 2, 2};
    t.userData = 5;
    const TriggerId trigger = world.createTrigger(t);
    world.createBody(boxBody(0, at(0, 0, 0), {1, 1, 1}, 6));  // static, inside from the start
    BodyDesc kin = boxBody(1, at(10, 0, 0), {0.5f, 0.5f, 0.5f}, 8);
    kin.kinematic = true;
    const BodyId mover = world.createBody(kin);

    std::vector<TriggerEvent> events;
    for (int i = 0; i < 30; ++i) {
        // Moves from x = 9.5 to x = -5, in through one side of the trigger and out of the other.
        world.moveKinematic(mover, at(10.f - 0.5f * static_cast<float>(i + 1), 0, 0));
        world.stepFixed();
        events.insert(events.end(), world.triggerEnters().begin(), world.triggerEnters().end());
    }
    // One event for many steps of overlap, and none for the static body, whose user data is 6.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bodyUserData, 8u);

    // Moving the trigger onto the body, which has left it, is a new enter.
    world.setTriggerPose(trigger, at(-5, 0, 0));
    world.stepFixed();
    // The enter may come in either of the two steps, so they are added up and must make one. The
    // static body stays outside the moved trigger, which covers x from -7 to -3.
    std::size_t again = world.triggerEnters().size();
    world.stepFixed();
    again += world.triggerEnters().size();
    EXPECT_EQ(again, 1u);
}

TEST(PhysicsCollisions, EnterFiresOncePerNewContactWithBothUserData) {
    PhysicsWorld world;
    const BodyId ground = world.createBody(groundSlab(100));
    const BodyId lower = world.createBody(boxBody(5, at(0, 2, 0), {0.5f, 0.5f, 0.5f}, 200));
    std::vector<CollisionEvent> events;
    // Gathers the events of every step, because reading the list after the last step would miss an
    // impact in an earlier one.
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            world.stepFixed();
            events.insert(events.end(), world.collisionEnters().begin(),
                          world.collisionEnters().end());
        }
    };
    run(150);
    // The box lies on the ground for much of the run, but a lasting contact must not be reported
    // again.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bodyA, ground);
    EXPECT_EQ(events[0].bodyB, lower);
    EXPECT_EQ(events[0].userDataA, 100u);
    EXPECT_EQ(events[0].userDataB, 200u);
    EXPECT_GT(events[0].impulse, 0.f);
    EXPECT_NEAR(events[0].point.y, 0.f, 0.15f);  // a step's fall may sink in before the contact

    events.clear();
    // Falls onto the lower box, whose contact with the ground goes on and must not appear among
    // the new events.
    const BodyId upper = world.createBody(boxBody(5, at(0, 3, 0), {0.4f, 0.4f, 0.4f}, 300));
    run(150);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bodyA, lower);
    EXPECT_EQ(events[0].bodyB, upper);

    // Destroying a touching body mid-contact is safe and raises nothing.
    events.clear();
    world.destroyBody(upper);
    run(5);
    EXPECT_TRUE(events.empty());
}

TEST(PhysicsQueries, RaycastHitsBodiesButNotTriggers) {
    PhysicsWorld world;
    world.createBody(plateauField({}));
    const BodyId crate = world.createBody(boxBody(0, at(-8, 1, 8), {1, 1, 1}, 77));
    TriggerDesc t;
    // The trigger spans y = 4 to 6, right in the path of the ray to the crate below it.
    t.pose = at(-8, 5, 8);
    t.halfExtents = {3, 1, 3};
    world.createTrigger(t);

    auto hit = world.raycast({-8, 10, 8}, {-8, -10, 8});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, crate);
    EXPECT_EQ(hit->userData, 77u);
    EXPECT_NEAR(hit->point.y, 2.f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
    // The ray runs 20 m down from y = 10 and meets the crate top at y = 2: 8 / 20 = 0.4.
    EXPECT_NEAR(hit->fraction, 0.4f, 1e-4f);

    const BodyId ignore[] = {crate};
    // With the crate ignored, the same ray goes on to the flat part of the field, whose user data
    // is 2.
    hit = world.raycast({-8, 10, 8}, {-8, -10, 8}, ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userData, 2u);
    EXPECT_NEAR(hit->point.y, 0.f, 1e-3f);

    hit = world.raycast({8, 10, -16}, {8, -10, -16});  // onto the plateau
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.f, 1e-3f);

    // The field ends at x = 16, so the first ray meets nothing. The second has no length and must
    // count as a miss.
    EXPECT_FALSE(world.raycast({100, 10, 0}, {100, -10, 0}));
    EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 1, 0}));
}

}  // namespace
}  // namespace rh
