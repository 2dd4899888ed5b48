// The reader of outside JSON on one object of 40,000 keys, against the library's own parser into
// a sorted map in the same run: the depth, duplicate-key and position checks should cost little
// beside it. (An insertion-ordered document looks each key up linearly and takes seconds here.)
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/json/json_reader.h"

namespace {

std::string ManyKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}";
}

const std::string& Text() {
    static const std::string text = ManyKeys(40000);
    return text;
}

void BM_JsonReader_40000Keys(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fg::ParseJson(Text(), "keys.json"));
}
BENCHMARK(BM_JsonReader_40000Keys)->Unit(benchmark::kMillisecond);

void BM_JsonReader_Baseline_LibraryParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
}
BENCHMARK(BM_JsonReader_Baseline_LibraryParse)->Unit(benchmark::kMillisecond);

}  // namespace
