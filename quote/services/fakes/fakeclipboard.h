/*
 * Clipboard fake that keeps the last text in memory and counts how often it was cleared.
 */
#pragma once

#include "clipboard.h"

namespace aphorel {

class FakeClipboard : public Clipboard {
public:
    void clear() override
    {
        m_text.clear();
        // Only clear() counts, and setText leaves the count alone.
        ++m_clears;
    }
    void setText(const QString& text) override { m_text = text; }
    const QString& text() const { return m_text; }
    int clears() const { return m_clears; }

private:
    QString m_text;
    int m_clears = 0;
};

} // namespace aphorel
