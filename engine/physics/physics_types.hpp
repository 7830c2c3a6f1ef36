// Plain value types of the physics layer. They know nothing of the scene graph or of the
// physics library behind it. Conventions: metres, kilograms, seconds, right-handed, y up; a
// vehicle's forward is +z of its chassis (so its right is -x).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rh {

struct PhysVec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const PhysVec3&, const PhysVec3&) = default;
};

struct PhysQuat {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const PhysQuat&, const PhysQuat&) = default;
};

struct PhysPose {
    PhysVec3 position;
    PhysQuat rotation;
    friend bool operator==(const PhysPose&, const PhysPose&) = default;
};

// Handles; value 0 is "none". Values are never reused within one world.
struct BodyId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};
struct TriggerId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TriggerId, TriggerId) = default;
};
struct VehicleId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(VehicleId, VehicleId) = default;
};
struct TrailerId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TrailerId, TrailerId) = default;
};

enum class ColliderKind { Box, HeightField, TriangleMesh };

// One collision shape of a body, placed by `offset` relative to the body's pose.
// Height field: `heights` holds samplesX * samplesZ values, row by row (index = z * samplesX + x);
// the grid is centred on the collider origin in x and z, and a value h lies at y = h in collider
// space. Values outside [minHeight, maxHeight] are rejected.
// Triangle mesh: `indices` holds three entries per triangle. Height fields and meshes are for
// static or kinematic bodies only. Height samples are shared with the body (a level's terrain is
// large, and every copy of a collider would copy it); all other data is copied in.
struct ColliderDesc {
    ColliderKind kind = ColliderKind::Box;
    PhysPose offset;
    PhysVec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box

    int samplesX = 0, samplesZ = 0;  // HeightField
    float spacingX = 1.f, spacingZ = 1.f;
    float minHeight = 0.f, maxHeight = 0.f;
    std::shared_ptr<const std::vector<float>> heights;

    std::vector<PhysVec3> vertices;  // TriangleMesh
    std::vector<std::uint32_t> indices;
};

struct BodyDesc {
    float mass = 0.f;  // 0 makes a static body (or a kinematic one with `kinematic`)
    bool kinematic = false;
    PhysPose pose;
    std::vector<ColliderDesc> colliders;
    // Body-space point a dynamic body turns about; static bodies ignore it.
    PhysVec3 centerOfMass;
    float friction = 0.5f;
    float restitution = 0.f;
    std::uint64_t userData = 0;
};

// Box volume that reports bodies entering it; it has no contact response.
struct TriggerDesc {
    PhysPose pose;
    PhysVec3 halfExtents{0.5f, 0.5f, 0.5f};
    std::uint64_t userData = 0;
};

struct TriggerEvent {
    TriggerId trigger;
    BodyId body;
    std::uint64_t triggerUserData = 0;
    std::uint64_t bodyUserData = 0;
};

struct CollisionEvent {
    BodyId bodyA, bodyB;
    std::uint64_t userDataA = 0, userDataB = 0;
    PhysVec3 point;       // deepest contact point, world space
    float impulse = 0.f;  // largest impulse the solver applied at a contact point this step (N s)
};

struct RaycastHit {
    PhysVec3 point;
    PhysVec3 normal;
    float fraction = 0.f;  // 0 at `from`, 1 at `to`
    BodyId body;
    std::uint64_t userData = 0;
};

// A raycast wheel. Wheel i of a description keeps index i in every call.
struct WheelDesc {
    PhysVec3 connection;  // top of the suspension, chassis space
    float radius = 0.5f;
    float suspensionRestLength = 0.4f;
    float suspensionTravel = 0.f;  // how far it may compress; 0 means the rest length
    float stiffness = 50000.f;     // N/m
    float damping = 5000.f;        // N s/m
    float frictionSlip = 1.2f;     // tyre grip: friction force per unit of wheel load
    float rollInfluence = 0.1f;    // 1 is physical; lower keeps tall vehicles upright
    bool steered = false;
    bool driven = false;
};

struct VehicleDesc {
    PhysPose pose;  // of the chassis frame
    float mass = 1500.f;
    PhysVec3 halfExtents{1.f, 0.5f, 2.f};  // chassis box, centred on the chassis frame
    PhysVec3 centerOfMassOffset;           // chassis space
    std::vector<WheelDesc> wheels;
    float maxSuspensionForce = 0.f;   // per wheel, N; 0 means four times the full vehicle weight
    float engineForce = 8000.f;       // N at full throttle, shared by the driven wheels
    float brakeForce = 12000.f;       // N at full brake, shared by all wheels
    float rollingResistance = 200.f;  // N braking undriven wheels, so a coasting vehicle stops
    // With the throttle released the engine holds back the driven wheels with this share of
    // engineForce, and below holdSpeedKmh the brakes hold the vehicle still: an idle vehicle
    // stops and stays stopped.
    float engineBraking = 0.5f;
    float holdSpeedKmh = 2.f;
    float maxSteerDegrees = 35.f;
    // Steering turns toward the requested angle at up to steerSpeedDegrees per second (0 turns
    // at once), gaining and losing that speed over steerRampSeconds, so a short tap turns the
    // wheels only a little and a held key turns them smoothly; it returns to straight twice as
    // fast. Lock and steering speed fade with speed, to half at steerFadeKmh (0: no fade).
    float steerSpeedDegrees = 120.f;
    float steerRampSeconds = 0.2f;
    float steerFadeKmh = 45.f;
    float maxSpeedKmh = 0.f;  // engine cut-off forward and in reverse; 0 means none
    float friction = 0.5f;
    float restitution = 0.f;
    std::uint64_t userData = 0;
};

// A towed body on its own raycast wheels (none driven or steered), hitched by a ball joint. It is
// created aligned with the truck, placed so that both hitch points meet; it brakes with the truck.
struct TrailerDesc {
    float mass = 4000.f;
    PhysVec3 halfExtents{1.f, 1.f, 4.f};
    PhysVec3 centerOfMassOffset;  // trailer space
    std::vector<WheelDesc> wheels;
    float maxSuspensionForce = 0.f;
    float brakeForce = 8000.f;        // N at the truck's full brake, shared by the trailer wheels
    float rollingResistance = 100.f;  // N
    PhysVec3 truckHitch;              // truck chassis space
    PhysVec3 trailerHitch;            // trailer space
    float friction = 0.5f;
    float restitution = 0.f;
    std::uint64_t userData = 0;
};

}  // namespace rh
