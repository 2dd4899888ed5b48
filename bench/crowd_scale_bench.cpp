// The frame's cost as the defenders grow in number: level 8 with its five defenders replaced by
// N (1, 10, 50, 200, 500) on a grid in front of the goal, the nearest to the ball first, against
// the bare work of the same match (bench/bare_match.h), as BM_Level8FrameVsBare weighs it.
//
//   BM_DefendersFrameVsBare/N    "frame_us" and "bare_us" per frame, "ratio" of the two; the
//                                crowd's own cost (its update, most of it obstacle avoidance)
//                                is the bare work's "crowd_us", apart from its "bullet_us".
//                                Target: the ratio no higher at 500 than at 10.
//
// The generated level is written to a temporary folder beside links to the shipped prefabs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/bare_match.h"
#include "bench/played_level.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr float kSpacing = 0.8f;  // m between defenders: two agents' radii
constexpr float kHalfWidth = 12;  // m either side of the middle of the pitch
constexpr float kNearRow = 5.5f;  // m, the row nearest the kick spot
constexpr float kFarRow = 18.5f;  // m, the row before the goalkeeper

// Grid places in front of the goal, the nearest to the kick spot first.
std::vector<fg::Vector3> Places(int count) {
    std::vector<fg::Vector3> places;
    for (float z = kNearRow; z <= kFarRow; z += kSpacing)
        for (float x = -kHalfWidth; x <= kHalfWidth; x += kSpacing) places.push_back({x, 0, z});
    std::stable_sort(places.begin(), places.end(), [](fg::Vector3 a, fg::Vector3 b) {
        return fg::Vector3::Distance(a, fg::bench::kSpot) <
               fg::Vector3::Distance(b, fg::bench::kSpot);
    });
    places.resize(std::min(places.size(), std::size_t(count)));
    return places;
}

// Level 8 with `count` defenders in place of its own, in a folder of its own.
class CrowdLevel {
public:
    explicit CrowdLevel(int count)
        : mDir(fs::temp_directory_path() / ("flickgoal-bench-crowd-" + std::to_string(::getpid()) +
                                            "-" + std::to_string(count))) {
        fs::path shipped = fs::path(FG_SOURCE_DIR) / "scenes";
        fs::create_directories(mDir);
        std::error_code ec;
        fs::create_directory_symlink(shipped / "prefabs", mDir / "prefabs", ec);
        std::ofstream(mDir / "build.json") << R"({"scenes": ["crowd.json"]})";
        Json level = Json::parse(std::ifstream(shipped / "level08.json"));
        Json objects = Json::array();
        for (Json& o : level["objects"])
            if (o.value("prefab", "") != "defender") objects.push_back(o);
        int i = 0;
        for (fg::Vector3 p : Places(count))
            objects.push_back({{"prefab", "defender"},
                               {"name", "Defender" + std::to_string(++i)},
                               {"position", {p.x, p.y, p.z}},
                               {"rotation", {0, 180, 0}}});
        level["objects"] = objects;
        std::ofstream(mDir / "crowd.json") << level.dump(1);
        placed = i;
    }
    ~CrowdLevel() {
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    fg::SessionOptions options() const {
        fg::SessionOptions o = fg::ShippedSessionOptions();
        o.scenesDir = mDir;
        return o;
    }
    int placed = 0;

private:
    fs::path mDir;
};

void BM_DefendersFrameVsBare(benchmark::State& state) {
    int count = int(state.range(0));
    CrowdLevel files(count);
    if (files.placed != count) {
        state.SkipWithError("the pitch has too few places for the defenders");
        return;
    }
    fg::bench::PlayedLevel level(files.options(), 0);
    fg::bench::PlayedLevel twin(files.options(), 0);
    fg::bench::RunVsBare(state, level, twin);
    state.counters["defenders"] = count;
}
BENCHMARK(BM_DefendersFrameVsBare)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

}  // namespace
