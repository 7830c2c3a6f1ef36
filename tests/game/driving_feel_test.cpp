// How the shipped trucks drive, each built by the truck builder and run on the real physics
// library on open ground: brakes, engine braking and the hold, steering taps, and the trailer.
// Every case prints its figures, one line per truck.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"
#include "game/gameplay/content/truck_file.hpp"
#include "scenes/truck_builder.hpp"
#include "tests/support/shipped_trucks.hpp"

namespace {

// Feeds fixed throttle, brake and steering values into a simulated world and measures what the
// truck does. Each Drive has a world of its own, so runs share no state and a test builds another
// one whenever it needs a truck at rest. The constructor loads the ground and truck and lets the
// suspension settle before the first reading. After that hold, reach and stop advance time through
// frame, one sixtieth of a second per call. The tests turn speeds, positions and headings into
// rates, distances and angles, print them and hold them to limits.
constexpr float kStep = 1.f / 60.f;
// Degrees in one radian, to convert the result of atan2.
constexpr float kDegrees = 57.2957795f;

// One truck on a 4 km square rising `grade` metres per metre along +z, the way it faces.
class Drive {
  public:
    explicit Drive(const rh::content::TruckData& data, float grade = 0) {
        // The callback captures data and grade by reference, so it may run only while this
        // constructor does. loadSceneNow below has to run it before returning, since truck_ is
        // used straight afterwards.
        world_.registerScene("Ground", [&](rh::World& w) {
            // Two triangles: wheel rays against one huge box are imprecise.
            auto& ground = w.createObject("Ground");
            rh::ColliderDesc c;
            c.kind = rh::ColliderKind::TriangleMesh;
            // Height of the far edge, with the near edge as far below zero: a grade of 0.08 gives
            // 160 m at z = 2000 and -160 m at z = -2000.
            const float h = 2000 * grade;
            c.vertices = {{-2000, -h, -2000}, {2000, -h, -2000}, {2000, h, 2000}, {-2000, h, 2000}};
            // Both triangles are wound so that the right-hand rule gives a normal pointing up;
            // swapping two indices would turn a face downwards.
            c.indices = {0, 2, 1, 0, 3, 2};
            ground.add<rh::StaticCollider>().colliders.push_back(c);
            truck_ = &buildTruck(w, data);
            const float z = grade == 0 ? -1500.f : 0.f;  // long straight ahead on the flat
            // Starts 0.1 m above its ride height, so the truck drops onto the ground instead of
            // beginning inside it.
            truck_->setLocalPosition({0, grade * z + rh::content::truckRideHeight(data) + 0.1f, z});
            truck_->setActive(true);
        });
        world_.loadSceneNow("Ground");
        car_ = truck_->get<rh::CarController>();
        trailer_ = world_.find("Trailer");
        hold(0, 0, 0, 1.5f);  // settle on the suspension
    }

    void frame(float throttle, float brake, float steer) {
        // Set again before each step, so the world always advances with this frame's values.
        car_->externalDrive = rh::CarController::Drive{throttle, brake, steer};
        world_.frame(kStep);
    }
    void hold(float throttle, float brake, float steer, float seconds) {
        // Rounds to the nearest frame, because a quotient such as 1.5 s / kStep may land just
        // under 90 and truncation would lose a frame. A 0.1 s tap is 6 frames.
        for (int i = 0; i < std::lround(seconds / kStep); ++i) frame(throttle, brake, steer);
    }
    void reach(float kmh) {
        // Full throttle for at most 3600 frames, one minute. A truck that cannot get to kmh is
        // left at the speed it has, so a caller that needs the true figure reads speed()
        // afterwards.
        for (int i = 0; i < 60 * 60 && speed() < kmh; ++i) frame(1, 0, 0);
    }
    // Frames until the speed is below 0.5 km/h (at most `limit` seconds); the seconds it took.
    float stop(float brake, float limit) {
        float t = 0;
        // The absolute value makes rolling backwards count as moving too. If the truck does not
        // stop, the result is about `limit`, which the callers that check the time set well above
        // what they accept.
        for (; std::fabs(speed()) > 0.5f && t < limit; t += kStep) frame(0, brake, 0);
        return t;
    }

