#pragma once

#include "eyegeometry.h"
#include "samecolours.h"
#include "xsession.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Starting the eyes under an XSession and reading what they show, for the window tests.

namespace glowerbox {

inline const QString EyesTitle = QStringLiteral("Glowerkin '95");

struct RunningEyes {
    QProcess* process = nullptr;
    QString window;
    QRect geometry;
};

inline RunningEyes startEyes(XSession& session, QPoint pointer, const QProcessEnvironment& environment = {})
{
    session.movePointer(pointer.x(), pointer.y());
    RunningEyes eyes;
    eyes.process = session.start(QStringLiteral(GLOWERBOX_PATH), {}, {}, environment);
    const QString pid = QString::number(eyes.process->processId());
    // By the program, not the title: other copies may show the same title.
    waitUntil(
        [&] {
            const QStringList windows = session
                                            .tool(QStringLiteral("xdotool"),
                                                  { QStringLiteral("search"), QStringLiteral("--all"),
                                                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                                                    QStringLiteral("--name"), QStringLiteral("^%1$").arg(EyesTitle) })
                                            .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!windows.isEmpty())
                eyes.window = windows.first();
            return !eyes.window.isEmpty();
        },
        std::chrono::seconds(20));
    if (!eyes.window.isEmpty())
        eyes.geometry = session.geometry(eyes.window);
    return eyes;
}

inline void stopEyes(RunningEyes& eyes)
{
    eyes.process->kill();
    eyes.process->waitForFinished(5000);
}

// The windows the program shows: its own, and its popup menu or sheet while one is open.
inline QStringList visibleWindowsOf(const XSession& session, const RunningEyes& eyes)
{
    return session
        .tool(QStringLiteral("xdotool"),
              { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(eyes.process->processId()) })
        .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QString waitForMenu(const XSession& session, const RunningEyes& eyes)
{
    QString menu;
    waitUntil(
        [&] {
            for (const QString& window : visibleWindowsOf(session, eyes))
                if (window != eyes.window)
                    menu = window;
            return !menu.isEmpty();
        },
        std::chrono::seconds(10));
    return menu;
}

inline bool waitForMenuClosed(const XSession& session, const RunningEyes& eyes)
{
    return waitUntil([&] { return visibleWindowsOf(session, eyes) == QStringList { eyes.window }; },
                     std::chrono::seconds(10));
}

inline void rightClickAt(const XSession& session, QPoint screenPoint)
{
    session.movePointer(screenPoint.x(), screenPoint.y());
    session.click(3);
}

inline QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Where the open menu's items are, from its top-left corner, in menu order (separators are no
// items): the Down key highlights one item after the other, and the rows that change are the
// item's. Leaves the last item highlighted.
inline std::vector<QPoint> menuItemCentres(const XSession& session, const QString& menu, int items)
{
    const QRect place = session.geometry(menu);
    auto picture = [&] { return rgb(session.screenshot().copy(place)); };
    QImage plain;
    // A menu that is still painting differs from itself a moment later.
    waitUntil(
        [&] {
            const QImage first = picture();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            plain = picture();
            return !plain.isNull() && sameColours(first, plain);
        },
        std::chrono::seconds(10));

    std::vector<QPoint> centres;
    QImage before = plain;
    for (int item = 0; item < items; ++item) {
        session.key(QStringLiteral("Down"));
        QImage highlighted;
        waitUntil(
            [&] {
                highlighted = picture();
                return !highlighted.isNull() && !sameColours(highlighted, before);
            },
            std::chrono::seconds(10));
        before = highlighted;
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < plain.height() && y < highlighted.height(); ++y) {
            bool rowChanged = false;
            for (int x = 0; x < plain.width() && !rowChanged; ++x)
                rowChanged = plain.pixel(x, y) != highlighted.pixel(x, y);
            if (rowChanged) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            ADD_FAILURE() << "menu item " << item << " did not show as highlighted";
            return {};
        }
        centres.emplace_back(place.width() / 2, (top + bottom) / 2);
    }
    return centres;
}

// Polls screenshots until the strip on screen equals `expected`; returns the last one seen.
inline QImage waitForStrip(const XSession& session, QPoint windowCorner, const QImage& expected)
{
    QImage seen;
    waitUntil(
        [&] {
            seen = rgb(session.screenshot().copy(EyeGeometry::StripArea.translated(windowCorner)));
            return sameColours(seen, expected);
        },
        std::chrono::seconds(15));
    return seen;
}

// Saves a mismatch for a person to look at; returns where it went.
inline std::string keepForInspection(const QImage& seen, const QImage& expected)
{
    if (sameColours(seen, expected))
        return {};
    static int count = 0;
    const QString stem = QString::fromStdString(testing::TempDir())
        + QStringLiteral("glowerbox-picture-%1").arg(++count);
    seen.save(stem + QStringLiteral("-seen.png"));
    expected.save(stem + QStringLiteral("-expected.png"));
    return " (pictures in " + stem.toStdString() + "-*.png)";
}

// Pixels of the window's rectangle where the screen disagrees with `shape`: the root colour
// inside the shape, or anything but the root colour outside it.
inline int pixelsDisagreeingWithShape(const QImage& screen, QPoint windowCorner, const QRegion& shape, QRgb rootColour)
{
    int wrong = 0;
    for (int y = 0; y < EyeGeometry::PictureSize.height(); ++y)
        for (int x = 0; x < EyeGeometry::PictureSize.width(); ++x) {
            const bool showsRoot = screen.pixel(windowCorner + QPoint(x, y)) == rootColour;
            if (showsRoot == shape.contains(QPoint(x, y)))
                ++wrong;
        }
    return wrong;
}

} // namespace glowerbox
