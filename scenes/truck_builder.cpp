/*
 * Builds one truck from its data as an inactive tree of objects, and fills in the car controller's
 * description of the same vehicle. Sizes and masses are used twice, for the visible boxes and
 * rigid bodies and again for the description, so both must come from the same fields. Wheel
 * descriptions and wheel objects are appended in step, for truck and trailer alike. The truck
 * controller goes on last, since it refers to the trailer, camera point and fuel pipe made before
 * it.
 */
#include "scenes/truck_builder.hpp"

#include "engine/render/render_components.hpp"
#include "engine/simulation/vehicle.hpp"
#include "game/gameplay/level_geometry.hpp"
#include "game/gameplay/truck_controller.hpp"

namespace {

using rh::content::LocalPose;
using rh::content::SuspensionData;
using rh::content::WheelData;

// Serves truck and trailer with the same suspension data but each with its own mass: a stiffness
// of 10 becomes 50000 for a 5000 kg truck and 20000 for a 2000 kg trailer.
rh::WheelDesc wheelDesc(const WheelData& w, const SuspensionData& s, float radius, float bodyMass) {
    rh::WheelDesc d;
    d.connection = {w.connection.x, w.connection.y, w.connection.z};
    d.radius = radius;
    d.suspensionRestLength = s.restLength;
    d.suspensionTravel = s.travel;
    // The data gives stiffness and damping per kilogram of the body they carry.
    d.stiffness = s.stiffness * bodyMass;
    d.damping = s.damping * bodyMass;
    d.frictionSlip = s.frictionSlip;
    d.rollInfluence = s.rollInfluence;
    d.steered = w.steer;
    d.driven = w.drive;
    return d;
}

void setLocalPose(rh::SceneObject& o, const LocalPose& p) {
    o.setLocalPosition(p.position);
    o.setLocalEuler({p.pitch, p.yaw, p.roll});
}

rh::MeshRenderer& paint(rh::SceneObject& o, rh::MeshRef mesh, rh::Colour c) {
    auto& mr = o.add<rh::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.materials[0].colour = c;
    return mr;
}

// The tyre mesh sits on a child that holds the fixed quarter turn, so the returned wheel object
// can be posed freely without losing it.
rh::SceneObject& wheelObject(rh::World& world, rh::SceneObject& parent, const std::string& name,
                             float radius, float width) {
    auto& wheel = world.createObject(name, &parent);
    auto& tyre = world.createObject("Tyre", &wheel);
    tyre.setLocalEuler({0, 0, 90});  // the cylinder's axis along the axle
    paint(tyre, rh::makeCylinderMesh(radius, width, 12), {0.12f, 0.12f, 0.13f, 1});
    return wheel;
}

}  // namespace

