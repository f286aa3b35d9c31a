// An empty Qt Widgets window: the start-up and memory any Qt program pays before it draws
// anything of its own, the floor for aphorel's figures. With "tick" a 200 ms timer runs with
// nothing to do: what Qt's event loop alone charges for glowerbox's resting ticks.
//   bench_barewindow [tick]
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QTimer tick;
    if (argc > 1 && std::strcmp(argv[1], "tick") == 0) {
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(200);
    }
    return application.exec();
}
