#pragma once

#include "failure.h"
#include "quotestringresources.h"

#include <QHash>

namespace aphorel {

// The real string table, except for ids told to fail with a given error number.
class FakeStringResources : public StringResources {
public:
    QString text(std::int16_t id) const override
    {
        if (m_failures.contains(id))
            throw Failure(m_failures.value(id));
        return m_table.text(id);
    }
    void failWith(std::int16_t id, int number) { m_failures.insert(id, number); }

private:
    QuoteStringResources m_table;
    QHash<std::int16_t, int> m_failures;
};

} // namespace aphorel
