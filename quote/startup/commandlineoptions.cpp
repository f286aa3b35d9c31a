/*
 * Turns the command line into a single request in the constructor: a mistake, help, version, or a
 * run. For the first three it keeps the text that report prints, with mistakes going to stderr and
 * the others to stdout. For a run it keeps the display, platform and platform plugin path as local
 * 8-bit bytes. Checks run in order: parse errors first, then stray positional arguments, then
 * help, then version.
 */
#include "commandlineoptions.h"

#include "qtoptions.h"
#include "quotebuildsettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cassert>
#include <cstdio>

namespace aphorel {

namespace {

const QString usage = QStringLiteral("Usage: aphorel [options]\n");

QString helpText(const QCommandLineParser& parser)
{
    // Qt's first line names the program only once an application object exists.
    QString text = parser.helpText();
    // When there is no newline, indexOf gives -1, so nothing is removed.
    text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
    return usage + text
        + QStringLiteral("\nQt's standard options, such as -display, -platform and -style, are accepted too;\n"
                         "see aphorel(1).\n");
}

QString mistakeText(const QString& error)
{
    // Gives "aphorel: " and Qt's error on one line, then the usage line and a pointer to --help.
    return QStringLiteral("aphorel: ") + error + QLatin1Char('\n') + usage
        + QStringLiteral("Try 'aphorel --help' for more information.\n");
}

QStringList argumentList(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

} // namespace

CommandLineOptions::CommandLineOptions(int argc, const char* const argv[])
    : CommandLineOptions(argumentList(argc, argv))
{
}

CommandLineOptions::CommandLineOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own options are words after a single dash (-display, -reverse), not bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Shows a quotation for every day of the month."));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
                                  QStringLiteral("Print a summary of the options and exit."));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
                                     QStringLiteral("Print the program's name and version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    acceptQtOptions(parser);

    if (!parser.parse(arguments)) {
        m_request = Request::Mistake;
        m_text = mistakeText(parser.errorText());
    } else if (!parser.positionalArguments().isEmpty()) {
        m_request = Request::Mistake;
        m_text = mistakeText(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    } else if (parser.isSet(help)) {
        m_request = Request::Help;
        m_text = helpText(parser);
    } else if (parser.isSet(version)) {
        m_request = Request::Version;
        m_text = QStringLiteral("aphorel ") + QString::fromUtf8(BuildSettings::Version) + QLatin1Char('\n');
    } else {
        // Options that were not given yield empty strings, so the stored names are empty.
        m_displayName = parser.value(QStringLiteral("display")).toLocal8Bit();
        m_platformName = parser.value(QStringLiteral("platform")).toLocal8Bit();
        m_pluginPath = parser.value(QStringLiteral("platformpluginpath")).toLocal8Bit();
    }
}

int CommandLineOptions::exitCode() const
{
    // A mistake exits with 2; help, version and a normal run give 0.
    return m_request == Request::Mistake ? 2 : 0;
}

int CommandLineOptions::report() const
{
    // A run has no text to print; report is only for the other three requests.
    assert(m_request != Request::Run);
    std::fputs(m_text.toLocal8Bit().constData(), m_request == Request::Mistake ? stderr : stdout);
    return exitCode();
}

} // namespace aphorel
