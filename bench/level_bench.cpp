// Driving figures: one physics step of a full level (terrain, roads, triggers, props, truck and
// trailer; target at most 40 us median), and the autopilot playing level 1 headless at the
// default frame step (target at least 500x real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "engine/simulation/physics_scene.hpp"
#include "game/gameplay/level_manager.hpp"
#include "game/state/static_variables.hpp"

namespace {

std::filesystem::path benchDataDir() {
    auto dir = std::filesystem::temp_directory_path() / "ridgehaul-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<GameApp> startGame() {
    Options o;
    o.headless = true;
    o.dataDir = benchDataDir();
    o.assetsDir = RH_BENCH_ASSETS_DIR;
    auto app = std::make_unique<GameApp>(o);
    std::string error;
    if (!app->start(&error)) return nullptr;
    return app;
}

void BM_FullLevelPhysicsStep(benchmark::State& state) {
    auto app = startGame();
    if (!app) return state.SkipWithError("game did not start");
    StaticVariables::iSelectedLevel = static_cast<int>(state.range(0));
    StaticVariables::iSelectedVehicle = 5;
    app->world().loadSceneNow("RidgeTheme");
    app->runFrames(30);  // settle on the road
    rh::PhysicsScene& physics = rh::PhysicsScene::of(app->world());
    auto* car = LevelManager::Instance()->trans_TruckSelected->get<rh::CarController>();
    car->externalDrive = rh::CarController::Drive{0.6f, 0, 0};
    if (state.range(1) == 0)
        for (auto _ : state) physics.step(rh::GameTime::kFixedStep);
    else  // the physics world alone, without the scene bindings
        for (auto _ : state) physics.physics().stepFixed();
}
BENCHMARK(BM_FullLevelPhysicsStep)
    ->Args({1, 0})
    ->Args({15, 0})
    ->Args({15, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AutopilotLevel1(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        auto app = startGame();
        if (!app) return state.SkipWithError("game did not start");
        auto start = std::chrono::steady_clock::now();
        AutoplayResult r = autoplayLevel(app->world(), 1, 1, 1.f / 60.f);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += app->world().time().time;
        if (!r.complete) state.SkipWithError("the autopilot did not finish level 1");
    }
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutopilotLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