    float speed() const { return car_->speedKmh(); }
    rh::Vec3 position() const { return truck_->worldPosition(); }
    float heading() const { return headingOf(*truck_); }  // degrees, positive to the left
    float trailerAngle() const { return heading() - headingOf(*trailer_); }

  private:
    static float headingOf(const rh::SceneObject& o) {
        rh::Vec3 f = o.forward();
        // Uses only the horizontal part of the forward direction, so pitch on a grade does not
        // matter: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
        return std::atan2(f.x, f.z) * kDegrees;
    }
    rh::World world_;
    rh::SceneObject* truck_ = nullptr;
    rh::SceneObject* trailer_ = nullptr;
    rh::CarController* car_ = nullptr;
};

// Leaves out height, so movement on the suspension does not count as distance travelled.
float flatDistance(rh::Vec3 a, rh::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Compares average rates. Stopping from 40 km/h in the full 3 s allowed is 13.3 km/h per second,
// which passes only if reversing gains no more than about 5.3.
TEST(DrivingFeel, BrakesStopTheTruckFarHarderThanReverseAcceleratesIt) {
    for (const auto& data : shippedTrucks()) {
        SCOPED_TRACE(data.displayName);
        Drive braking(data);
        braking.reach(40);
        // Read back because reach ends on the first frame at or above 40, or at its time limit.
        const float from = braking.speed();
        const rh::Vec3 start = braking.position();
        const float seconds = braking.stop(1, 10);
        const float metres = flatDistance(start, braking.position());
        // A second truck, so that reversing is timed from rest.
        Drive reversing(data);
        reversing.hold(-1, 0, 0, 1.5f);
        // Speed is negative in reverse; the sign is turned to make the two rates comparable.
        const float reverseRate = -reversing.speed() / 1.5f;  // km/h per second
        const float brakeRate = from / seconds;
        std::printf(
            "truck %d  brake 40 -> 0 in %.2f s over %.1f m (%.1f km/h/s); reverse %.1f km/h/s\n",
            data.number, seconds, metres, brakeRate, reverseRate);
        EXPECT_LE(seconds, 3.f);
        EXPECT_LE(metres, 15.f);
        EXPECT_GE(brakeRate, 2.5f * reverseRate);
    }
}

TEST(DrivingFeel, AReleasedTruckSlowsToAStopAndStaysStopped) {
    for (const auto& data : shippedTrucks()) {
        SCOPED_TRACE(data.displayName);
        Drive flat(data);
        flat.reach(30);
        const float seconds = flat.stop(0, 30);
        const rh::Vec3 stopped = flat.position();
        flat.hold(0, 0, 0, 30);
        const float creep = flatDistance(stopped, flat.position());
        // Stopped with the brake on a grade either way, then released.
        float slopeCreep = 0;
        // The truck faces +z in both runs, so it points uphill on the first grade and downhill on
        // the second. The larger creep of the two is kept.
        for (float grade : {0.08f, -0.08f}) {
            Drive slope(data, grade);
            slope.stop(1, 10);
            const rh::Vec3 held = slope.position();
            slope.hold(0, 0, 0, 30);
            slopeCreep = std::max(slopeCreep, flatDistance(held, slope.position()));
        }
        std::printf(
            "truck %d  released at 30 km/h stops in %.1f s; then moves %.4f m in 30 s on "
            "the flat, %.4f m on an 8 %% grade\n",
            data.number, seconds, creep, slopeCreep);
        EXPECT_LE(seconds, 12.f);
        EXPECT_LT(creep, 0.01f);
        EXPECT_LT(slopeCreep, 0.05f);
    }
}

TEST(DrivingFeel, ASteeringTapNudgesTheHeadingAndSettlesWithoutSwinging) {
    for (const auto& data : shippedTrucks()) {
        SCOPED_TRACE(data.displayName);
        Drive d(data);
        d.reach(40);
        const float before = d.heading();
        // Full right lock for 6 frames at half throttle; the throttle then stays the same, so only
        // the steering changes.
        d.hold(0.5f, 0, 1, 0.1f);
        float rate = 0;
        int reversals = 0;
        for (int i = 0; i < 90; ++i) {  // 1.5 s after the release
            const float h = d.heading();
            d.frame(0.5f, 0, 0);
            const float now = (d.heading() - h) / kStep;  // degrees per second
            // rate holds the last turning speed above 0.2 degrees per second, so jitter around
            // zero is not taken for a swing. Rates of -3, 0.1, -1 count none; -3, -0.1, 0.5 count
            // one, at 0.5.
            if (rate * now < 0 && std::fabs(now) > 0.2f) ++reversals;
            if (std::fabs(now) > 0.2f) rate = now;
        }
        const float turned = d.heading() - before;
        const float settled = d.heading();
        d.hold(0.5f, 0, 0, 2.5f);
        const float drift = std::fabs(d.heading() - settled);

        Drive slow(data);
        slow.reach(15);
        const float slowBefore = slow.heading();
        // Throttle goes on below 15 km/h and off above it, which keeps the truck near that speed
        // during the one-second turn.
        for (int i = 0; i < 60; ++i) slow.frame(slow.speed() < 15 ? 0.6f : 0, 0, 1);
        // Headings fall when turning right, so before minus after is positive here.
        const float heldTurn = slowBefore - slow.heading();
        std::printf(
            "truck %d  0.1 s tap at 40 km/h turns %.2f deg, then %.3f deg in 2.5 s, %d "
            "swings; a 1 s full turn at 15 km/h %.1f deg\n",
            data.number, -turned, drift, reversals, heldTurn);
        EXPECT_LT(std::fabs(turned), 1.5f);
        EXPECT_LT(turned, 0.f) << "a right tap turns right";
        EXPECT_EQ(reversals, 0) << "the heading swings back";
        EXPECT_LT(drift, 0.05f);
        EXPECT_GT(heldTurn, 10.f) << "held, the steering still turns the truck briskly";
    }
}

TEST(DrivingFeel, TheTrailerRunsStraightAndStaysBehindUnderHardBraking) {
    for (const auto& data : shippedTrucks()) {
        SCOPED_TRACE(data.displayName);
        Drive straight(data);
        straight.reach(60);
        straight.hold(0.3f, 0, 1, 0.4f);  // a swerve, then straight on
        // Four seconds for the swerve to die out, not measured; the worst angle is taken over the
        // 20 s that follow.
        straight.hold(0.6f, 0, 0, 4);
        float straightWorst = 0;
        for (int i = 0; i < 60 * 20; ++i) {
            straight.frame(0.6f, 0, 0);
            straightWorst = std::max(straightWorst, std::fabs(straight.trailerAngle()));
        }

        Drive curve(data);
        // Aims a little below top speed, because reach would spend its whole minute on a target
        // the truck cannot attain.
        curve.reach(data.topSpeed - 2);
        curve.hold(0.5f, 0, 0.3f, 2);
        float brakingWorst = 0;
        for (int i = 0; i < 60 * 6; ++i) {
            // Keeps the same steering as before the braking, so the trailer is already at an angle
            // when the brakes go on.
            curve.frame(0, 1, 0.3f);
            brakingWorst = std::max(brakingWorst, std::fabs(curve.trailerAngle()));
        }
        std::printf(
            "truck %d  trailer on the straight after a swerve within %.3f deg; braking "
            "hard in a bend from %.0f km/h within %.1f deg\n",
            data.number, straightWorst, data.topSpeed, brakingWorst);
        EXPECT_LT(straightWorst, 0.5f);
        EXPECT_LT(brakingWorst, 20.f) << "the trailer must not jackknife";
    }
}

}  // namespace
