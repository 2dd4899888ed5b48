// The autoplay bot on the shipped levels.
//
//   BM_AutoplayAttempt/N   one attempt at level N with the flick the search tries first (a fresh
//                          session, the level built, Play, the swipe, frames until the result or
//                          8 s of game time); the counter `game_s` is the game time it ran.
//                          Target: under 50 ms.
//   BM_AutoplaySolve/N     the search at level N with seed 1 until it wins; `attempts` is how
//                          many it took. Target: well under 2 s.
#include <benchmark/benchmark.h>

#include "app/autoplay_command.h"

namespace {

void BM_AutoplayAttempt(benchmark::State& state) {
    fg::FlickSearch search(fg::ShippedSessionOptions(), int(state.range(0)));
    fg::Flick first = search.Solve(1, 1).best.flick;
    double gameTime = 0;
    for (auto _ : state) gameTime = search.Play(first).endTime;
    state.counters["game_s"] = gameTime;
}
BENCHMARK(BM_AutoplayAttempt)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void BM_AutoplaySolve(benchmark::State& state) {
    fg::FlickSearch search(fg::ShippedSessionOptions(), int(state.range(0)));
    fg::LevelOutcome outcome;
    for (auto _ : state) outcome = search.Solve(200, 1);
    if (!outcome.won) state.SkipWithError("the level was not won");
    state.counters["attempts"] = outcome.attempts;
}
BENCHMARK(BM_AutoplaySolve)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
