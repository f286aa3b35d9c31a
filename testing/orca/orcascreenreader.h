#pragma once

#include "screenreader.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

class XSession;

// Orca, Debian's screen reader, run for a test as a blind user runs it: on the test's X server
// and session bus, with speech going to speech-dispatcher's dummy module (heard by nobody).
// What Orca says is read from its debug file, where it notes each utterance as it speaks it.
//
// It brings a ScreenReader along: the test's own view of the accessibility bus, which also
// tells the session bus that a screen reader runs, as the desktop does when the user turns one
// on (Orca itself only asks for accessibility, which Qt programs do not look at).
//
// The test must run on a D-Bus session bus of its own (add_orca_tests); the programs reach it
// through ScreenReader::programEnvironment(). Orca takes seconds to start, more on a busy
// machine: the constructor waits for it to say that it is on. With ORCA_LOG_DIR set, Orca's
// debug file and output are copied there when it ends.
class OrcaScreenReader {
public:
    explicit OrcaScreenReader(const XSession& session);
    ~OrcaScreenReader();
    OrcaScreenReader(const OrcaScreenReader&) = delete;
    OrcaScreenReader& operator=(const OrcaScreenReader&) = delete;

    // Empty when Orca runs and has said so; else why it does not.
    QString error() const { return m_error; }
    ScreenReader& reader() { return m_reader; }

    // Everything Orca said since it started (or since forgetSpoken()), oldest first, each
    // utterance as it was handed to speech.
    QStringList spoken();
    void forgetSpoken();
    // Waits until Orca says something that matches (among what it said since forgetSpoken()),
    // and answers that; empty when nothing matched in time. Lets the accessibility bus deliver
    // meanwhile, as ScreenReader::waitUntil does.
    QString waitForSpeech(const std::function<bool(const QString&)>& matches, std::chrono::milliseconds timeout);
    QString waitForSpeechContaining(const QString& text, std::chrono::milliseconds timeout);
    // What was said since forgetSpoken(), for failure messages: "'one' | 'two'".
    QString describeSpoken();

private:
    bool startSpeechDispatcher(const QProcessEnvironment& environment);
    bool startOrca(const QProcessEnvironment& environment);
    void readDebugFile();
    static void stop(QProcess& process);

    ScreenReader m_reader;
    QTemporaryDir m_home;
    QProcess m_speechDispatcher;
    QProcess m_orca;
    QString m_error;
    qint64 m_readUpTo = 0;
    QString m_unparsed;
    QStringList m_spoken;
    qsizetype m_forgotten = 0;
};
