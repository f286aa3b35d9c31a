#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace aphorel {

// The command line, read before the application object exists, so that --help and --version
// work without a display. The program's own options are -h/--help and -v/--version. Qt's
// standard options (-display, -platform, -style, ...) are accepted and stay in argv, where
// QApplication takes them out itself; any other option or argument is a mistake.
// The eyes keep a twin in eyes/startup/commandlineoptions.h.
class CommandLineOptions {
public:
    enum class Request { Run, Help, Version, Mistake };

    explicit CommandLineOptions(const QStringList& arguments);
    CommandLineOptions(int argc, const char* const argv[]);

    Request request() const { return m_request; }
    // What the program prints for every request but Run: help and version go to standard
    // output, a mistake (with the usage) to standard error.
    QString text() const { return m_text; }
    int exitCode() const;
    // Prints text() where it belongs and returns exitCode().
    int report() const;

    // Qt's -display, -platform and -platformpluginpath as given, empty when absent: the display
    // check must look where Qt will.
    QByteArray displayName() const { return m_displayName; }
    QByteArray platformName() const { return m_platformName; }
    QByteArray pluginPath() const { return m_pluginPath; }

private:
    Request m_request = Request::Run;
    QString m_text;
    QByteArray m_displayName;
    QByteArray m_platformName;
    QByteArray m_pluginPath;
};

} // namespace aphorel
