#pragma once

#include "applicationprogramcontrol.h"
#include "clockrandomsource.h"
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"
#include "platformservices.h"
#include "qtmessageboxes.h"
#include "quotestringresources.h"
#include "systemcalendar.h"
#include "systemclipboard.h"
#include "systemclock.h"
#include "systemdesktopopener.h"
#include "x11selectioninstanceguard.h"
#include "x11windowfinder.h"

namespace aphorel {

// The real services of a running program. Needs a QApplication.
class SystemServices {
public:
    explicit SystemServices(const QString& programName);
    PlatformServices services();

private:
    SystemCalendar m_calendar;
    SystemClipboard m_clipboard;
    SystemClock m_clock;
    SystemDesktopOpener m_desktopOpener;
    // Where no X server answers, a lock file decides instead.
    LockFileInstanceGuard m_lockFileGuard;
    X11SelectionInstanceGuard m_instanceGuard;
    QtMessageBoxes m_messageBoxes;
    ApplicationProgramControl m_programControl;
    ClockRandomSource m_randomSource;
    IniSettingsStore m_settingsStore;
    QuoteStringResources m_stringResources;
    X11WindowFinder m_windowFinder;
};

} // namespace aphorel
