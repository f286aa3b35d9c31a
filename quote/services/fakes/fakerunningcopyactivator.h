#pragma once

#include "runningcopyactivator.h"

#include <QStringList>

namespace aphorel {

class FakeRunningCopyActivator : public RunningCopyActivator {
public:
    void bringToFront(const QString& mainWindowTitle) override { m_requests.append(mainWindowTitle); }
    // The main window titles asked for, one per request.
    const QStringList& requests() const { return m_requests; }

private:
    QStringList m_requests;
};

} // namespace aphorel
