/*
 * Runs the Orca screen reader against an X session, with its own home folder and a
 * speech-dispatcher that speaks through a silent dummy module, and reads what Orca says back out
 * of Orca's debug file. The constructor prepares folders and an environment, then starts
 * speech-dispatcher and, only once its socket exists, Orca. The first failure is recorded in
 * m_error and stops the start-up. The speech methods share m_readUpTo, m_unparsed, m_spoken and
 * m_forgotten: each call reads only new bytes of the debug file, and forgetSpoken hides earlier
 * speech from later queries.
 */
#include "orcascreenreader.h"

#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using namespace std::chrono_literals;

// Orca starts in a few seconds on an idle machine; a loaded one takes several times that.
constexpr std::chrono::milliseconds StartDeadline = 120s;

// Speech to a module that makes no sound and needs no sound card: the dummy module, over
// ALSA's null device.
const char* const SpeechDispatcherConfiguration = "AudioOutputMethod \"alsa\"\n"
                                                  "AudioALSADevice \"null\"\n"
                                                  "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                                                  "DefaultModule dummy\n";

// True only when the file opens and every byte is written; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The interpreter Orca's program names on its first line: the one whose modules Orca needs.
QString orcaInterpreter()
{
    QFile program(QStringLiteral(ORCA_PROGRAM));
    if (!program.open(QIODevice::ReadOnly))
        return {};
    const QByteArray firstLine = program.readLine().trimmed();
    if (!firstLine.startsWith("#!"))
        return {};
    // Keeps the first word after "#!" and drops any arguments, so "#!/usr/bin/python3 -O" gives
    // "/usr/bin/python3".
    return QString::fromLocal8Bit(firstLine.mid(2).trimmed()).section(QLatin1Char(' '), 0, 0);
}

// Whether the program has ended; QProcess learns of it only when asked, here without an event loop.
bool hasEnded(QProcess& process)
{
    // waitForFinished(0) lets QProcess notice an exit without waiting, so polling loops see a
    // crash at once rather than at the deadline.
    return process.state() == QProcess::NotRunning || process.waitForFinished(0);
}

QString tail(const QString& path)
{
    QFile file(path);
    // The last 2000 bytes of a log, for error messages; empty when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000)) : QString();
}

} // namespace

OrcaScreenReader::OrcaScreenReader(const XSession& session)
{
    // Any error here leaves m_error set and nothing started.
    if (!m_reader.error().isEmpty()) {
        m_error = m_reader.error();
        return;
    }
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no folder for Orca's files");
        return;
    }
    for (const char* folder : { "config/speech-dispatcher", "runtime", "orca", "data", "cache", "logs" })
        QDir(m_home.path()).mkpath(QString::fromLatin1(folder));
    // The runtime folder stands in for XDG_RUNTIME_DIR, which the XDG base directory specification
    // requires to be accessible to its owner only.
    QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dropped so that neither program reaches a display, accessibility bus or speech server of the
    // calling environment; SPEECHD_ADDRESS is set again below to this object's socket.
    for (const char* name : { "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("SPEECHD_ADDRESS"),
                       QStringLiteral("unix_socket:") + m_home.filePath(QStringLiteral("runtime/speechd.sock")));
    // Orca's preferences are its own folder's; GNOME's settings stay in memory.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // The C locale keeps Orca's messages untranslated, so matches such as "Screen reader on." hold
    // on any machine.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    // Orca is started only once speech-dispatcher listens, since its first words must reach a
    // server.
    if (startSpeechDispatcher(environment))
        startOrca(environment);
}

OrcaScreenReader::~OrcaScreenReader()
{
    // Orca goes first, before the speech server it talks to.
    stop(m_orca);
    stop(m_speechDispatcher);
    // Kept on request, for a look at all Orca did and said.
    const QString keep = qEnvironmentVariable("ORCA_LOG_DIR");
    if (keep.isEmpty() || !QDir().mkpath(keep))
        return;
    // With process id 4321 the copies are named "orca-4321-orca.debug" and so on; QFile::copy
    // leaves an existing file alone, and failures are ignored.
    const QString prefix = QDir(keep).filePath(QStringLiteral("orca-%1-").arg(QCoreApplication::applicationPid()));
    for (const char* log : { "orca.debug", "orca.out", "speech-dispatcher.out" })
        QFile::copy(m_home.filePath(QStringLiteral("logs/") + QString::fromLatin1(log)),
                    prefix + QString::fromLatin1(log));
}

bool OrcaScreenReader::startSpeechDispatcher(const QProcessEnvironment& environment)
{
    const QString configuration = m_home.filePath(QStringLiteral("config/speech-dispatcher"));
    if (!writeFile(configuration + QStringLiteral("/speechd.conf"), SpeechDispatcherConfiguration)) {
        m_error = QStringLiteral("could not write speech-dispatcher's configuration");
        return false;
    }
    const QString socket = m_home.filePath(QStringLiteral("runtime/speechd.sock"));
    m_speechDispatcher.setProcessEnvironment(environment);
    // Standard output truncates the log and standard error appends to it, so both streams share
    // one file.
    m_speechDispatcher.setStandardOutputFile(m_home.filePath(QStringLiteral("logs/speech-dispatcher.out")));
    m_speechDispatcher.setStandardErrorFile(m_home.filePath(QStringLiteral("logs/speech-dispatcher.out")),
                                            QIODevice::Append);
    // In the foreground, never ending for want of clients: it lives as long as this object.
    m_speechDispatcher.start(QStringLiteral(SPEECH_DISPATCHER_PROGRAM),
                             { QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                               QStringLiteral("--config-dir"), configuration, QStringLiteral("--communication-method"),
                               QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), socket,
                               QStringLiteral("--log-dir"), m_home.filePath(QStringLiteral("logs")) });
    // The wait also ends if the program exits, which is why the socket is checked again
    // afterwards.
    const bool listening = m_reader.waitUntil([&] { return QFile::exists(socket) || hasEnded(m_speechDispatcher); },
                                              StartDeadline);
    if (!listening || !QFile::exists(socket)) {
        m_error = QStringLiteral("speech-dispatcher did not start: ")
            + tail(m_home.filePath(QStringLiteral("logs/speech-dispatcher.out")));
        return false;
    }
    return true;
}

