#include "systemservices.h"

namespace aphorel {

SystemServices::SystemServices(const QString& programName)
    : m_lockFileGuard(programName)
    , m_instanceGuard(programName, m_lockFileGuard)
{
}

PlatformServices SystemServices::services()
{
    return { m_calendar,       m_clipboard,    m_clock,         m_desktopOpener,   m_instanceGuard, m_messageBoxes,
             m_programControl, m_randomSource, m_settingsStore, m_stringResources, m_windowFinder };
}

} // namespace aphorel
