#include "systemclock.h"

#include <QCoreApplication>
#include <QThread>
#include <QTime>

namespace aphorel {

double SystemClock::secondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void SystemClock::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Events that arrive meanwhile wait for the next call; 20 ms is far below what a user
    // notices and keeps a polling loop from spinning.
    QThread::msleep(20);
}

} // namespace aphorel
