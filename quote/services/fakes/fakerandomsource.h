#pragma once

#include "randomsource.h"

#include <QList>

namespace aphorel {

// Hands out the given values in turn, the last one again once they run out.
class FakeRandomSource : public RandomSource {
public:
    void reseed() override { ++m_reseeds; }
    float next() override
    {
        const float value = m_values.value(m_next, m_values.isEmpty() ? 0.0f : m_values.last());
        ++m_next;
        return value;
    }
    void setValues(QList<float> values)
    {
        m_values = std::move(values);
        m_next = 0;
    }
    int reseeds() const { return m_reseeds; }
    int draws() const { return m_next; }

private:
    QList<float> m_values;
    int m_next = 0;
    int m_reseeds = 0;
};

} // namespace aphorel
