/*
 * Window finder fake that knows only the titles added to it and counts every query.
 */
#pragma once

#include "windowfinder.h"

#include <QStringList>

namespace aphorel {

class FakeWindowFinder : public WindowFinder {
public:
    bool hasTopLevelWindow(const QString& title) const override
    {
        ++m_queries;
        // Case is ignored, so a query for "Quote" finds a window added as "QUOTE".
        return m_titles.contains(title, Qt::CaseInsensitive);
    }
    void addWindow(const QString& title) { m_titles.append(title); }
    int queries() const { return m_queries; }

private:
    QStringList m_titles;
    // Mutable because the query is const but still counts.
    mutable int m_queries = 0;
};

} // namespace aphorel
