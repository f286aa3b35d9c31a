/*
 * Builds the real platform services and bundles references to them, with the single-copy check
 * standing in as the instance guard.
 */
#include "systemservices.h"

namespace aphorel {

SystemServices::SystemServices(const QString& programName, const QString& desktopId,
                               X11RunningCopyActivator::Placement placement)
    : m_sessionBus(desktopId)
    , m_lockFileGuard(programName)
    , m_selectionGuard(programName)
    , m_x11Activator(std::move(placement))
    , m_singleCopy(
          { { m_sessionBus, m_sessionBus }, { m_lockFileGuard, m_x11Activator }, { m_selectionGuard, m_x11Activator } })
{
}

PlatformServices SystemServices::services()
{
    return { m_calendar,       m_clipboard,    m_clock,         m_desktopOpener,   m_singleCopy,  m_messageBoxes,
             m_programControl, m_randomSource, m_settingsStore, m_stringResources, m_windowFinder };
}

} // namespace aphorel
