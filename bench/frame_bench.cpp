// Cost of one frame of the runtime: 1,000 active components with a per-frame tick, 100 running
// sequences and 100 running tweens (target: at most 50 us median per frame on one core).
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

void BM_Frame(benchmark::State& state) {
    rh::World world;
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
    for (auto _ : state) world.frame(1.f / 60.f);
    state.counters["components"] = 1200;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
