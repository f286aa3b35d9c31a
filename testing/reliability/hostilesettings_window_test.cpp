// The real viewer, run as an ordinary user, with its settings file or the writer's lock turned
// hostile: a FIFO in place of the file once hung the start in open(), a lock the program could
// not remove froze the window at the first click on the date caption, Close included, and under
// a file-size limit (ulimit -f) the click's write ended the program by SIGXFSZ, leaving its copy
// and its lock behind. The window must come up, take the click and close, and leave nothing
// beside the file. Every ending, while another writer holds the lock, still writes the choice,
// and kills right after clicks leave no copy of the settings anywhere.
#include "filecontent.h"
#include "lockholder.h"
#include "ordinaryuser.h"
#include "xsession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QByteArray storedOff = "; mine\n[Info]\nRandom=0\n";
const QByteArray storedOn = "; mine\n[Info]\nRandom=-1\n";

struct HostileRow {
    const char* name;
    std::function<void(const QString& settings)> make;
    bool holdTheLock;
    // What the settings file holds after the click; empty for "still a FIFO".
    QByteArray storedAfter;
    // The largest file the program may write (prlimit --fsize), or none.
    std::optional<qint64> fileSizeLimit = std::nullopt;
};

void PrintTo(const HostileRow& row, std::ostream* out)
{
    *out << row.name;
}

class HostileSettingsWindow : public testing::TestWithParam<HostileRow> { };

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file the user keeps comments in, longer than the limit below.
const QByteArray longStoredOff = "; " + QByteArray(4000, 'x') + "\n[Info]\nRandom=0\n";

} // namespace

TEST_P(HostileSettingsWindow, TheWindowComesUpTakesTheClickAndCloses)
{
    const HostileRow& row = GetParam();
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    XSession session;
    ASSERT_TRUE(session.isRunning());
    const QString settings = session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    row.make(settings);
    ASSERT_TRUE(OrdinaryUser::letThrough(session.homeDir()));
    ASSERT_TRUE(user->handOverTree(session.homeDir()));
    std::optional<LockHolder> holder; // another writer of the user's, in the middle of its write
    if (row.holdTheLock) {
        holder.emplace(settings + QStringLiteral(".lock"), &*user);
        ASSERT_TRUE(holder->isHolding());
    }

    const QStringList entriesBefore = entriesOf(QFileInfo(settings).path());
    if (row.fileSizeLimit) {
        struct sigaction inherited { };
        ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &inherited), 0);
        ASSERT_NE(inherited.sa_handler, SIG_IGN) << "the program would inherit the test's ignoring of SIGXFSZ";
    }

    // As the ordinary user: setpriv (and prlimit) run the program itself in their place.
    QStringList command { QStringLiteral(APHOREL_PATH) };
    if (row.fileSizeLimit)
        command = QStringList { QStringLiteral("prlimit"), QStringLiteral("--fsize=%1").arg(*row.fileSizeLimit),
                                QStringLiteral("--") }
            + command;
    if (!user->isThisProcess())
        command = QStringList { QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user->uid()),
                                QStringLiteral("--regid=%1").arg(user->gid()), QStringLiteral("--clear-groups") }
            + command;
    QProcess* program = session.start(command.front(), command.mid(1));
    const QString window = session.waitForWindow(mainTitle, 60s);
    ASSERT_FALSE(window.isEmpty()) << "no main window: the start hangs on the settings";
    const QRect client = session.geometry(window);

    session.movePointer(client.x() + 192, client.y() + 240);
    session.click(1);
    // Close, right after: it must be taken even while the toggle deals with the settings.
    session.movePointer(client.x() + 16 + 44, client.y() + 204 + 10);
    session.click(1);
    EXPECT_EQ(session.waitForExit(program, 30s), std::optional<int>(0)) << "Close was not taken: the window hangs";

    if (row.storedAfter.isEmpty()) {
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(settings).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
    } else {
        EXPECT_EQ(contentOf(settings), row.storedAfter);
    }
    EXPECT_EQ(entriesOf(QFileInfo(settings).path()), entriesBefore) << "left beside the file";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HostileSettingsWindow,
    testing::Values(HostileRow { "FifoInPlaceOfTheFile",
                                 [](const QString& settings) {
                                     EXPECT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0666), 0);
                                 },
                                 false,
                                 {} },
                    HostileRow { "FolderInPlaceOfTheLock",
                                 [](const QString& settings) {
                                     EXPECT_TRUE(writeFile(settings, storedOff));
                                     EXPECT_TRUE(QDir().mkpath(settings + QStringLiteral(".lock/inside")));
                                 },
                                 false, storedOn },
                    // Another writer that never lets go: the toggle waits for it without holding up the
                    // window, Close waits a second more and then drops the write, and the setting stays
                    // as it was.
                    HostileRow { "LockHeldByAnotherWriter",
                                 [](const QString& settings) { EXPECT_TRUE(writeFile(settings, storedOff)); }, true,
                                 storedOff },
                    // The new file would pass the limit: the write fails as on a full disk.
                    HostileRow { "FileSizeLimit",
                                 [](const QString& settings) { EXPECT_TRUE(writeFile(settings, longStoredOff)); },
                                 false, longStoredOff, 1024 }),
    [](const auto& row) { return std::string(row.param.name); });

