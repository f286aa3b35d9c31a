// Both programs started on every combination of the variables that say where a display is:
// WAYLAND_DISPLAY (a live compositor, a leftover socket nobody listens on, unset), DISPLAY (a
// live X server, a number no server holds, unset), XDG_SESSION_TYPE and QT_QPA_PLATFORM. Qt
// aborted where none of the platforms it tried could start (a core dump and several lines about
// plugins); now each program either runs on a display that answers or says in one line that
// there is none and ends with code 1. The viewer runs on Wayland where it can and on X11
// otherwise; the eyes only on X11.
#include "waylandsession.h"
#include "xsession.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A display number no X server holds: no socket and no lock file. Xvfb -displayfd takes the
// lowest free number, so parallel window tests stay far below these.
QString unusedDisplay()
{
    for (int number = 4000; number < 4100; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return {};
}

enum class Display { Unset, Live, Dead };
enum class Platform { None, Wayland, X11 };

const char* nameOf(Display display)
{
    switch (display) {
    case Display::Unset:
        return "unset";
    case Display::Live:
        return "live";
    case Display::Dead:
        return "dead";
    }
    return "";
}

struct Combination {
    Display wayland;
    Display x11;
    const char* sessionType; // empty: unset
    const char* qtPlatform; // empty: unset

    std::string name() const
    {
        return std::string("WAYLAND_DISPLAY ") + nameOf(wayland) + ", DISPLAY " + nameOf(x11) + ", XDG_SESSION_TYPE '"
            + sessionType + "', QT_QPA_PLATFORM '" + qtPlatform + "'";
    }
};

std::vector<Combination> everyCombination()
{
    std::vector<Combination> combinations;
    for (const Display wayland : { Display::Unset, Display::Live, Display::Dead })
        for (const Display x11 : { Display::Unset, Display::Live, Display::Dead })
            for (const char* sessionType : { "", "wayland" })
                for (const char* qtPlatform : { "", "wayland", "xcb", "wayland;xcb", "nosuchplatform" })
                    combinations.push_back({ wayland, x11, sessionType, qtPlatform });
    return combinations;
}

// Where the viewer is to run: the platforms QT_QPA_PLATFORM names, then the session's displays in
// Qt's order, the first that answers.
Platform viewerPlatform(const Combination& row)
{
    std::vector<Platform> order;
    const std::string named = row.qtPlatform;
    if (named.rfind("wayland", 0) == 0)
        order.push_back(Platform::Wayland);
    if (named.find("xcb") != std::string::npos)
        order.push_back(Platform::X11);
    if (row.wayland != Display::Unset || std::string(row.sessionType) == "wayland")
        order.push_back(Platform::Wayland);
    order.push_back(Platform::X11);
    for (const Platform platform : order) {
        if ((platform == Platform::Wayland && row.wayland == Display::Live)
            || (platform == Platform::X11 && row.x11 == Display::Live))
            return platform;
    }
    return Platform::None;
}

Platform eyesPlatform(const Combination& row)
{
    return row.x11 == Display::Live ? Platform::X11 : Platform::None;
}

// Which of Qt's display platforms the process has loaded.
Platform loadedPlatform(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return Platform::None;
    const QByteArray mapped = maps.readAll();
    const bool wayland = mapped.contains("libqwayland-");
    const bool x11 = mapped.contains("libqxcb.so");
    if (wayland == x11)
        return Platform::None;
    return wayland ? Platform::Wayland : Platform::X11;
}

class DisplayCombinations : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wayland.isRunning());
        ASSERT_TRUE(m_x11.isRunning());
        m_deadDisplay = unusedDisplay();
        ASSERT_FALSE(m_deadDisplay.isEmpty());
        m_staleSocket = m_wayland.staleDisplay();
    }

    QProcessEnvironment environmentFor(const Combination& row) const
    {
        QProcessEnvironment environment = m_wayland.environment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (row.wayland != Display::Unset)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                               row.wayland == Display::Live ? m_wayland.waylandDisplay() : m_staleSocket);
        if (row.x11 != Display::Unset)
            environment.insert(QStringLiteral("DISPLAY"), row.x11 == Display::Live ? m_x11.display() : m_deadDisplay);
        if (*row.sessionType != '\0')
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QString::fromLatin1(row.sessionType));
        if (*row.qtPlatform != '\0')
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(row.qtPlatform));
        return environment;
    }

    // Starts the program, checks that it runs where it should or ends as it should, and ends it.
    void check(const char* program, const Combination& row, Platform expected)
    {
        SCOPED_TRACE(row.name());
        QProcess process;
        process.setProcessEnvironment(environmentFor(row));
        process.start(QString::fromLatin1(program), {});
        ASSERT_TRUE(process.waitForStarted(30000));
        if (expected == Platform::None) {
            ASSERT_TRUE(process.waitForFinished(60000)) << "still running without a display";
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal, as an abort does";
            EXPECT_EQ(process.exitCode(), 1);
            const QStringList lines =
                QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(lines.first().contains(QStringLiteral("display"))) << lines.first().toStdString();
            return;
        }
        Platform loaded = Platform::None;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (process.state() == QProcess::Running && loaded == Platform::None
               && std::chrono::steady_clock::now() < deadline) {
            loaded = loadedPlatform(process.processId());
            process.waitForFinished(50);
        }
        // Still running a moment after its platform started, rather than aborting in it.
        if (loaded != Platform::None)
            process.waitForFinished(300);
        EXPECT_EQ(process.state(), QProcess::Running)
            << "ended with " << process.exitCode() << ": " << process.readAllStandardError().toStdString();
        EXPECT_EQ(loaded, expected) << "0: none, 1: Wayland, 2: X11";
        process.kill();
        process.waitForFinished(30000);
    }

    WaylandSession m_wayland;
    XSession m_x11;
    QString m_deadDisplay;
    QString m_staleSocket;
};

} // namespace

TEST_F(DisplayCombinations, TheViewerRunsWhereADisplayAnswersAndElseSaysSoInOneLine)
{
    for (const Combination& row : everyCombination())
        check(APHOREL_PATH, row, viewerPlatform(row));
}

TEST_F(DisplayCombinations, TheEyesRunOnX11WhereItAnswersAndElseSaySoInOneLine)
{
    for (const Combination& row : everyCombination())
        check(GLOWERBOX_PATH, row, eyesPlatform(row));
}
