// The launch.
//
//   BM_LaunchToLevelOne      `flickgoal sim` from build index 0 with the shipped settings and
//                            documents, as a user runs it (exec to exit): the per-game and common
//                            documents, the picture, the first run's two dialogs answered,
//                            the menu promotion closed as soon as it shows, level 1 on screen.
//                            Target: under 0.3 s of wall time.
//   BM_GameDataDocument1MiB  a per-game document of 1 MiB (about 20000 rows) read into rows and
//                            each value parsed as a number, as applying it does. Target: under
//                            20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/json.h"

namespace {

void BM_LaunchToLevelOne(benchmark::State& state) {
    std::string script = "/tmp/flickgoal-bench-launch.txt";
    std::ofstream(script) << "0.1 dialog no\n0.2 dialog yes\n0.34 click PromotionClose\n";
    std::string command = std::string(FG_FLICKGOAL_BIN) +
                          " sim --seconds 0.4 --prefs :memory: --trace scenes --script " + script +
                          " | grep -q 'scene load 1 level01'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("level 1 was not reached");
}
BENCHMARK(BM_LaunchToLevelOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

std::string MiBDocument() {
    std::string text = R"({"data": [)";
    for (int i = 0; text.size() < (1 << 20) - 100; ++i)
        text += std::string(i ? "," : "") + R"({"mkey": "AddDelay_lc", "mvalues": ")" +
                std::to_string(i % 97) + R"(.5"})";
    return text + "]}";
}

void BM_GameDataDocument1MiB(benchmark::State& state) {
    std::string text = MiBDocument();
    for (auto _ : state) {
        fg::GameDataRows rows = fg::ReadGameDataRows(text, 1 << 21);
        float sum = 0;
        for (const fg::GameDataRow& row : rows.rows) {
            float v = 0;
            fg::ParseFloat32(row.value, v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(rows.rows.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_GameDataDocument1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
