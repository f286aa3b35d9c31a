/*
 * Sets NO_AT_BRIDGE to 1 on construction and remembers its earlier state; the first release()
 * restores it, and later calls and the destructor do nothing.
 */
#include "gtkbridgeblocker.h"

#include <QtGlobal>

namespace glowerbox {

namespace {

const char* const Variable = "NO_AT_BRIDGE";

} // namespace

GtkBridgeBlocker::GtkBridgeBlocker()
{
    // A set but empty variable is saved too, so release puts it back rather than removing it.
    if (qEnvironmentVariableIsSet(Variable))
        m_before = qgetenv(Variable);
    qputenv(Variable, "1");
}

GtkBridgeBlocker::~GtkBridgeBlocker()
{
    release();
}

void GtkBridgeBlocker::release()
{
    if (!m_blocking)
        return;
    m_blocking = false;
    if (m_before)
        qputenv(Variable, *m_before);
    else
        qunsetenv(Variable);
}

} // namespace glowerbox
