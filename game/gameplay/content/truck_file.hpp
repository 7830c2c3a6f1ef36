// The truck file assets/trucks/trucks.xml read into plain data: handling and layout for the
// vehicle physics, the truck-local station view and fuel pipe, and the values the truck page
// shows. Every field and range is documented in the file itself; a bad file is rejected with
// one error line naming the file, the truck and the field. Truck-local frame: origin at the
// chassis box centre, +z forward, +y up (headings as in content_types.hpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/content/content_types.hpp"

namespace rh::content {

inline constexpr int kTruckFormatVersion = 1;
inline constexpr int kTruckCount = 5;

// What the truck page shows and uses (`TruckDetails`).
struct TruckDetails {
    int speed = 0;            // km/h
    int gallonsCapacity = 0;  // gallons
    int videoToUnlock = 0;    // rewarded videos that unlock truck 2
    int BuyCost = 0;          // coins, trucks 4 and 5
};

struct WheelData {
    Vec3 connection;  // top of the suspension, in the body's own frame
    bool steer = false;
    bool drive = false;
};

// Suspension of every wheel of the truck and of its trailer.
struct SuspensionData {
    float stiffness = 0;
    float damping = 0;  // relaxation
    float compression = 0;
    float restLength = 0;  // metres
    float travel = 0;      // metres
    float maxForce = 0;    // newtons per wheel
    float frictionSlip = 0;
    float rollInfluence = 0;
};

struct TrailerData {
    float mass = 0;
    Vec3 size;
    Vec3 hitch;         // hitch point on the truck, truck-local
    Vec3 trailerHitch;  // the same point on the trailer, trailer-local
    float wheelRadius = 0;
    float wheelWidth = 0;
    std::vector<WheelData> wheels;  // trailer-local, never steered or driven
};

struct TruckData {
    int number = 0;  // 1..5
    std::string displayName;
    TruckDetails details;
    float mass = 0;
    Vec3 chassisSize;  // x width, y height, z length
    float centerOfMassY = 0;
    float engineForce = 0;  // newtons in total at the drive wheels
    float brakeForce = 0;   // per wheel
    float maxSteer = 0;     // degrees
    float topSpeed = 0;     // km/h
    SuspensionData suspension;
    float wheelRadius = 0;
    float wheelWidth = 0;
    std::vector<WheelData> wheels;  // in the order the vehicle adds them
    TrailerData trailer;
    LocalPose cameraPoint;  // `t_CameraPoint`: fixed view while parked at a station
    LocalPose fuelPipe;     // `obj_PetrolPipe`
    float fuelPipeLength = 0;
    Vec3 paint;  // body colour, r g b in 0..1
};

// Reads and checks the truck file: exactly trucks 1..5, in order (index = number - 1).
std::optional<std::vector<TruckData>> loadTrucks(const std::filesystem::path& file,
                                                 std::string* error);
std::optional<std::vector<TruckData>> parseTrucksText(std::string_view text,
                                                      std::string_view fileLabel,
                                                      std::string* error);

// Height of the truck origin above flat ground with the suspension at rest: where the truck is
// put on a ground pose.
float truckRideHeight(const TruckData& truck);

}  // namespace rh::content
