/*
 * Picks the Qt platform to start on by trying the entries of a candidate list in order and
 * returning the first that passes a check; otherwise it gathers one clause for each distinct
 * failure. candidates() builds the list from -platform, or from QT_QPA_PLATFORM plus the session's
 * Wayland and X11. problemOf() reduces each entry to a lowercased name and chooses the check. For
 * xcb the check is a live connection to the X server. For Wayland names it is a plugin check and
 * then a live connection to the compositor. For anything else it is a plugin check alone. Any
 * connection a check opens is closed at once.
 */
#include "displaycheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <optional>

namespace aphorel {

namespace {

// "xcb:nograb" names the platform "xcb".
QByteArray nameOf(const QByteArray& entry)
{
    // Everything after the first colon is the platform's arguments. The name is trimmed and
    // lowercased, so " Wayland-EGL:x" gives "wayland-egl", which can then be compared with the
    // lowercased plugin keys below.
    const qsizetype colon = entry.indexOf(':');
    return (colon < 0 ? entry : entry.left(colon)).trimmed().toLower();
}

bool isWayland(const QByteArray& name)
{
    // This is a prefix match, so "wayland-egl" counts as Wayland as well as "wayland".
    return name.startsWith("wayland");
}

// Whether Qt has a platform plugin of that name, where Qt looks for one. Reading a plugin's
// metadata does not load it; the files whose names suggest the platform are read first, since
// reading them all takes a while.
bool hasPlatformPlugin(const QByteArray& name, const QByteArray& pluginPathOption)
{
    QStringList folders;
    // Folders are searched in this order: the -platformpluginpath option, then
    // QT_QPA_PLATFORM_PLUGIN_PATH, then each library path's platforms folder. An empty value adds
    // no folder.
    for (const QByteArray& folder : { pluginPathOption, qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH") }) {
        if (!folder.isEmpty())
            folders.append(QFile::decodeName(folder));
    }
    for (const QString& path : QCoreApplication::libraryPaths())
        folders.append(path + QStringLiteral("/platforms"));
    QStringList likely;
    QStringList others;
    // The stem is the name up to its first dash, so "wayland-egl" puts every file whose name
    // contains "wayland" in the first group. The rest are still read, since a key need not match
    // its file name.
    const qsizetype dash = name.indexOf('-');
    const QString stem = QString::fromLatin1(dash < 0 ? name : name.left(dash));
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files))
            (file.contains(stem) ? likely : others).append(dir.filePath(file));
    }
    for (const QString& file : likely + others) {
        const QJsonArray keys = QPluginLoader(file)
                                    .metaData()
                                    .value(QStringLiteral("MetaData"))
                                    .toObject()
                                    .value(QStringLiteral("Keys"))
                                    .toArray();
        for (const auto& key : keys) {
            // name was already lowercased by nameOf(), so keys match in any letter case.
            if (key.toString().toLatin1().toLower() == name)
                return true;
        }
    }
    return false;
}

// Nothing when the X server answers, else why not.
std::optional<QString> x11Problem(const QByteArray& displayOption)
{
    // The -display option takes precedence over DISPLAY.
    const QByteArray display = displayOption.isEmpty() ? qgetenv("DISPLAY") : displayOption;
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    // xcb_connect returns a connection object even when it fails, so it is disconnected in either
    // case and only its error state is kept.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (connected)
        return std::nullopt;
    return QStringLiteral("the X11 display \"%1\" does not answer").arg(QString::fromLocal8Bit(display));
}

std::optional<QString> waylandProblem(const QByteArray& name, const QByteArray& pluginPathOption)
{
    if (!hasPlatformPlugin(name, pluginPathOption))
        return QStringLiteral("Qt's Wayland platform is not installed (qt6-wayland)");
    // A socket the compositor handed over is used up by whoever connects through it first.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return std::nullopt;
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    // "wayland-0" is the name libwayland itself falls back to when WAYLAND_DISPLAY is unset.
    if (display.isEmpty())
        display = "wayland-0";
    // libwayland would say so on standard error itself.
    if (!display.startsWith('/') && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStringLiteral("the Wayland display \"%1\" cannot be found without XDG_RUNTIME_DIR")
            .arg(QString::fromLocal8Bit(display));
    wl_display* connection = wl_display_connect(display.constData());
    if (connection == nullptr)
        return QStringLiteral("the Wayland display \"%1\" does not answer").arg(QString::fromLocal8Bit(display));
    wl_display_disconnect(connection);
    return std::nullopt;
}

std::optional<QString> problemOf(const QByteArray& entry, const QByteArray& displayOption,
                                 const QByteArray& pluginPathOption)
{
    const QByteArray name = nameOf(entry);
    if (name == "xcb")
        return x11Problem(displayOption);
    if (isWayland(name))
        return waylandProblem(name, pluginPathOption);
    // offscreen, minimal, vnc, eglfs: whether such a platform can start is Qt's to find out.
    if (!hasPlatformPlugin(name, pluginPathOption))
        return QStringLiteral("Qt has no platform \"%1\"").arg(QString::fromLocal8Bit(name));
    return std::nullopt;
}

QList<QByteArray> candidates(const QByteArray& platformOption)
{
    // A -platform list is returned as it stands, with no fallback added to it.
    if (!platformOption.isEmpty())
        return platformOption.split(';');
    QList<QByteArray> list;
    const QByteArray variable = qgetenv("QT_QPA_PLATFORM");
    if (!variable.isEmpty())
        list = variable.split(';');
    const auto names = [&](auto matches) {
        return std::any_of(list.cbegin(), list.cend(), [&](const QByteArray& entry) { return matches(nameOf(entry)); });
    };
    // With QT_QPA_PLATFORM unset and WAYLAND_DISPLAY set, the list becomes wayland, xcb. With
    // QT_QPA_PLATFORM="wayland" and no Wayland session it also becomes wayland, xcb, so a dead
    // compositor still falls back to X11. A platform the list already names is not appended again.
    if ((!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        && !names(isWayland))
        list.append("wayland");
    if (!names([](const QByteArray& name) { return name == "xcb"; }))
        list.append("xcb");
    return list;
}

} // namespace

DisplayChoice ChooseDisplay(const QByteArray& platformOption, const QByteArray& displayOption,
                            const QByteArray& pluginPathOption)
{
    QStringList problems;
    for (const QByteArray& entry : candidates(platformOption)) {
        // Blank entries, such as the tail of "xcb;", are skipped rather than checked as a platform
        // with an empty name.
        if (entry.trimmed().isEmpty())
            continue;
        const std::optional<QString> problem = problemOf(entry, displayOption, pluginPathOption);
        if (!problem)
            return { entry.trimmed(), {} };
        // Equal clauses are kept once: two Wayland entries that both lack the plugin give a single
        // clause.
        if (!problems.contains(*problem))
            problems.append(*problem);
    }
    return { {}, QStringLiteral("no display to show the window on (%1)").arg(problems.join(QStringLiteral("; "))) };
}

} // namespace aphorel
