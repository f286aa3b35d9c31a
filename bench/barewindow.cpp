// An empty Qt Widgets window: the start-up and memory any Qt program pays before it draws
// anything of its own, the floor for aphorel's figures. With "tick" a 200 ms timer (or one of
// the period given) runs with nothing to do: what Qt's event loop alone charges for a wakeup.
//   bench_barewindow [tick [period in ms]]
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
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
        tick.start(argc > 2 ? std::atoi(argv[2]) : 200);
    }
    return application.exec();
}
