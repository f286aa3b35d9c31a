#pragma once

#include <QFileInfo>
#include <QString>

#include <array>

// The two programs as the installed tree names them, relative to the installation prefix.
struct InstalledProgram {
    QString binary; // bin/aphorel
    QString desktopId; // the one reverse-DNS id of entry, metainfo and icons

    QString desktopEntry() const
    {
        return QStringLiteral(INSTALL_DATADIR "/applications/") + desktopId + QStringLiteral(".desktop");
    }
    QString metainfo() const
    {
        return QStringLiteral(INSTALL_DATADIR "/metainfo/") + desktopId + QStringLiteral(".metainfo.xml");
    }
    QString manualPage() const
    {
        return QStringLiteral(INSTALL_MANDIR "/man1/") + QFileInfo(binary).fileName() + QStringLiteral(".1.gz");
    }
    QString icon(int size) const
    {
        return QStringLiteral(INSTALL_DATADIR "/icons/hicolor/%1x%1/apps/").arg(size) + desktopId
            + QStringLiteral(".png");
    }
};

inline const std::array<InstalledProgram, 2> installedPrograms = { {
    { QStringLiteral(INSTALL_BINDIR "/aphorel"), QStringLiteral(APHOREL_DESKTOP_ID) },
    { QStringLiteral(INSTALL_BINDIR "/glowerbox"), QStringLiteral(GLOWERBOX_DESKTOP_ID) },
} };

inline const QString installedHelpFile = QStringLiteral(INSTALL_DATADIR "/aphorel/Aphorel.hlp");

// What the session bus starts the viewer from, for its DBusActivatable entry.
inline const QString installedBusService = QStringLiteral(INSTALL_DATADIR "/dbus-1/services/" APHOREL_DESKTOP_ID
                                                                          ".service");

// What Debian asks of a package beside the programs.
inline const std::array<QString, 2> packageDocuments = {
    QStringLiteral(INSTALL_DATADIR "/doc/" PACKAGE_NAME "/copyright"),
    QStringLiteral(INSTALL_DATADIR "/doc/" PACKAGE_NAME "/changelog.gz"),
};

inline constexpr std::array iconSizes = { 16, 32, 48, 64, 128, 256 };
