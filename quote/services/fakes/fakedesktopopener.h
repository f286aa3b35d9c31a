/*
 * Desktop opener fake that opens nothing and keeps every requested URL, duplicates included, in
 * request order.
 */
#pragma once

#include "desktopopener.h"

#include <QList>

namespace aphorel {

class FakeDesktopOpener : public DesktopOpener {
public:
    void openUrl(const QUrl& url) override { m_opened.append(url); }
    const QList<QUrl>& opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};

} // namespace aphorel
