// One frame of the hardest level (level 8: five defenders, a goalkeeper, a kicker, the ball and
// a wall), headless, after Play is pressed, against the bare Bullet step of the same bodies plus
// the bare DetourCrowd update of the same agents on the same mesh (bench/bare_match.h).
//
//   BM_Level8Frame               Engine::Frame of 0.02 s with the defenders chasing the ball.
//   BM_Level8FrameVsBare         the engine's frame and the bare work, in alternating chunks of
//                                frames, in one run; "ratio" is the frame's cost over the bare
//                                work's, "bullet_us" and "crowd_us" the bare work's two parts.
//                                Target: at most 1.0.
//
// The ball keeps moving in reach of the defenders (bench/played_level.h); the run is skipped
// with an error if it reaches the goal or a border all the same.
#include <benchmark/benchmark.h>

#include "bench/bare_match.h"
#include "bench/played_level.h"

namespace {

constexpr int kLevel = 8;

void BM_Level8Frame(benchmark::State& state) {
    fg::bench::PlayedLevel level(fg::ShippedSessionOptions(), kLevel);
    if (!fg::bench::Ready(state, level)) return;
    for (auto _ : state) level.Frame();
    fg::bench::CheckStayed(state, level);
    state.counters["bodies"] = level.session().engine().physics().bodyCount();
}
BENCHMARK(BM_Level8Frame)->Unit(benchmark::kMicrosecond);

void BM_Level8FrameVsBare(benchmark::State& state) {
    fg::bench::PlayedLevel level(fg::ShippedSessionOptions(), kLevel);
    fg::bench::PlayedLevel twin(fg::ShippedSessionOptions(), kLevel);
    fg::bench::RunVsBare(state, level, twin);
}
BENCHMARK(BM_Level8FrameVsBare)->Unit(benchmark::kMillisecond);

}  // namespace
