// What the flick's drawing adds to a frame, on the CPU side, at its dearest:
//
//   BM_StruckNet   the goal's net (back, roof and sides) closed and its springs stepped for a
//                  frame of 1/60 s, the ball striking the back every second, so that the
//                  back is always in motion and drawn as its tiles.
//   BM_SteerArc    the ring and the arc of a long press held and dragging, the ball rolling.
#include <benchmark/benchmark.h>

#include "engine/render/draw_list.h"
#include "engine/render/goal_net.h"
#include "engine/render/steer_arc.h"

namespace {

constexpr float kFrame = 1.0f / 60;

fg::DrawItem BackNet() {
    fg::DrawItem item;
    item.material = fg::Material::Net;
    item.model = fg::Mat4::Translation({0, 1.25f, 22.2f}) * fg::Mat4::Scale({7.5f, 2.5f, 0.1f});
    return item;
}

void BM_StruckNet(benchmark::State& state) {
    fg::NetSprings net;
    fg::DrawList list;
    list.goalLineZ = 20;
    int frame = 0;
    for (auto _ : state) {
        list.items.assign(1, BackNet());
        fg::CloseNets(list);
        // A second's cycle: 24 m/s into the back, then resting back out of reach.
        int phase = frame++ % 60;
        fg::Vector3 ball{0.5f, 1.1f, phase == 0 ? 21.5f : (phase == 1 ? 21.9f : 20)};
        net.Update(list, &ball, 0.25f, kFrame);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_StruckNet);

void BM_SteerArc(benchmark::State& state) {
    fg::SteerArc arc;
    fg::Vector3 ball{0, 0.25f, 5};
    std::vector<fg::TrailVertex> out;
    fg::SteerFrame f;
    f.dt = kFrame;
    f.held = true;
    f.travel = {0.6f, 0.3f};
    f.ball = &ball;
    f.ballVelocity = {1, 0, 4};
    for (auto _ : state) {
        f.time += kFrame;
        out.clear();
        arc.Build(f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices"] = double(out.size());
}
BENCHMARK(BM_SteerArc);

}  // namespace
