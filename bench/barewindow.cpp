// An empty Qt Widgets window: the start-up and memory any Qt program pays before it draws
// anything of its own, the floor for aphorel's figures.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    return application.exec();
}
