// Starting the push SDK.
//
//   BM_PushStart  a launch of a one-object scene and its first frame, with and without
//                 OneSignalManager on the object (a fresh install each time: the user id made
//                 and stored, the permission prompt shown), alternating in the same run.
//                 Counters: the mean of each in ms and what the push SDK adds. Target: under
//                 5 ms added (with the reminders' scheduling, measured beside it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/session.h"

namespace {

namespace fs = std::filesystem;

// A scene folder of one scene: an object with `components`.
fs::path SceneFolder(const std::string& name, const std::string& components) {
    fs::path dir = fs::temp_directory_path() / ("flickgoal-bench-" + name);
    fs::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["start.json"]})";
    std::ofstream(dir / "start.json")
        << R"({"objects": [{"name": "Start", "components": [)" << components << "]}]}";
    return dir;
}

double LaunchMs(const fs::path& scenes) {
    auto start = std::chrono::steady_clock::now();
    fg::SessionOptions options;
    options.scenesDir = scenes;
    fg::Session session(options);
    session.Launch(0);
    session.Frame(1.0 / 60, {});
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_PushStart(benchmark::State& state) {
    const fs::path without = SceneFolder("no-push", "");
    const fs::path with = SceneFolder("push", R"({"type": "OneSignalManager"})");
    double withoutMs = 0, withMs = 0;
    for (auto _ : state) {
        withoutMs += LaunchMs(without);
        withMs += LaunchMs(with);
    }
    double n = double(state.iterations());
    state.counters["without_ms"] = withoutMs / n;
    state.counters["with_push_ms"] = withMs / n;
    state.counters["push_adds_ms"] = (withMs - withoutMs) / n;
}
BENCHMARK(BM_PushStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
