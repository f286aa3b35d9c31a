#include "composeeyes.h"
#include "eyeimages.h"
#include "painteyeswindow.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace glowerbox {

namespace {

// Real-sized surfaces; the pixels do not change the cost.
EyeImageSources blankSources()
{
    EyeImageSources sources {
        .masks = QImage(512, 64, QImage::Format_RGB32),
        .surrounds = QImage(512, 64, QImage::Format_RGB32),
        .eyeball = QImage(64, 64, QImage::Format_RGB32),
        .closedEye = QImage(64, 64, QImage::Format_RGB32),
        .monster = QImage(192, 220, QImage::Format_RGB32),
    };
    sources.masks.fill(Qt::white);
    sources.surrounds.fill(Qt::black);
    sources.eyeball.fill(Qt::yellow);
    sources.closedEye.fill(Qt::darkGreen);
    sources.monster.fill(Qt::green);
    return sources;
}

// Alternating poses, so every tick really moves the eyeballs.
const TickOutcome poses[] = {
    { TickOutcome::Kind::OpenEyes, { 10, 0, 2 }, { 10, 0, 2 } },
    { TickOutcome::Kind::OpenEyes, { -7, -7, 6 }, { -9, -4, 7 } },
};

// Composition alone: what a tick costs before anything reaches the window.
void composeTicks(benchmark::State& state, bool fullRedraw)
{
    EyeImages images;
    images.LoadEyeImages(blankSources());
    int tick = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposeEyes(images, poses[tick++ % 2], fullRedraw));
        benchmark::DoNotOptimize(images.EyeStrip().constBits());
    }
}

// Composition and the copy to the window, as the paint handler does it.
void composeAndPaintTicks(benchmark::State& state, bool fullRedraw)
{
    EyeImages images;
    images.LoadEyeImages(blankSources());
    // Stands in for the window's backing store, which has the same pixel format.
    QImage window(191, 219, QImage::Format_RGB32);
    QPainter painter(&window);
    int tick = 0;
    for (auto _ : state) {
        const EyesUpdate update = ComposeEyes(images, poses[tick++ % 2], fullRedraw);
        PaintEyesWindow(painter, images, EyesUpdateArea(update));
        benchmark::DoNotOptimize(window.constBits());
    }
}

void TimerTickComposition(benchmark::State& state)
{
    composeTicks(state, false);
}
BENCHMARK(TimerTickComposition);

void FullRedrawComposition(benchmark::State& state)
{
    composeTicks(state, true);
}
BENCHMARK(FullRedrawComposition);

void TimerTickWithPaint(benchmark::State& state)
{
    composeAndPaintTicks(state, false);
}
BENCHMARK(TimerTickWithPaint);

void FullRedrawWithPaint(benchmark::State& state)
{
    composeAndPaintTicks(state, true);
}
BENCHMARK(FullRedrawWithPaint);

void BlinkWithPaint(benchmark::State& state)
{
    EyeImages images;
    images.LoadEyeImages(blankSources());
    QImage window(191, 219, QImage::Format_RGB32);
    QPainter painter(&window);
    const TickOutcome closed { TickOutcome::Kind::ClosedEyes, {}, {} };
    for (auto _ : state) {
        PaintEyesWindow(painter, images, EyesUpdateArea(ComposeEyes(images, closed, false)));
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(BlinkWithPaint);

} // namespace

} // namespace glowerbox

BENCHMARK_MAIN();
