// Counts the heap allocations of the eyes' ticks, which should make none once running:
//   bench_tickallocations
// First the tracker step, the composition and the copy to a window-sized image, as every
// timer tick runs them (ours: must be zero, or the program fails); then whole ticks of the
// real window, with Qt's repaint of what changed, while the pointer moves and while it
// rests. Prints one line per case: "<allocations per tick> <case>".
#include "allocationcounter.h"
#include "composeeyes.h"
#include "eyegeometry.h"
#include "eyeimages.h"
#include "eyeswindow.h"
#include "gazetracker.h"
#include "painteyeswindow.h"
#include "resourceeyeimages.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>

#include <cstdio>

namespace glowerbox {
namespace {

constexpr int WarmUpTicks = 50;
constexpr int CountedTicks = 1000;

// A pointer circling the window on a fixed path, so most ticks turn the eyes.
QPoint pointerOnPath(int tick)
{
    static const QPoint path[] = { { -300, -200 }, { 95, -300 }, { 500, -200 }, { 600, 110 },
                                   { 500, 500 },   { 95, 600 },  { -300, 500 }, { -400, 110 } };
    return path[tick % 8];
}

template <typename Tick>
double allocationsPerTick(Tick tick)
{
    for (int i = 0; i < WarmUpTicks; ++i)
        tick(i);
    const std::size_t before = AllocationCount();
    for (int i = 0; i < CountedTicks; ++i)
        tick(WarmUpTicks + i);
    return static_cast<double>(AllocationCount() - before) / CountedTicks;
}

double compositionAllocations()
{
    EyeImages images;
    images.LoadEyeImages(ResourceEyeImages());
    GazeTracker tracker;
    QImage window(EyeGeometry::PictureSize, QImage::Format_RGB32);
    QPainter painter(&window);
    return allocationsPerTick([&](int tick) {
        const QPoint pointer = pointerOnPath(tick);
        const EyesUpdate update = ComposeEyes(images, tracker.Step(pointer.x(), pointer.y()), false);
        PaintEyesWindow(painter, images, EyesUpdateArea(update));
    });
}

} // namespace
} // namespace glowerbox

int main(int argc, char* argv[])
{
    using namespace glowerbox;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const double composition = compositionAllocations();
    std::printf("%.3f tracker step, composition and copy to the window image\n", composition);
    // Qt may fork a helper (the session bus's autolaunch); it must not inherit unwritten lines.
    std::fflush(stdout);

    QApplication application(argc, argv);
    EyesWindow window(ResourceEyeImages());
    window.show();
    QCoreApplication::processEvents();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const double moving = allocationsPerTick([&](int tick) {
        QCursor::setPos(origin + pointerOnPath(tick));
        window.EyesTick(false);
        QCoreApplication::processEvents();
    });
    std::printf("%.3f window tick with Qt's repaint, pointer moving\n", moving);
    std::fflush(stdout);
    QCursor::setPos(origin + QPoint(400, 300));
    const double resting = allocationsPerTick([&](int) {
        window.EyesTick(false);
        QCoreApplication::processEvents();
    });
    std::printf("%.3f window tick, pointer resting (glances and blinks still draw)\n", resting);
    return composition == 0 ? 0 : 1;
}
