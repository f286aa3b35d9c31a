#include "startprocedure.h"

#include "clock.h"
#include "frmquote.h"
#include "instanceguard.h"
#include "placement.h"
#include "runningcopyactivator.h"
#include "staysonmonitors.h"
#include "stepbystep.h"
#include "windowfinder.h"

#include <cmath>

namespace aphorel {

StartProcedure::StartProcedure(PlatformServices services, RunningCopyActivator& runningCopy)
    : m_services(services)
    , m_runningCopy(runningCopy)
{
}

std::unique_ptr<frmQuote> StartProcedure::run()
{
    bool anotherCopy = false;
    tryStep([&] { anotherCopy = m_services.instanceGuard.isAnotherCopyRunning(); });
    if (anotherCopy) {
        // A user who starts the program again wants to see it: the window of the running copy
        // may lie hidden behind others.
        tryStep([this] { m_runningCopy.bringToFront(frmQuote::Caption()); });
        return nullptr;
    }

    // A failed search counts as no toolbar.
    bool toolbar = false;
    tryStep([&] { toolbar = m_services.windowFinder.hasTopLevelWindow(ToolbarTitle); });
    if (toolbar)
        tryStep([&] { waitForToolbarToSettle(m_services.clock); });

    auto window = std::make_unique<frmQuote>(m_services);
    tryStep([&] { window->Load(); });
    placeMainWindow(*window);
    tryStep([&] { window->show(); });
    // From now on the monitors may change under the windows.
    tryStep([&] { new StaysOnMonitors(window.get()); });
    return window;
}

void StartProcedure::waitForToolbarToSettle(Clock& clock)
{
    constexpr double SecondsPerDay = 86400;
    const double start = clock.secondsSinceMidnight();
    const long deadline = std::lrint(start + 2.5);
    double now = start;
    while (static_cast<double>(deadline) > now) {
        clock.processEvents();
        now = clock.secondsSinceMidnight();
        if (now < start)
            now += SecondsPerDay;
    }
}

void StartProcedure::placeMainWindow(frmQuote& window)
{
    tryStep([&] { window.setScreen(monitorAtPointer()); });
    // The outer size is the window manager's business; ours is the fixed client area, which
    // stands for the designed 5895 x 4350 twips, so each round only moves the window.
    for (int round = 0; round < 2; ++round) {
        CenterForm(window);
        tryStep([&] { window.setFixedSize(frmQuote::ClientSize); });
    }
}

} // namespace aphorel