bool OrcaScreenReader::startOrca(const QProcessEnvironment& environment)
{
    const QString interpreter = orcaInterpreter();
    if (interpreter.isEmpty()) {
        m_error = QStringLiteral("could not tell which Python runs " ORCA_PROGRAM);
        return false;
    }
    m_orca.setProcessEnvironment(environment);
    m_orca.setStandardOutputFile(m_home.filePath(QStringLiteral("logs/orca.out")));
    m_orca.setStandardErrorFile(m_home.filePath(QStringLiteral("logs/orca.out")), QIODevice::Append);
    m_orca.start(interpreter,
                 { QStringLiteral(ORCA_LAUNCHER), QStringLiteral(ORCA_PROGRAM), QStringLiteral("--user-prefs"),
                   m_home.filePath(QStringLiteral("orca")), QStringLiteral("--debug-file"),
                   m_home.filePath(QStringLiteral("logs/orca.debug")), QStringLiteral("--disable"),
                   QStringLiteral("braille") });
    // Orca's first words once it listens to the bus.
    const auto saidItIsOn = [&] { return spoken().contains(QStringLiteral("Screen reader on.")); };
    // The wait's result is not used; saidItIsOn is checked again to tell success from an exit or a
    // timeout.
    m_reader.waitUntil([&] { return saidItIsOn() || hasEnded(m_orca); }, StartDeadline);
    if (!saidItIsOn()) {
        m_error = QStringLiteral("Orca did not start: ") + tail(m_home.filePath(QStringLiteral("logs/orca.out")));
        return false;
    }
    // Start-up speech is hidden so callers see only what follows.
    forgetSpoken();
    return true;
}

void OrcaScreenReader::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // Five seconds to end after SIGTERM, then a kill and up to five seconds more.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void OrcaScreenReader::readDebugFile()
{
    QFile debug(m_home.filePath(QStringLiteral("logs/orca.debug")));
    // The file is reopened on every call and read from where the last call stopped.
    if (!debug.open(QIODevice::ReadOnly) || !debug.seek(m_readUpTo))
        return;
    QByteArray added = debug.readAll();
    // Whole lines only: a line may be written in parts, and a character with them.
    const qsizetype lineEnd = added.lastIndexOf('\n');
    if (lineEnd < 0)
        return;
    // Only bytes up to the last newline are consumed, and m_readUpTo advances by just those: with
    // 100 new bytes and the last newline at index 79, 80 are taken and the other 20 are read again
    // next time.
    added.truncate(lineEnd + 1);
    m_readUpTo += added.size();
    m_unparsed += QString::fromUtf8(added);

    // 12:00:00.000000 - SPEECH OUTPUT: 'what was said'{'established': False}
    // The text may run over several lines; the voice follows it, after a blank for a key echo.
    static const QRegularExpression utterance(QStringLiteral(R"(SPEECH OUTPUT: '(.*?)' ?\{[^\n]*\}\n)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    qsizetype parsed = 0;
    for (QRegularExpressionMatchIterator found = utterance.globalMatch(m_unparsed); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        m_spoken << match.captured(1);
        parsed = match.capturedEnd();
    }
    // What follows the last whole utterance may be the start of the next one.
    const qsizetype pending = m_unparsed.indexOf(QStringLiteral("SPEECH OUTPUT: '"), parsed);
    // Text before an unfinished utterance is dropped, so m_unparsed never keeps lines that cannot
    // match.
    m_unparsed = pending < 0 ? QString() : m_unparsed.mid(pending);
}

QStringList OrcaScreenReader::spoken()
{
    readDebugFile();
    // Everything spoken since the last forgetSpoken, oldest first.
    return m_spoken.mid(m_forgotten);
}

void OrcaScreenReader::forgetSpoken()
{
    readDebugFile();
    m_forgotten = m_spoken.size();
}

QString OrcaScreenReader::waitForSpeech(const std::function<bool(const QString&)>& matches,
                                        std::chrono::milliseconds timeout)
{
    QString found;
    m_reader.waitUntil(
        [&] {
            readDebugFile();
            // Each poll reads the file again and scans every utterance since m_forgotten,
            // returning the first that matches; on timeout found stays empty.
            for (qsizetype index = m_forgotten; index < m_spoken.size(); ++index) {
                if (matches(m_spoken.at(index))) {
                    found = m_spoken.at(index);
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

QString OrcaScreenReader::waitForSpeechContaining(const QString& text, std::chrono::milliseconds timeout)
{
    return waitForSpeech([&](const QString& said) { return said.contains(text); }, timeout);
}

QString OrcaScreenReader::describeSpoken()
{
    QStringList quoted;
    for (const QString& said : spoken())
        quoted << QLatin1Char('\'') + said + QLatin1Char('\'');
    // Speech "a" then "b" gives "'a' | 'b'".
    return quoted.join(QStringLiteral(" | "));
}
