/*
 * Instance guard fake that answers with whatever the test last set, false by default.
 */
#pragma once

#include "instanceguard.h"

namespace aphorel {

class FakeInstanceGuard : public InstanceGuard {
public:
    bool isAnotherCopyRunning() override { return m_anotherCopy; }
    void setAnotherCopyRunning(bool running) { m_anotherCopy = running; }

private:
    bool m_anotherCopy = false;
};

} // namespace aphorel
