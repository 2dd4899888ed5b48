// Timed calls: n calls scheduled and fired through a queue holding about 100,000 pending calls.
// The time per call should grow with log n only.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/timed_calls.h"
#include "engine/core/trace.h"
#include "platform/registry.h"

namespace {

class Counter : public fg::Component {
public:
    void Tick() { ++ticks; }
    long ticks = 0;
};
const fg::Operation<Counter> kTick{"Tick", &Counter::Tick};

void NoDestroy(void*, fg::GameObject&) {}

void BM_TimedCalls(benchmark::State& state) {
    const long n = state.range(0);
    constexpr int kPending = 100000;
    constexpr double kStep = 1e-5;  // one call comes due per step on average
    for (auto _ : state) {
        fg::Tracer tracer;
        fg::TimedCalls calls(tracer, &NoDestroy, nullptr);
        Counter target;
        std::mt19937 random(42);
        std::uniform_real_distribution<float> delay(0, float(2 * kPending * kStep));
        double now = 0;
        for (int i = 0; i < kPending; ++i) calls.Schedule(target, kTick, delay(random));
        for (long i = 0; i < n; ++i) {
            now += kStep;
            calls.SetNow(now);
            calls.RunDue(now);
            calls.Schedule(target, kTick, delay(random));
        }
        benchmark::DoNotOptimize(target.ticks);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * (n + kPending));
}
BENCHMARK(BM_TimedCalls)
    ->RangeMultiplier(2)
    ->Range(125000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
