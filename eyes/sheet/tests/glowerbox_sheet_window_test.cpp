#include "orderform.h"
#include "sheetwindow.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace glowerbox {

namespace {

TEST_F(SheetWindow, OpensFromTheMenuWalksThePagesAndWritesTheOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(openSheetFromTheMenu());
    const QString& eyes = m_eyes;
    const QString& sheet = m_sheet;
    QProcess* program = m_program;

    std::vector<QImage> pages;
    pages.push_back(sheetPicture(sheet));
    pages.push_back(nextPage(sheet, pages.back()));
    pages.push_back(nextPage(sheet, pages.back()));

    // The Personalize page: "&View Order Form!" by its mnemonic.
    EXPECT_FALSE(QFile::exists(m_workingDirectory.filePath(QStringLiteral("order.txt"))));
    m_session.key(QStringLiteral("alt+v"));
    const QString order = m_workingDirectory.filePath(QStringLiteral("order.txt"));
    const QByteArray form = QByteArray::fromStdString(BuildOrderForm());
    EXPECT_TRUE(waitUntil([&] { return readAll(order) == form; }, 10s))
        << "order.txt was not written into the program's working directory";
    const QString expectedUrl =
        QUrl::fromLocalFile(QDir(m_workingDirectory.path()).canonicalPath() + QStringLiteral("/order.txt")).toString();
    EXPECT_TRUE(waitUntil([&] { return readAll(m_record).trimmed() == expectedUrl.toUtf8(); }, 10s))
        << "the desktop was asked to open: " << readAll(m_record).toStdString();
    // The eyes chose X11 without shared memory for their own Qt; the editor the opener starts for
    // the form is to run as it would have (on Wayland, where the session is one).
    EXPECT_EQ(readAll(m_record + QStringLiteral(".environment")).trimmed(),
              "QT_QPA_PLATFORM=unset QT_XCB_NO_MITSHM=unset");

    pages.push_back(nextPage(sheet, pages.back()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QString name = QStringLiteral("sheet-window-page-%1.png").arg(i + 1);
        pages[i].save(m_workingDirectory.filePath(name));
        if (qEnvironmentVariableIsSet("SHEET_SCREENSHOT_DIR"))
            pages[i].save(QDir(qEnvironmentVariable("SHEET_SCREENSHOT_DIR")).filePath(name));
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(pages[i], pages[j]) << "pages " << j + 1 << " and " << i + 1 << " look alike";
    }

    // Escape cancels the sheet; the eyes stay.
    m_session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return sheetWindow(eyes).isEmpty(); }, 10s));
    EXPECT_EQ(m_session.findWindows(Caption), QStringList { eyes });
    EXPECT_EQ(program->state(), QProcess::Running);
}

// The programs the eyes start (the desktop's opener and what it opens) get the environment the
// eyes were started with, not what kept GTK's accessibility bridge out of the eyes while Qt
// loaded GTK's theme: a browser or editor started with NO_AT_BRIDGE would be silent to a screen
// reader.
TEST_F(SheetWindow, TheOpenerIsStartedWithoutTheBridgeKeptOut)
{
    qunsetenv("NO_AT_BRIDGE");
    QFile opener(m_tools.filePath(QStringLiteral("bin/xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opener.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"${NO_AT_BRIDGE-unset}\" >> '%1'\n").arg(m_record).toUtf8());
    opener.close();
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));

    ASSERT_NO_FATAL_FAILURE(openSheetFromTheMenu());
    QImage page = sheetPicture(m_sheet);
    page = nextPage(m_sheet, page);
    nextPage(m_sheet, page);
    m_session.key(QStringLiteral("alt+v"));
    EXPECT_TRUE(waitUntil([&] { return !readAll(m_record).isEmpty(); }, 10s)) << "the opener did not run";
    EXPECT_EQ(readAll(m_record).trimmed(), QByteArray("unset"));
}

// Under a file-size limit (ulimit -f) the form's write once ended the eyes by SIGXFSZ, leaving
// its .part file. The write fails as on a full disk: the error box, nothing left, and the eyes
// live on.
TEST_F(SheetWindow, UnderAFileSizeLimitTheFormFailsWithTheBoxAndTheEyesLiveOn)
{
    struct sigaction inherited { };
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &inherited), 0);
    ASSERT_NE(inherited.sa_handler, SIG_IGN) << "the program would inherit the test's ignoring of SIGXFSZ";
    m_launcher = { QStringLiteral("prlimit"), QStringLiteral("--fsize=100"), QStringLiteral("--") };
    ASSERT_NO_FATAL_FAILURE(openSheetFromTheMenu());
    QImage shown = sheetPicture(m_sheet);
    shown = nextPage(m_sheet, shown);
    nextPage(m_sheet, shown);

    m_session.key(QStringLiteral("alt+v"));
    // The eyes, the sheet and the box, all captioned alike.
    EXPECT_TRUE(waitUntil([&] { return m_session.findWindows(Caption).size() == 3; }, 10s)) << "no error box";
    EXPECT_EQ(m_session.waitForExit(m_program, 500ms), std::nullopt) << "the eyes ended";
    const QStringList left =
        QDir(m_workingDirectory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << "left: " << left.join(' ').toStdString();
    EXPECT_TRUE(readAll(m_record).isEmpty()) << "the desktop was asked to open: " << readAll(m_record).toStdString();

    m_session.key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return m_session.findWindows(Caption).size() == 2; }, 10s));
    EXPECT_EQ(m_session.waitForExit(m_program, 500ms), std::nullopt) << "the eyes ended";
}

// The sheet's modal loop still runs the eyes' timer: with the sheet moved aside, the eyes
// look one way with the pointer at the left of the screen and another with it at the right.
TEST_F(SheetWindow, EyesKeepFollowingThePointerWhileTheSheetIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(openSheetFromTheMenu());
    m_session.tool(QStringLiteral("xdotool"),
                   { QStringLiteral("windowmove"), m_sheet, QStringLiteral("500"), QStringLiteral("400") });
    ASSERT_TRUE(waitUntil([&] { return m_session.geometry(m_sheet).x() >= 500; }, 10s));

    const QRect eyeStrip(m_eyesPlace.x() + 52, m_eyesPlace.y() + 48, 96, 64);
    auto eyesWithPointerAt = [&](int x) {
        m_session.movePointer(x, m_eyesPlace.y() + 71);
        std::this_thread::sleep_for(1200ms);
        return m_session.screenshot().copy(eyeStrip);
    };
    const QImage left = eyesWithPointerAt(0);
    const QImage right = eyesWithPointerAt(1000);
    ASSERT_FALSE(left.isNull());
    EXPECT_NE(left, right);
    EXPECT_FALSE(sheetWindow(m_eyes).isEmpty()) << "the sheet closed on its own";
}

} // namespace

} // namespace glowerbox
