#pragma once

#include <QObject>
#include <QTimer>

class QScreen;

namespace aphorel {

// Brings the program's windows back into sight when the monitors change (one unplugged or
// switched off, the resolution lowered): a moment after the last change, each shown window
// that the monitors no longer show whole, frame included, is centred on the monitor that shows
// the most of it, or the nearest (keepOnMonitors). Windows shown whole stay where they are.
class StaysOnMonitors : public QObject {
public:
    explicit StaysOnMonitors(QObject* parent);

private:
    void watch(QScreen* screen);
    void bringBack();

    QTimer m_settle;
};

} // namespace aphorel
