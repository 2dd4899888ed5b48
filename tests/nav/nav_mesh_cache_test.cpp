// Navigation meshes built once: kept by the key of their inputs in memory and in a folder, read
// back only when the file checks out, and the same mesh whichever way it came.
#include "engine/nav/nav_mesh_cache.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>
#include <stdlib.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/autoplay_command.h"
#include "engine/host/log_sink.h"
#include "engine/nav/nav_cache_file.h"
#include "tests/nav/nav_fixture.h"

namespace fg::test {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

NavBox Box(Vector3 centre, Vector3 half) {
    NavBox box;
    for (int i = 0; i < 8; ++i)
        box[std::size_t(i)] = centre + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                               i & 4 ? half.z : -half.z};
    return box;
}

NavBuildSettings Ground() {
    NavBuildSettings s;
    s.size = {20, 20};
    return s;
}

const std::vector<NavBox> kWall = {Box({0, 1, 0}, {3, 1, 0.5f})};

std::vector<std::string> Warnings(const LogSink& log) {
    std::vector<std::string> texts;
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Warning) texts.push_back(l.text);
    return texts;
}

// A walk around a wall, frame by frame: where the agent is after each.
std::vector<Vector3> WalkAroundTheWall(std::shared_ptr<NavMeshCache> cache) {
    NavGame game(NavScene(AgentObject("Runner", {0, 0, -5}) + ", " +
                          ObstacleObject("Wall", {0, 1, 0},
                                         R"({"type": "BoxCollider", "size": [6, 2, 1]})")),
                 std::move(cache));
    game.agent("Runner").SetDestination({0.5f, 0, 5});
    std::vector<Vector3> path;
    EXPECT_TRUE(game.WalkUntilArrived("Runner", 10, [&](Vector3 p) { path.push_back(p); }));
    return path;
}

TEST(NavMeshCache, ColdWarmAndUncachedMeshesWalkTheSamePath) {
    TempDir dir;
    auto cold = std::make_shared<NavMeshCache>(dir.path());
    auto warm = std::make_shared<NavMeshCache>(dir.path());
    std::vector<Vector3> uncached = WalkAroundTheWall(nullptr);
    std::vector<Vector3> fromBuild = WalkAroundTheWall(cold);
    std::vector<Vector3> fromFile = WalkAroundTheWall(warm);
    std::vector<Vector3> fromMemory = WalkAroundTheWall(warm);
    EXPECT_EQ(cold->counts().built, 1);
    EXPECT_EQ(warm->counts().file, 1);
    EXPECT_EQ(warm->counts().memory, 1);
    EXPECT_EQ(warm->counts().built, 0);
    ASSERT_GT(uncached.size(), 10u);
    for (const auto* path : {&fromBuild, &fromFile, &fromMemory}) {
        ASSERT_EQ(path->size(), uncached.size());
        for (std::size_t i = 0; i < uncached.size(); ++i)
            EXPECT_TRUE((*path)[i] == uncached[i]) << "frame " << i;
    }
}

TEST(NavMeshCache, EveryInputOfTheMeshChangesItsKey) {
    using Change = std::function<void(NavBuildSettings&, std::vector<NavBox>&)>;
    const std::pair<const char*, Change> changes[] = {
        {"centre", [](auto& s, auto&) { s.center.y += 0.001f; }},
        {"size", [](auto& s, auto&) { s.size.x += 0.001f; }},
        {"agentRadius", [](auto& s, auto&) { s.agentRadius += 0.001f; }},
        {"agentHeight", [](auto& s, auto&) { s.agentHeight += 0.001f; }},
        {"cellSize", [](auto& s, auto&) { s.cellSize += 0.001f; }},
        {"a corner", [](auto&, auto& boxes) { boxes[0][5].x += 0.001f; }},
        {"another box",
         [](auto&, auto& boxes) {
             boxes.push_back(Box({5, 1, 5}, {1, 1, 1}));
         }},
        {"no box", [](auto&, auto& boxes) { boxes.clear(); }},
    };
    std::uint64_t base = NavMeshKey(Ground(), kWall);
    EXPECT_EQ(NavMeshKey(Ground(), kWall), base);
    for (const auto& [name, change] : changes) {
        NavBuildSettings s = Ground();
        std::vector<NavBox> boxes = kWall;
        change(s, boxes);
        EXPECT_NE(NavMeshKey(s, boxes), base) << name;
    }
}

// Damage done to a good cache file.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* says;  // part of the warning
};

// The tile's polygon count raised, and the checksum made to match: only the tile's own check
// stands between the data and Detour.
void MiscountPolygons(std::string& file) {
    NavTileData tile(file.begin() + kNavCacheHeaderSize, file.end());
    tile[offsetof(dtMeshHeader, polyCount)] += 1;
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key |= std::uint64_t(std::uint8_t(file[12 + i])) << (8 * i);
    file = EncodeNavCacheFile(key, tile);
}

