#pragma once

#include "platformservices.h"

#include <QString>

#include <memory>

namespace aphorel {

class RunningCopyActivator;
class frmQuote;

// How the viewer starts: at most one copy (a second start brings the first one's window to the
// front and ends), a moment's wait for an office toolbar that is still settling on the screen,
// then the main window loaded, centred on the monitor that holds the pointer and shown.
class StartProcedure {
public:
    static inline const QString ToolbarTitle = QStringLiteral("Microsoft Office Shortcut Bar");

    StartProcedure(PlatformServices services, RunningCopyActivator& runningCopy);

    // The shown main window, or nothing when another copy runs and this one is to end.
    std::unique_ptr<frmQuote> run();

    // Waits until the clock passes its reading plus 2.5 seconds, rounded to a whole second
    // (halves to even): 2 to 3 seconds, letting events run meanwhile. Readings after
    // midnight count a day more, so a wait across midnight ends on time.
    static void waitForToolbarToSettle(Clock& clock);

    // Two rounds of centring, on the monitor that holds the pointer, with the size the window
    // has after the first.
    static void placeMainWindow(frmQuote& window);

private:
    PlatformServices m_services;
    RunningCopyActivator& m_runningCopy;
};

} // namespace aphorel
