#include "gazetracker.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// The cost of one GazeTracker::Step, the work of every tick of the eyes.

namespace glowerbox {

namespace {

// A pointer that moves on every tick: no glances, so every tick but the blinks computes both
// poses, the dearest case.
void BM_StepMovingPointer(benchmark::State& state)
{
    GazeTracker tracker;
    std::int32_t tick = 0;
    for (auto _ : state) {
        ++tick;
        const std::int32_t x = -400 + tick % 1201;
        const std::int32_t y = -300 + tick % 907;
        benchmark::DoNotOptimize(tracker.Step(x, y));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepMovingPointer);

// A resting pointer, as most of the time on a desk: glances, their holds and blinks mixed in.
void BM_StepRestingPointer(benchmark::State& state)
{
    GazeTracker tracker;
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.Step(300, 200));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepRestingPointer);

// The two poses alone, the trigonometry each drawn tick pays for.
void BM_ComputeEyePosePair(benchmark::State& state)
{
    std::int32_t tick = 0;
    for (auto _ : state) {
        ++tick;
        const std::int32_t x = -400 + tick % 1201 * 2 + 1; // odd: never on a centre column
        benchmark::DoNotOptimize(ComputeEyePose(x, 250, GazeTracker::LeftEyeCentreX));
        benchmark::DoNotOptimize(ComputeEyePose(x, 250, GazeTracker::RightEyeCentreX));
    }
}
BENCHMARK(BM_ComputeEyePosePair);

} // namespace

} // namespace glowerbox