rh::SceneObject& buildTruck(rh::World& world, const rh::content::TruckData& t) {
    auto& truck = world.createObject("Truck_" + std::to_string(t.number));
    truck.setTag("Player");
    truck.setActive(false);
    rh::Colour body{t.paint.x, t.paint.y, t.paint.z, 1};

    auto& chassis = truck.add<rh::RigidBody>();
    chassis.mass = t.mass;
    chassis.markExternal();

    // Visuals: chassis box, cab, wheels.
    auto& bodyMesh = world.createObject("Body", &truck);
    paint(bodyMesh, rh::makeBoxMesh(t.chassisSize), body);
    auto& cab = world.createObject("Cab", &truck);
    // The cab stands on the chassis with its front flush with the chassis front. For a chassis of
    // 2 x 1 x 6 it measures 1.9 x 1.1 x 1.8 and is centred at y 0.5 + 0.55 = 1.05 and z 3 - 0.9 =
    // 2.1.
    rh::Vec3 cabSize{t.chassisSize.x * 0.95f, t.chassisSize.y * 1.1f, t.chassisSize.z * 0.3f};
    cab.setLocalPosition(
        {0, t.chassisSize.y * 0.5f + cabSize.y * 0.5f, t.chassisSize.z * 0.5f - cabSize.z * 0.5f});
    paint(cab, rh::makeBoxMesh(cabSize), {body.r * 0.85f, body.g * 0.85f, body.b * 0.85f, 1});

    auto& camPoint = world.createObject("CameraPoint", &truck);
    setLocalPose(camPoint, t.cameraPoint);
    auto& pipe = world.createObject("FuelPipe", &truck);
    setLocalPose(pipe, t.fuelPipe);
    auto& pipeMesh = world.createObject("Pipe", &pipe);
    // The cylinder is laid along z and pushed forward by half its length, so the pipe starts at
    // the FuelPipe object's origin: a length of 3 spans z 0 to 3.
    pipeMesh.setLocalEuler({90, 0, 0});
    pipeMesh.setLocalPosition({0, 0, t.fuelPipeLength * 0.5f});
    paint(pipeMesh, rh::makeCylinderMesh(0.08f, t.fuelPipeLength, 8), {0.9f, 0.75f, 0.1f, 1});
    pipe.setActive(false);

    // Trailer: its own object and body, hitched by the car controller.
    auto& trailer = world.createObject("Trailer", &truck);
    // Half the summed lengths puts the trailer's front face against the chassis's rear: with
    // lengths of 6 and 8 the centre is at -7, and both faces are at -3.
    trailer.setLocalPosition({0, 0, -(t.chassisSize.z + t.trailer.size.z) * 0.5f});
    auto& trailerBody = trailer.add<rh::RigidBody>();
    trailerBody.mass = t.trailer.mass;
    trailerBody.markExternal();
    auto& box = world.createObject("Box", &trailer);
    paint(box, rh::makeBoxMesh(t.trailer.size), {0.86f, 0.86f, 0.82f, 1});

    auto& car = truck.add<rh::CarController>();
    rh::VehicleDesc& v = car.vehicle;
    v.mass = t.mass;
    v.halfExtents = {t.chassisSize.x * 0.5f, t.chassisSize.y * 0.5f, t.chassisSize.z * 0.5f};
    v.centerOfMassOffset = {0, t.centerOfMassY, 0};
    v.maxSuspensionForce = t.suspension.maxForce;
    v.engineForce = t.engineForce;
    // The data's brake force is multiplied by the wheel count: 3000 with six wheels gives 18000.
    v.brakeForce = t.brakeForce * static_cast<float>(t.wheels.size());
    v.maxSteerDegrees = t.maxSteer;
    v.maxSpeedKmh = t.topSpeed;
    for (std::size_t i = 0; i < t.wheels.size(); ++i) {
        v.wheels.push_back(wheelDesc(t.wheels[i], t.suspension, t.wheelRadius, t.mass));
        car.wheelObjects.emplace_back(
            &wheelObject(world, truck, "Wheel_" + std::to_string(i), t.wheelRadius, t.wheelWidth));
    }
    rh::TrailerDesc td;
    td.mass = t.trailer.mass;
    td.halfExtents = {t.trailer.size.x * 0.5f, t.trailer.size.y * 0.5f, t.trailer.size.z * 0.5f};
    td.maxSuspensionForce = t.suspension.maxForce;
    // With 18000 for a 6000 kg truck, a 2000 kg trailer gets 6000. The truck's mass must not be 0,
    // and its brake force must already be set.
    td.brakeForce = v.brakeForce * t.trailer.mass / t.mass;  // as hard per kilogram as the truck
    td.truckHitch = {t.trailer.hitch.x, t.trailer.hitch.y, t.trailer.hitch.z};
    td.trailerHitch = {t.trailer.trailerHitch.x, t.trailer.trailerHitch.y,
                       t.trailer.trailerHitch.z};
    for (std::size_t i = 0; i < t.trailer.wheels.size(); ++i) {
        td.wheels.push_back(
            wheelDesc(t.trailer.wheels[i], t.suspension, t.trailer.wheelRadius, t.trailer.mass));
        // Parented to the trailer, not the truck, so these wheels move with the trailer.
        car.trailerWheelObjects.emplace_back(
            &wheelObject(world, trailer, "TrailerWheel_" + std::to_string(i), t.trailer.wheelRadius,
                         t.trailer.wheelWidth));
    }
    // Assigned only once the wheels are in, because changes made to td after this would not reach
    // the car.
    car.trailer = td;
    car.trailerObject = rh::Ref<rh::SceneObject>(&trailer);

    auto& controller = truck.add<TruckController>();
    controller._trailor = rh::Ref<rh::SceneObject>(&trailer);
    controller.t_CameraPoint = rh::Ref<rh::SceneObject>(&camPoint);
    controller.obj_PetrolPipe = rh::Ref<rh::SceneObject>(&pipe);
    return truck;
}
