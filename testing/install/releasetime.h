#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

// The time a build of this release stamps on what it makes, read here as Debian's tools read it:
// the date of the changelog's newest entry, unless the builder set SOURCE_DATE_EPOCH when the
// build was configured. Invalid where the changelog cannot be read.
inline QDateTime releaseTime()
{
    const QString setByBuilder = QStringLiteral(BUILDER_SOURCE_DATE_EPOCH);
    if (!setByBuilder.isEmpty())
        return QDateTime::fromSecsSinceEpoch(setByBuilder.toLongLong(), Qt::UTC);
    QFile changelog(QStringLiteral(RELEASE_CHANGELOG));
    if (!changelog.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!changelog.atEnd()) {
        // " -- Maintainer <address>  Sun, 13 Dec 2026 00:00:00 +0000"
        const QString line = QString::fromUtf8(changelog.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("-- ")))
            return QDateTime::fromString(line.section(QStringLiteral("  "), 1), Qt::RFC2822Date);
    }
    return {};
}
