#pragma once

#include "xsession.h"

#include <QByteArray>

#include <memory>
#include <utility>

// A private X server and one Qt application on it, for a whole test suite: a process gets one
// application, and Qt takes its display from the environment when the application is made.
// The application goes before the server.
template <typename Application>
class ApplicationOnSession {
public:
    // The arguments after the program's name are the XSession's.
    template <typename... SessionArguments>
    explicit ApplicationOnSession(const char* programName, SessionArguments&&... sessionArguments)
        : m_session(std::forward<SessionArguments>(sessionArguments)...)
        , m_name(programName)
    {
        qputenv("DISPLAY", m_session.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        m_application = std::make_unique<Application>(m_argc, m_argv);
    }
    ApplicationOnSession(const ApplicationOnSession&) = delete;
    ApplicationOnSession& operator=(const ApplicationOnSession&) = delete;

    XSession& session() { return m_session; }

private:
    XSession m_session;
    QByteArray m_name;
    int m_argc = 1; // Qt keeps a reference to it
    char* m_argv[2] { m_name.data(), nullptr };
    std::unique_ptr<Application> m_application;
};
