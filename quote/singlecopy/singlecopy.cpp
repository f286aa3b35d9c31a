/*
 * Asks the guards once, in order, and remembers the first that sees a running copy, so that
 * bringToFront goes through that same guard's activator.
 */
#include "singlecopy.h"

namespace aphorel {

SingleCopy::SingleCopy(std::vector<Guard> guards)
    : m_guards(std::move(guards))
{
}

bool SingleCopy::isAnotherCopyRunning()
{
    if (!m_decided) {
        m_decided = true;
        for (const Guard& guard : m_guards) {
            if (guard.guard.get().isAnotherCopyRunning()) {
                m_finder = &guard;
                break;
            }
        }
    }
    return m_finder != nullptr;
}

void SingleCopy::bringToFront(const QString& mainWindowTitle)
{
    // Does nothing until isAnotherCopyRunning has found a copy.
    if (m_finder)
        m_finder->activator.get().bringToFront(mainWindowTitle);
}

} // namespace aphorel
