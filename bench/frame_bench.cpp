// Cost of one frame of the runtime:
//   BM_Frame                 1,000 active components with a per-frame tick, 100 running sequences
//                            and 100 running tweens (target: at most 50 us median on one core)
//   BM_FrameInactiveObjects  the same with 100,000 inactive objects besides: half were active
//                            once (their components created, then deactivated), half never were;
//                            inactive objects should cost (next to) nothing a frame
#include <benchmark/benchmark.h>

#include "engine/scene/world.hpp"

namespace {

struct Ticker : rh::Component {
    float value = 0;
    void tick() override { value += world().time().deltaTime; }
};

struct Looper : rh::Component {
    int laps = 0;
    rh::Sequence loop() {
        for (;;) {
            co_await rh::Wait(0.05);
            ++laps;
        }
    }
};

void populate(rh::World& world) {
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.createObject("ticker" + std::to_string(i));
        o.add<Ticker>();
    }
    for (int i = 0; i < 100; ++i) {
        auto& o = world.createObject("looper" + std::to_string(i));
        auto& l = o.add<Looper>();
        l.startSequence(l.loop());
        world.tweens()
            .moveX(o, 10, 1.0f)
            .ease(rh::Ease::EaseInOutQuad)
            .loop(rh::LoopType::PingPong);
    }
}

void BM_Frame(benchmark::State& state) {
    rh::World world;
    populate(world);
    for (auto _ : state) world.frame(1.f / 60.f);
    state.counters["components"] = 1200;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameInactiveObjects(benchmark::State& state) {
    rh::World world;
    populate(world);
    std::vector<rh::SceneObject*> once;
    for (int i = 0; i < 100000; ++i) {
        auto& o = world.createObject("idle" + std::to_string(i));
        o.add<Ticker>();
        if (i % 2) {
            once.push_back(&o);
        } else {
            o.setActive(false);
        }
    }
    world.frame(1.f / 60.f);
    for (rh::SceneObject* o : once) o->setActive(false);
    world.frame(1.f / 60.f);
    for (auto _ : state) world.frame(1.f / 60.f);
    state.counters["inactive_objects"] = 100000;
}
BENCHMARK(BM_FrameInactiveObjects)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
