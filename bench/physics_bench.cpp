// One fixed physics step of a level-sized world: terrain (a 257 x 257 height field, or a
// triangle-mesh road), 20 static boxes, 5 triggers and a truck with trailer driving a circle.
// Target for a full level: 40 us per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace rh {
namespace {

constexpr int kSamples = 257;
constexpr float kSpacing = 2.f;

float terrainHeight(float x, float z) {
    return 2.f + 2.f * std::sin(x / 40.f) * std::cos(z / 50.f);
}

ColliderDesc heightField() {
    ColliderDesc c;
    c.kind = ColliderKind::HeightField;
    c.samplesX = kSamples;
    c.samplesZ = kSamples;
    c.spacingX = kSpacing;
    c.spacingZ = kSpacing;
    c.minHeight = 0.f;
    c.maxHeight = 4.f;
    const float half = 0.5f * kSpacing * (kSamples - 1);
    std::vector<float> heights(kSamples * kSamples);
    for (int row = 0; row < kSamples; ++row)
        for (int col = 0; col < kSamples; ++col)
            heights[row * kSamples + col] =
                terrainHeight(col * kSpacing - half, row * kSpacing - half);
    c.heights = std::make_shared<const std::vector<float>>(std::move(heights));
    return c;
}

// The same surface as a triangle mesh, two triangles per grid cell.
ColliderDesc meshRoad() {
    ColliderDesc c;
    c.kind = ColliderKind::TriangleMesh;
    const float half = 0.5f * kSpacing * (kSamples - 1);
    for (int row = 0; row < kSamples; ++row)
        for (int col = 0; col < kSamples; ++col) {
            const float x = col * kSpacing - half, z = row * kSpacing - half;
            c.vertices.push_back({x, terrainHeight(x, z), z});
        }
    for (std::uint32_t row = 0; row + 1 < kSamples; ++row)
        for (std::uint32_t col = 0; col + 1 < kSamples; ++col) {
            const std::uint32_t i = row * kSamples + col;
            c.indices.insert(c.indices.end(),
                             {i, i + kSamples, i + 1, i + 1, i + kSamples, i + kSamples + 1});
        }
    return c;
}

WheelDesc wheel(float x, float y, float z, float stiffness, float damping) {
    WheelDesc w;
    w.connection = {x, y, z};
    w.radius = 0.5f;
    w.suspensionRestLength = 0.5f;
    w.stiffness = stiffness;
    w.damping = damping;
    return w;
}

struct Level {
    PhysicsWorld world;
    VehicleId truck;

    explicit Level(ColliderDesc terrain) {
        BodyDesc ground;
        ground.colliders.push_back(std::move(terrain));
        world.createBody(ground);
        for (int i = 0; i < 20; ++i) {
            BodyDesc wall;
            const float a = static_cast<float>(i) * 0.314f;
            wall.pose.position = {120.f * std::cos(a), 3.f, 120.f * std::sin(a)};
            ColliderDesc box;
            box.halfExtents = {2, 3, 0.5f};
            wall.colliders.push_back(box);
            world.createBody(wall);
        }
        for (int i = 0; i < 5; ++i) {
            TriggerDesc t;
            const float a = static_cast<float>(i) * 1.2566f;
            t.pose.position = {30.f * std::cos(a),
                               terrainHeight(30.f * std::cos(a), 30.f * std::sin(a)) + 1.f,
                               30.f * std::sin(a)};
            t.halfExtents = {4, 2, 4};
            world.createTrigger(t);
        }

        VehicleDesc v;
        v.pose.position = {0, terrainHeight(0, 0) + 1.8f, 0};
        v.mass = 8000;
        v.halfExtents = {1.2f, 0.8f, 3.f};
        v.centerOfMassOffset = {0, -0.4f, 0};
        v.engineForce = 40000;
        v.maxSpeedKmh = 40;
        for (float x : {1.f, -1.f})
            for (float z : {2.2f, -2.2f}) {
                WheelDesc w = wheel(x, -0.6f, z, 180000, 15000);
                w.steered = z > 0;
                w.driven = z < 0;
                v.wheels.push_back(w);
            }
        truck = world.createVehicle(v);
        TrailerDesc t;
        t.mass = 6000;
        t.halfExtents = {1.2f, 1.f, 4.f};
        t.truckHitch = {0, -0.2f, -3.4f};
        t.trailerHitch = {0, -0.2f, 4.5f};
        for (float x : {1.f, -1.f}) t.wheels.push_back(wheel(x, -0.8f, -2.5f, 200000, 16000));
        world.createTrailer(truck, t);

        world.setVehicleInput(truck, 1.f, 0.f, 0.3f);  // a circle that stays on the terrain
        for (int i = 0; i < 200; ++i) world.stepFixed();
    }
};

void runStep(benchmark::State& state, ColliderDesc terrain) {
    Level level(std::move(terrain));
    for (auto _ : state) level.world.stepFixed();
    // Shows the truck was still driving at the end of the run.
    state.counters["speed_kmh"] = level.world.vehicleSpeedKmh(level.truck);
}

void BM_PhysicsStepHeightField(benchmark::State& state) {
    runStep(state, heightField());
}
void BM_PhysicsStepMeshRoad(benchmark::State& state) {
    runStep(state, meshRoad());
}

// A fresh level per repetition and a minute of driving each: far longer, the circle drifts over
// the hills into the walls and the truck stands still.
BENCHMARK(BM_PhysicsStepHeightField)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepMeshRoad)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rh
