// `flickgoal sim` of 60 s of game time on level 1, start-up included, as a user runs it: the
// whole process, from exec to exit. Target: under 0.2 s of wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_Sim60SecondsOfLevel1(benchmark::State& state) {
    std::string command = std::string(FG_FLICKGOAL_BIN) + " sim --scene 1 --seconds 60 --script " +
                          FG_SOURCE_DIR + "/scenes/demo/level01.txt >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("flickgoal sim failed");
    }
}
BENCHMARK(BM_Sim60SecondsOfLevel1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