namespace {

// The command that starts the viewer as the ordinary user, after `prefix`.
QStringList asUserCommand(const OrdinaryUser& user, const QStringList& prefix = {})
{
    QStringList command = prefix;
    if (!user.isThisProcess())
        command += QStringList { QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user.uid()),
                                 QStringLiteral("--regid=%1").arg(user.gid()), QStringLiteral("--clear-groups") };
    return command + QStringList { QStringLiteral(APHOREL_PATH) };
}

// Clicks the date caption of the viewer's window.
void clickDateCaption(XSession& session, const QRect& client)
{
    session.movePointer(client.x() + 192, client.y() + 240);
    session.click(1);
}

enum class Ending { Terminate, HangUp, Interrupt, Close, DisplayGone };

struct EndingRow {
    const char* name;
    Ending ending;
    int exitCode;
};

void PrintTo(const EndingRow& row, std::ostream* out)
{
    *out << row.name;
}

class EndingWhileLocked : public testing::TestWithParam<EndingRow> { };

} // namespace

// The viewer ends while another writer holds the settings lock, past the patience the click
// itself had: the choice is written once that writer lets go, 0.7 s after the end began.
TEST_P(EndingWhileLocked, StillWritesTheLastChoice)
{
    const EndingRow& row = GetParam();
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    XSession session;
    ASSERT_TRUE(session.isRunning());
    const QString settings = session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini");
    ASSERT_TRUE(writeFile(settings, storedOff));
    ASSERT_TRUE(OrdinaryUser::letThrough(session.homeDir()));
    ASSERT_TRUE(user->handOverTree(session.homeDir()));
    // Qt ends the program from inside its event handling when the display goes, past every
    // destructor, so what LeakSanitizer would find then is no leak of ours.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    const QStringList command = asUserCommand(*user);
    QProcess* program = session.start(command.front(), command.mid(1), {}, environment);
    const QString window = session.waitForWindow(mainTitle, 60s);
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    const QRect client = session.geometry(window);

    std::optional<LockHolder> holder(std::in_place, settings + QStringLiteral(".lock"), &*user);
    ASSERT_TRUE(holder->isHolding());
    clickDateCaption(session, client);
    // Half the click's own patience goes by before the end.
    std::this_thread::sleep_for(500ms);
    switch (row.ending) {
    case Ending::Terminate:
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        break;
    case Ending::HangUp:
        ::kill(static_cast<pid_t>(program->processId()), SIGHUP);
        break;
    case Ending::Interrupt:
        ::kill(static_cast<pid_t>(program->processId()), SIGINT);
        break;
    case Ending::Close:
        session.movePointer(client.x() + 16 + 44, client.y() + 204 + 10);
        session.click(1);
        break;
    case Ending::DisplayGone:
        session.killServer();
        break;
    }
    std::this_thread::sleep_for(700ms);
    holder.reset();

    EXPECT_EQ(session.waitForExit(program, 30s), std::optional<int>(row.exitCode));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << "the signal killed the program";
    EXPECT_EQ(contentOf(settings), storedOn) << "the choice was lost at the end";
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingWhileLocked,
                         testing::Values(EndingRow { "Sigterm", Ending::Terminate, 0 },
                                         EndingRow { "Sighup", Ending::HangUp, 0 },
                                         EndingRow { "Sigint", Ending::Interrupt, 0 },
                                         EndingRow { "Close", Ending::Close, 0 },
                                         EndingRow { "DisplayGone", Ending::DisplayGone, 1 }),
                         [](const auto& row) { return std::string(row.param.name); });

// Kills right after clicks on a file near the size limit, with no runtime folder and a /tmp
// that stays writable: QSettings' copy once stayed behind, private and whole, in /tmp or the
// runtime folder. Now nothing is put anywhere but beside the file, and the file is whole.
TEST(KillsAfterClicks, LeaveNoCopyOfTheSettings)
{
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    XSession session;
    ASSERT_TRUE(session.isRunning());
    const QString settings = session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini");
    const QByteArray large = "; " + QByteArray(1000 * 1000, 'x') + "\n[Info]\nRandom=0\n";
    const QByteArray largeOn = "; " + QByteArray(1000 * 1000, 'x') + "\n[Info]\nRandom=-1\n";
    ASSERT_TRUE(writeFile(settings, large));
    const QString temporary = session.homeDir() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    ASSERT_TRUE(OrdinaryUser::letThrough(session.homeDir()));
    ASSERT_TRUE(user->handOverTree(session.homeDir()));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    const QStringList command = asUserCommand(
        *user, { QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("XDG_RUNTIME_DIR") });

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        QProcess* program = session.start(command.front(), command.mid(1), {}, environment);
        const QString window = session.waitForWindow(mainTitle, 60s);
        ASSERT_FALSE(window.isEmpty()) << "no main window";
        clickDateCaption(session, session.geometry(window));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
        ::kill(static_cast<pid_t>(program->processId()), SIGKILL);
        ASSERT_TRUE(session.waitForExit(program, 30s).has_value() || program->state() == QProcess::NotRunning);
        const QByteArray content = contentOf(settings);
        EXPECT_TRUE(content == large || content == largeOn) << "a torn file";
    }
    // Qt makes itself an empty runtime folder there ("runtime-<user>"); a copy of the settings
    // was a file in a folder "aphorel-XXXXXX".
    QDirIterator files(temporary, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        ADD_FAILURE() << "left in $TMPDIR: " << files.next().toStdString();
    for (const QString& entry : entriesOf(temporary))
        EXPECT_FALSE(entry.startsWith(QStringLiteral("aphorel-"))) << entry.toStdString();
}
