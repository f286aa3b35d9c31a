#include "scopedenvironment.h"

#include <QtGlobal>

namespace glowerbox {

ScopedEnvironment::~ScopedEnvironment()
{
    restore();
}

void ScopedEnvironment::set(const char* name, const QByteArray& value)
{
    m_saved.push_back({ name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
    qputenv(name, value);
}

void ScopedEnvironment::restore()
{
    // Last set first, so that a variable set twice ends as it was before the first.
    for (auto saved = m_saved.crbegin(); saved != m_saved.crend(); ++saved) {
        if (saved->value)
            qputenv(saved->name, *saved->value);
        else
            qunsetenv(saved->name);
    }
    m_saved.clear();
}

} // namespace glowerbox
