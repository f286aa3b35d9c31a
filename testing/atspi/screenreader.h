#pragma once

#include "accessible.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

// The test's side of the accessibility bus, doing what a screen reader such as Orca does on a
// desktop session: it tells the session bus that a screen reader runs (org.a11y.Status
// ScreenReaderEnabled, which is what makes Qt programs started afterwards serve their
// accessibility tree) and reads the programs' trees and events over the accessibility bus.
//
// The test must run on a D-Bus session bus of its own (add_screen_reader_tests runs it under
// dbus-run-session); the programs reach it through programEnvironment(), since XSession keeps
// the developer's own bus from them.
class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Empty when the screen reader is running; else why it is not.
    QString error() const { return m_error; }
    // What a program needs to find the session bus and so this screen reader.
    static QProcessEnvironment programEnvironment();

    // The running program of that name once it shows a window; null when none does in time.
    Accessible waitForApplication(const QString& name, std::chrono::milliseconds timeout);
    // Lets the accessibility bus deliver what programs announced (changes the cache is kept
    // up to date by, menus coming up) while polling a condition every 20 ms.
    template <typename Condition>
    bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            dispatchEvents();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            sleepBriefly();
        }
    }
    // The first popup menu a program announced as shown since forgetShownMenus(), as Orca
    // learns of a context menu: a popup menu is no child of its program's tree. Null when none
    // shows in time.
    void forgetShownMenus();
    Accessible waitForShownMenu(std::chrono::milliseconds timeout);
    // What each notification a program showed since forgetShownNotifications() said, oldest
    // first: what a screen reader speaks although nothing took the focus. Read it inside
    // waitUntil, which lets the announcements arrive.
    void forgetShownNotifications();
    QStringList shownNotifications() const;

private:
    void dispatchEvents();
    static void sleepBriefly();

    struct Listener;
    std::unique_ptr<Listener> m_listener;
    QString m_error;
};