const Damage kDamages[] = {
    {"truncated", [](std::string& f) { f.resize(f.size() - 7); }, "bytes of tile data"},
    {"cut within the header", [](std::string& f) { f.resize(20); }, "not a navigation mesh"},
    {"empty", [](std::string& f) { f.clear(); }, "not a navigation mesh"},
    {"a flipped data byte", [](std::string& f) { f[f.size() / 2] ^= 0x10; }, "checksum"},
    {"another key", [](std::string& f) { f[12] ^= 1; }, "key"},
    {"another version", [](std::string& f) { f[8] += 1; }, "format version"},
    {"another magic", [](std::string& f) { f[0] = 'X'; }, "not a navigation mesh"},
    {"miscounted polygons", MiscountPolygons, "counts"},
};

TEST(NavMeshCache, ADamagedFileIsBuiltAgainWithOneWarningAndReplaced) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        LogSink log;
        std::string error;
        NavMeshCache first(dir.path());
        ASSERT_TRUE(first.Load(Ground(), kWall, log, error)) << error;
        std::filesystem::path file = first.FileOf(NavMeshKey(Ground(), kWall));
        std::string good = ReadBytes(file);
        std::string bad = good;
        damage.apply(bad);
        WriteBytes(file, bad);

        NavMeshCache second(dir.path());
        EXPECT_TRUE(second.Load(Ground(), kWall, log, error)) << error;
        EXPECT_EQ(second.counts().built, 1);
        std::vector<std::string> warnings = Warnings(log);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(damage.says), std::string::npos) << warnings[0];
        EXPECT_EQ(ReadBytes(file), good);
    }
}

TEST(NavMeshCache, AFolderThatCannotBeWrittenWarnsOnceAndMeshesAreStillMade) {
    TempDir dir;
    std::filesystem::path blocked = dir.Write("a-file", "") / "navmesh";
    LogSink log;
    NavMeshCache cache(blocked);
    std::string error;
    NavBuildSettings other = Ground();
    other.cellSize = 0.25f;
    EXPECT_TRUE(cache.Load(Ground(), kWall, log, error)) << error;
    EXPECT_TRUE(cache.Load(other, kWall, log, error)) << error;
    EXPECT_TRUE(cache.Load(Ground(), kWall, log, error)) << error;
    EXPECT_EQ(cache.counts().built, 2);
    EXPECT_EQ(cache.counts().memory, 1);
    std::vector<std::string> warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(blocked.string()), std::string::npos) << warnings[0];
}

TEST(NavMeshCache, AFailedBuildIsNotKept) {
    TempDir dir;
    LogSink log;
    NavMeshCache cache(dir.path());
    std::string error;
    NavBuildSettings oneCell;
    oneCell.size = {0.2f, 0.2f};
    oneCell.agentRadius = 0;
    for (int load = 0; load < 2; ++load) {
        EXPECT_FALSE(cache.Load(oneCell, {}, log, error));
        EXPECT_NE(error.find("no walkable ground"), std::string::npos) << error;
    }
    EXPECT_EQ(cache.counts().memory, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(NavCacheFolder, ComesFromTheVariableThenXdgThenHome) {
    struct Case {
        const char *variable, *xdg, *home, *folder;
    };
    const Case cases[] = {
        {"/tmp/meshes", "/x", "/h", "/tmp/meshes"},
        {"off", "/x", "/h", ""},
        {nullptr, "/x", "/h", "/x/flickgoal/navmesh"},
        {nullptr, nullptr, "/h", "/h/.cache/flickgoal/navmesh"},
        {nullptr, nullptr, nullptr, ""},
    };
    auto set = [](const char* name, const char* value) {
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    std::string saved[3];
    const char* names[] = {kNavCacheVariable, "XDG_CACHE_HOME", "HOME"};
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Case& c : cases) {
        set(kNavCacheVariable, c.variable), set("XDG_CACHE_HOME", c.xdg), set("HOME", c.home);
        EXPECT_EQ(NavCacheFolderFromEnvironment(), std::filesystem::path(c.folder))
            << (c.variable ? c.variable : "-") << " " << (c.xdg ? c.xdg : "-");
    }
    for (int i = 0; i < 3; ++i) set(names[i], saved[i].empty() ? nullptr : saved[i].c_str());
}

TEST(NavMeshCache, AutoplayAttemptsAtOneLevelBuildItsMeshOnce) {
    SessionOptions options = ShippedSessionOptions();
    auto cache = std::make_shared<NavMeshCache>();
    options.navCache = cache;
    FlickSearch search(options, 2);
    Flick flick{{540, 300}, {540, 900}, 0.2};
    Attempt first = search.Play(flick), second = search.Play(flick);
    EXPECT_EQ(cache->counts().built, 1);
    EXPECT_EQ(cache->counts().memory, 1);
    EXPECT_EQ(first.miss, second.miss);
    EXPECT_EQ(first.endTime, second.endTime);
}

}  // namespace
}  // namespace fg::test
