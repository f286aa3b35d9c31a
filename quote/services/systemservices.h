#pragma once

#include "applicationprogramcontrol.h"
#include "clockrandomsource.h"
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"
#include "platformservices.h"
#include "qtmessageboxes.h"
#include "quotestringresources.h"
#include "sessionbusinstanceguard.h"
#include "singlecopy.h"
#include "systemcalendar.h"
#include "systemclipboard.h"
#include "systemclock.h"
#include "systemdesktopopener.h"
#include "x11runningcopyactivator.h"
#include "x11selectioninstanceguard.h"
#include "x11windowfinder.h"

namespace aphorel {

// The real services of a running program. Needs a QApplication.
class SystemServices {
public:
    // The desktop id names the program on the session bus; the placement is where a running
    // copy's window the monitors do not show whole goes when a start brings it forward.
    SystemServices(const QString& programName, const QString& desktopId, X11RunningCopyActivator::Placement placement);
    PlatformServices services();
    // Brings the running copy forward, the way the single-copy check found it.
    RunningCopyActivator& runningCopy() { return m_singleCopy; }
    // Where the desktop's and later starts' requests to come forward arrive.
    SessionBusInstanceGuard& sessionBus() { return m_sessionBus; }
    X11RunningCopyActivator& x11Activator() { return m_x11Activator; }

private:
    SystemCalendar m_calendar;
    SystemClipboard m_clipboard;
    SystemClock m_clock;
    SystemDesktopOpener m_desktopOpener;
    SessionBusInstanceGuard m_sessionBus;
    LockFileInstanceGuard m_lockFileGuard;
    X11SelectionInstanceGuard m_selectionGuard;
    X11RunningCopyActivator m_x11Activator;
    SingleCopy m_singleCopy;
    QtMessageBoxes m_messageBoxes;
    ApplicationProgramControl m_programControl;
    ClockRandomSource m_randomSource;
    IniSettingsStore m_settingsStore;
    QuoteStringResources m_stringResources;
    X11WindowFinder m_windowFinder;
};

} // namespace aphorel
