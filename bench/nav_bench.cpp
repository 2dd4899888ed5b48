// Navigation on the shipped levels.
//
//   BM_NavBuildLevel/N     the navigation mesh of level N, as a scene load builds it: the pitch's
//                          NavMeshSurface, the level's static colliders gathered as obstacles,
//                          Recast's build and the Detour mesh, query and crowd. Target: under
//                          50 ms per level.
//   BM_NavCrowdUpdate6Agents  one crowd update of the engine with six agents walking on level 1
//                          (a side of players): DetourCrowd's step and the write-back of every
//                          agent's position and facing. A baseline for ratios measured elsewhere.
//   BM_NavNearestPoint/I   the nearest point of level 1's mesh to a point on it (I = 0) or 500 m,
//                          1e6 m or 1e30 m off its side (I = 1, 2, 3): the point is moved into
//                          the mesh's bounds first, so every distance costs about the same as a
//                          point on the mesh.
#include <benchmark/benchmark.h>

#include <string>

#include "app/session.h"
#include "platform/nav.h"
#include "platform/world.h"

namespace {

void BM_NavBuildLevel(benchmark::State& state) {
    fg::Session session(fg::ShippedSessionOptions());
    session.Launch(int(state.range(0)));
    fg::NavSystem& nav = session.engine().nav();
    for (auto _ : state) nav.BuildForScene(session.world().objects());
    if (!nav.hasMesh()) state.SkipWithError("the level built no navigation mesh");
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavBuildLevel)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

struct NearestCase {
    float distance;  // m, off the pitch's side
    const char* label;
};
constexpr NearestCase kNearestCases[] = {
    {0, "on the mesh"}, {500, "500 m off"}, {1e6f, "1e6 m off"}, {1e30f, "1e30 m off"}};

void BM_NavNearestPoint(benchmark::State& state) {
    fg::Session session(fg::ShippedSessionOptions());
    session.Launch(1);
    fg::NavSystem& nav = session.engine().nav();
    const NearestCase& c = kNearestCases[state.range(0)];
    fg::Vector3 point{c.distance, 0, 3};
    for (auto _ : state) benchmark::DoNotOptimize(nav.NearestPoint(point));
    state.SetLabel(c.label);
}
BENCHMARK(BM_NavNearestPoint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Six agents crossing the pitch between two lines, each turning back when it arrives.
constexpr int kAgents = 6;
constexpr float kNearLine = -6, kFarLine = 16;  // m, z of the two lines

fg::Vector3 Spot(int i, float z) {
    return {-7.5f + 3 * float(i), 0, z};
}

void BM_NavCrowdUpdate6Agents(benchmark::State& state) {
    fg::Session session(fg::ShippedSessionOptions());
    session.Launch(1);
    fg::World& world = session.world();
    fg::NavMeshAgent* agents[kAgents];
    for (int i = 0; i < kAgents; ++i) {
        fg::GameObject& o = world.CreateObject("Runner" + std::to_string(i));
        o.transform().SetPosition(Spot(i, kNearLine));
        agents[i] = &o.AddComponent<fg::NavMeshAgent>();
        agents[i]->SetDestination(Spot(i, kFarLine));
    }
    fg::NavSystem& nav = session.engine().nav();
    for (int i = 0; i < 25; ++i) nav.Update(0.02f);  // under way
    for (auto _ : state) {
        nav.Update(0.02f);
        for (int i = 0; i < kAgents; ++i)
            if (!agents[i]->hasPath()) {
                float z = agents[i]->destination().z > 0 ? kNearLine : kFarLine;
                agents[i]->SetDestination(Spot(i, z));
            }
    }
}
BENCHMARK(BM_NavCrowdUpdate6Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
