// Timing an engine frame against bare work in one benchmark run: chunks of frames, the two
// taking turns at going first so that neither always runs on caches the other left warm.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace fg::bench {

using Clock = std::chrono::steady_clock;
constexpr int kChunkFrames = 50;

// How long `frame` takes to run kChunkFrames times.
template <class Frame>
Clock::duration TimeChunk(Frame&& frame) {
    auto start = Clock::now();
    for (int i = 0; i < kChunkFrames; ++i) frame();
    return Clock::now() - start;
}

// Each benchmark iteration runs one chunk of `engine` and one of `bare`, then `afterBoth`.
template <class Engine, class Bare, class After>
void Alternate(benchmark::State& state, Engine&& engine, Bare&& bare, After&& afterBoth) {
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            engine();
            bare();
        } else {
            bare();
            engine();
        }
        engineFirst = !engineFirst;
        afterBoth();
    }
}

template <class Engine, class Bare>
void Alternate(benchmark::State& state, Engine&& engine, Bare&& bare) {
    Alternate(state, engine, bare, [] {});
}

// Microseconds per frame of `total`, summed over every chunk of the run.
inline double MicrosPerFrame(const benchmark::State& state, Clock::duration total) {
    return std::chrono::duration<double, std::micro>(total).count() /
           (double(state.iterations()) * kChunkFrames);
}

}  // namespace fg::bench
