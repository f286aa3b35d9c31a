#pragma once

#include <QObject>
#include <QTimer>

class QScreen;
class QWidget;

namespace glowerbox {

// Keeps a window wholly in sight as the monitors change: one unplugged or switched off, the
// screen made smaller, a panel added (Qt announces the work area's change). A moment after the
// last change, a window that the monitors' work areas no longer show whole is put wholly on the
// nearest (KeepOnMonitors); one they show whole stays where it is. The eyes have no title bar,
// so a window left where no monitor shows it could never be fetched back.
class StaysOnMonitors : public QObject {
public:
    explicit StaysOnMonitors(QWidget* window);

private:
    void watch(QScreen* screen);
    void keepInSight();

    QWidget* m_window;
    QTimer m_settle;
};

} // namespace glowerbox
