#pragma once

#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The running eyes under an XSession with their information sheet opened from the menu, for
// the sheet's window tests. The desktop's opener is replaced by a script that records what it
// is asked to open.

namespace glowerbox {

using namespace std::chrono_literals;

inline const QString Caption = QStringLiteral("Glowerkin '95");

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in for the desktop's opener: records what it was asked to open, and in
// "<record>.environment" the Qt platform it would hand on to what it opens.
inline bool writeRecordingOpener(const QString& folder, const QString& record)
{
    QDir(folder).mkpath(QStringLiteral("bin"));
    const QString path = folder + QStringLiteral("/bin/xdg-open");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QStringLiteral("#!/bin/sh\n"
                                "printf 'QT_QPA_PLATFORM=%s QT_XCB_NO_MITSHM=%s\\n' \"${QT_QPA_PLATFORM-unset}\" "
                                "\"${QT_XCB_NO_MITSHM-unset}\" >> '%1.environment'\n"
                                "printf '%s\\n' \"$@\" >> '%1'\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class SheetWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        ASSERT_TRUE(m_workingDirectory.isValid());
        ASSERT_TRUE(m_tools.isValid());
        m_record = m_tools.filePath(QStringLiteral("opened.txt"));
        ASSERT_TRUE(writeRecordingOpener(m_tools.path(), m_record));
    }

    QString sheetWindow(const QString& eyes) const
    {
        for (const QString& window : m_session.findWindows(Caption)) {
            if (window != eyes)
                return window;
        }
        return {};
    }

    QImage sheetPicture(const QString& sheet) const { return m_session.screenshot().copy(m_session.geometry(sheet)); }

    // Ctrl+Tab to the next page, waiting until the sheet shows something else.
    QImage nextPage(const QString& sheet, const QImage& shown) const
    {
        m_session.key(QStringLiteral("ctrl+Tab"));
        QImage now;
        waitUntil(
            [&] {
                now = sheetPicture(sheet);
                return !now.isNull() && now != shown;
            },
            10s);
        return now;
    }

    // Starts the eyes at (200, 150), right-clicks the monster's left eye and chooses
    // "&About ..." by its mnemonic; fills in both windows.
    void openSheetFromTheMenu()
    {
        m_session.movePointer(200, 150);
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("PATH"),
                           m_tools.filePath(QStringLiteral("bin")) + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        const QStringList command = m_launcher + QStringList { QStringLiteral(GLOWERBOX_PATH) };
        m_program = m_session.start(command.front(), command.mid(1), m_workingDirectory.path(), environment);
        m_eyes = m_session.waitForWindow(Caption, 30s);
        ASSERT_FALSE(m_eyes.isEmpty()) << "the eyes window did not appear";
        m_eyesPlace = m_session.geometry(m_eyes);

        m_session.movePointer(m_eyesPlace.x() + 75, m_eyesPlace.y() + 71);
        m_session.click(3);
        std::this_thread::sleep_for(500ms);
        m_session.key(QStringLiteral("a"));

        ASSERT_TRUE(waitUntil([&] { return !(m_sheet = sheetWindow(m_eyes)).isEmpty(); }, 30s))
            << "the information sheet did not open";
        EXPECT_GT(m_session.geometry(m_sheet).width(), m_eyesPlace.width());
        ASSERT_TRUE(waitUntil([&] { return !sheetPicture(m_sheet).isNull(); }, 10s));
        std::this_thread::sleep_for(500ms);
    }

    XSession m_session;
    // What the program is started through, such as prlimit; nothing to start it directly.
    QStringList m_launcher;
    // What the program is started with beside the session's own environment.
    QProcessEnvironment m_environment;
    QTemporaryDir m_workingDirectory;
    QTemporaryDir m_tools;
    QString m_record;

    QProcess* m_program = nullptr;
    QString m_eyes;
    QString m_sheet;
    QRect m_eyesPlace;
};

} // namespace glowerbox
