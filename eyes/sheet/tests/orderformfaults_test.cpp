// "&View Order Form!" against faults on real file systems: a full disk, a folder the user may
// not write, an entry that appears between the check and the create, links and a folder in
// the way. Whatever happens, nothing that was there is changed, no half-written form stays,
// and the user sees either the form or the error box.
#include "desktopopener.h"
#include "filecontent.h"
#include "killedpresses.h"
#include "lockholder.h"
#include "messageboxshower.h"
#include "orderform.h"
#include "orderformfile.h"
#include "ordinaryuser.h"
#include "scratchfilesystem.h"
#include "sheetservices.h"
#include "showorderform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <random>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace glowerbox {

namespace {

// Runs once, right after the writer has looked for order.txt and found nothing: the moment
// another program could make the entry before the writer creates its own.
std::function<void()> afterOrderFormFoundAbsent;

} // namespace

// The writer looks for the entry with lstat; this stand-in lets a test act in the gap.
extern "C" int lstat(const char* path, struct stat* status) noexcept
{
    const int result = ::fstatat(AT_FDCWD, path, status, AT_SYMLINK_NOFOLLOW);
    if (result != 0 && afterOrderFormFoundAbsent && std::string_view(path).ends_with("order.txt")) {
        const int savedErrno = errno;
        std::exchange(afterOrderFormFoundAbsent, nullptr)();
        errno = savedErrno;
    }
    return result;
}

namespace {

class RecordingOpener : public DesktopOpener {
public:
    void openUrl(const QUrl& url) override { m_opened.append(url); }
    QList<QUrl> m_opened;
};

class RecordingMessageBox : public MessageBoxShower {
public:
    void showMessage(QWidget*, const QString& text, const QString& caption) override
    {
        m_shown.append(caption + QStringLiteral(": ") + text);
    }
    QStringList m_shown;
};

const QString errorBox = QStringLiteral("Glowerkin '95: Error !!! Could not display the Order Form !!!");

bool entryExists(const QString& path)
{
    struct stat status { };
    return ::fstatat(AT_FDCWD, QFile::encodeName(path).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// What a press did: the boxes shown and the documents opened.
struct Press {
    QStringList shown;
    QList<QUrl> opened;
};

// Presses the button with `folder` as the current directory, as the page does.
Press pressIn(const QString& folder)
{
    const QString previous = QDir::currentPath();
    RecordingOpener opener;
    RecordingMessageBox messageBox;
    SheetServices services { [] {}, opener, messageBox };
    if (QDir::setCurrent(folder))
        ShowOrderForm(nullptr, services);
    else
        ADD_FAILURE() << "cannot enter " << folder.toStdString();
    QDir::setCurrent(previous);
    return { messageBox.m_shown, opener.m_opened };
}

QList<QUrl> opening(const QString& path)
{
    return { QUrl::fromLocalFile(path) };
}

class OrderFormFaults : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_directory.isValid()); }
    QString pathOf(const QString& name) const { return m_directory.filePath(name); }
    QString orderPath() const { return pathOf(QStringLiteral("order.txt")); }

    QTemporaryDir m_directory;
    const QByteArray m_form = QByteArray::fromStdString(BuildOrderForm());
};

} // namespace

TEST_F(OrderFormFaults, FreshFolderGetsTheWholeFormAndOpensIt)
{
    const Press press = pressIn(m_directory.path());
    EXPECT_TRUE(press.shown.isEmpty());
    EXPECT_EQ(press.opened, opening(orderPath()));
    EXPECT_EQ(contentOf(orderPath()), m_form);
}

// Another program makes order.txt in the moment between our look and our create: it is kept,
// and opened only when it is a regular file of the user's.
enum class Intruder { File, LinkToFile, DanglingLink, Folder };

class OrderFormRace : public OrderFormFaults, public testing::WithParamInterface<Intruder> { };

TEST_P(OrderFormRace, EntryMadeBetweenCheckAndCreateIsKeptAndOpened)
{
    const QString victim = pathOf(QStringLiteral("victim"));
    ASSERT_TRUE(writeFile(victim, "someone else's file"));
    const QString missing = pathOf(QStringLiteral("missing"));
    bool intruded = false;
    afterOrderFormFoundAbsent = [&] {
        intruded = true;
        switch (GetParam()) {
        case Intruder::File:
            ASSERT_TRUE(writeFile(orderPath(), "their order"));
            break;
        case Intruder::LinkToFile:
            ASSERT_TRUE(QFile::link(victim, orderPath()));
            break;
        case Intruder::DanglingLink:
            ASSERT_TRUE(QFile::link(missing, orderPath()));
            break;
        case Intruder::Folder:
            ASSERT_TRUE(QDir(m_directory.path()).mkdir(QStringLiteral("order.txt")));
            break;
        }
    };
    const Press press = pressIn(m_directory.path());
    afterOrderFormFoundAbsent = nullptr;

    ASSERT_TRUE(intruded) << "the writer did not look for order.txt before creating it";
    // The user's own file is theirs to open; whatever else was put there gets the box.
    if (GetParam() == Intruder::File) {
        EXPECT_TRUE(press.shown.isEmpty()) << press.shown.join('\n').toStdString();
        EXPECT_EQ(press.opened, opening(orderPath()));
    } else {
        EXPECT_EQ(press.shown, QStringList { errorBox });
        EXPECT_TRUE(press.opened.isEmpty());
    }
    EXPECT_EQ(contentOf(victim), QByteArray("someone else's file"));
    switch (GetParam()) {
    case Intruder::File:
        EXPECT_EQ(contentOf(orderPath()), QByteArray("their order"));
        break;
    case Intruder::LinkToFile:
        EXPECT_TRUE(QFileInfo(orderPath()).isSymLink());
        break;
    case Intruder::DanglingLink:
        EXPECT_TRUE(QFileInfo(orderPath()).isSymLink());
        EXPECT_FALSE(entryExists(missing)) << "the link was followed";
        break;
    case Intruder::Folder:
        EXPECT_TRUE(QFileInfo(orderPath()).isDir());
        EXPECT_TRUE(QDir(orderPath()).isEmpty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Intruders, OrderFormRace,
                         testing::Values(Intruder::File, Intruder::LinkToFile, Intruder::DanglingLink,
                                         Intruder::Folder),
                         [](const testing::TestParamInfo<Intruder>& row) {
                             switch (row.param) {
                             case Intruder::File:
                                 return "File";
                             case Intruder::LinkToFile:
                                 return "LinkToFile";
                             case Intruder::DanglingLink:
                                 return "DanglingLink";
                             case Intruder::Folder:
                                 return "Folder";
                             }
                             return "";
                         });

// No room left for the form's bytes, or for a new entry at all: the error box, nothing
// opened, no empty or partial order.txt left, and what filled the disk untouched.
TEST_F(OrderFormFaults, FullDiskShowsTheBoxAndLeavesNothingBehind)
{
    const struct {
        const char* name;
        const char* options;
    } disks[] = {
        { "no blocks left", "size=16k,mode=0755" },
        { "no entries left", "size=64k,nr_inodes=2,mode=0755" },
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.name);
        const QString folder = pathOf(QString::fromLatin1(disk.name).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        ScratchFileSystem fileSystem(folder, disk.options);
        if (!fileSystem.isMounted())
            GTEST_SKIP() << "cannot mount a small file system here (not root?); "
                            "the file-size limit test stands in for a full disk";
        const QString filler = folder + QStringLiteral("/filler");
        const qint64 filled = ScratchFileSystem::fillUp(filler);
        ASSERT_GE(filled, 0);

        const Press press = pressIn(folder);
        EXPECT_EQ(press.shown, QStringList { errorBox });
        EXPECT_TRUE(press.opened.isEmpty());
        EXPECT_FALSE(entryExists(folder + QStringLiteral("/order.txt")));
        EXPECT_EQ(QFileInfo(filler).size(), filled);

        // Once there is room again, the next press writes the whole form.
        ASSERT_TRUE(QFile::remove(filler));
        const Press again = pressIn(folder);
        EXPECT_TRUE(again.shown.isEmpty());
        EXPECT_EQ(contentOf(folder + QStringLiteral("/order.txt")), m_form);
    }
}

// A write cut short by the largest file size this process may write: the form stops after
// 100 bytes; the partial file is removed.
TEST_F(OrderFormFaults, ShortWriteShowsTheBoxAndLeavesNothingBehind)
{
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    lowered.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const Press press = pressIn(m_directory.path());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(press.shown, QStringList { errorBox });
    EXPECT_TRUE(press.opened.isEmpty());
    EXPECT_FALSE(entryExists(orderPath()));
}

// The superuser writes into any folder, so as root the press runs in a child that has become
// "nobody" first.
TEST_F(OrderFormFaults, FolderWithoutWritePermissionShowsTheBox)
{
    const QString folder = pathOf(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_directory.path()).constData(), 0711), 0);

    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody)
        GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            ::_exit(2);
        const Press press = pressIn(folder);
        // One letter per outcome: B for the box, O for an opened document.
        QByteArray outcome = QByteArray(press.shown.size(), 'B') + QByteArray(press.opened.size(), 'O');
        if (::write(pipeEnds[1], outcome.constData(), static_cast<size_t>(outcome.size())) != outcome.size())
            ::_exit(3);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray outcome;
    char buffer[16];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(outcome, QByteArray("B")) << "the box alone, nothing opened";
    EXPECT_FALSE(entryExists(folder + QStringLiteral("/order.txt")));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

namespace {

// The placing calls the writer makes, to play a file system that lacks them.
bool renameWithoutReplacingUnsupported = false;
bool hardLinksUnsupported = false;
int hardLinksMade = 0;

} // namespace

extern "C" int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath,
                         unsigned flags) noexcept
{
    if (renameWithoutReplacingUnsupported && (flags & RENAME_NOREPLACE)) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, oldFolder, oldPath, newFolder, newPath, flags));
}

extern "C" int link(const char* from, const char* to) noexcept
{
    ++hardLinksMade;
    if (hardLinksUnsupported) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

namespace {

struct PlacingRow {
    const char* name;
    bool noRenameWithoutReplacing;
    bool noHardLinks;
};

void PrintTo(const PlacingRow& row, std::ostream* out)
{
    *out << row.name;
}

class OrderFormPlacing : public OrderFormFaults, public testing::WithParamInterface<PlacingRow> {
protected:
    void SetUp() override
    {
        OrderFormFaults::SetUp();
        renameWithoutReplacingUnsupported = GetParam().noRenameWithoutReplacing;
        hardLinksUnsupported = GetParam().noHardLinks;
        hardLinksMade = 0;
    }
    void TearDown() override
    {
        renameWithoutReplacingUnsupported = false;
        hardLinksUnsupported = false;
        afterOrderFormFoundAbsent = nullptr;
    }
};

} // namespace

// On every file system, whichever way the form gets its name: the whole form, nothing left
// beside it, and an entry that appears meanwhile is kept.
TEST_P(OrderFormPlacing, WritesTheWholeFormAndNeverReplacesAnEntry)
{
    const Press fresh = pressIn(m_directory.path());
    EXPECT_TRUE(fresh.shown.isEmpty());
    EXPECT_EQ(contentOf(orderPath()), m_form);
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "order.txt" });
    EXPECT_EQ(hardLinksMade > 0, GetParam().noRenameWithoutReplacing) << "the way this row stands for was not taken";

    ASSERT_TRUE(QFile::remove(orderPath()));
    afterOrderFormFoundAbsent = [&] { ASSERT_TRUE(writeFile(orderPath(), "their order")); };
    const Press raced = pressIn(m_directory.path());
    EXPECT_TRUE(raced.shown.isEmpty());
    EXPECT_EQ(raced.opened, opening(orderPath()));
    EXPECT_EQ(contentOf(orderPath()), QByteArray("their order"));
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "order.txt" });
}

// An empty order.txt of the user's is what a writer killed between taking the name and writing
// leaves, but only where neither way of placing the form exists: there it is written again;
// elsewhere it can only be the user's own, and is opened as it is.
TEST_P(OrderFormPlacing, AnEmptyFormIsWrittenAgainOnlyWhereAWriterCouldLeaveOne)
{
    ASSERT_TRUE(writeFile(orderPath(), ""));
    const Press press = pressIn(m_directory.path());
    EXPECT_TRUE(press.shown.isEmpty());
    EXPECT_EQ(press.opened, opening(orderPath()));
    const bool neitherWay = GetParam().noRenameWithoutReplacing && GetParam().noHardLinks;
    EXPECT_EQ(contentOf(orderPath()), neitherWay ? m_form : QByteArray());
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "order.txt" });
}

INSTANTIATE_TEST_SUITE_P(FileSystems, OrderFormPlacing,
                         testing::Values(PlacingRow { "RenameWithoutReplacing", false, false },
                                         PlacingRow { "HardLinkOnly", true, false },
                                         PlacingRow { "NeitherWay", true, true }),
                         [](const auto& row) { return std::string(row.param.name); });

namespace {

// "order.txt.<random>.part": what a killed writer may leave, named for what it is.
bool isLeftoverPart(const QString& name)
{
    return name.startsWith(QStringLiteral("order.txt.")) && name.endsWith(QStringLiteral(".part"));
}

} // namespace

// A copy killed in the middle of the write, by a file-size limit (SIGXFSZ) or by SIGKILL: no
// half-written or empty order.txt, which every later press would open and never repair. As
// an ordinary user.
TEST_F(OrderFormFaults, AWriterKilledMidwayLeavesNoPartialForm)
{
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    ASSERT_TRUE(OrdinaryUser::letThrough(m_directory.path()));
    ASSERT_TRUE(user->handOver(m_directory.path()));

    // The file-size limit's signal ends the writer after 100 bytes.
    const ChildOutcome limited = user->run([&] {
        const rlimit limit { 100, 100 };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 1;
        pressIn(m_directory.path());
        return 0;
    });
    ASSERT_EQ(limited.ending, ChildOutcome::Ending::Killed) << limited.describe();
    EXPECT_EQ(limited.signal, SIGXFSZ);
    EXPECT_FALSE(entryExists(orderPath())) << "a partial form of " << QFileInfo(orderPath()).size() << " bytes";
    const QStringList left = QDir(m_directory.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(isLeftoverPart(left.front())) << left.front().toStdString();
    // The next press writes the whole form and opens it.
    const Press next = pressIn(m_directory.path());
    EXPECT_TRUE(next.shown.isEmpty());
    EXPECT_EQ(next.opened, opening(orderPath()));
    EXPECT_EQ(contentOf(orderPath()), m_form);

    // SIGKILL at any moment of presses in one fresh folder after another.
    const std::optional<QStringList> pressed = PressesKilledAtRandom(
        m_directory.path(), *user, 20, 1996, std::chrono::microseconds(2000), std::chrono::microseconds(32000),
        [&](const QString& folder) {
            WriteOrderFormIfAbsent(folder + QStringLiteral("/order.txt"), m_form.toStdString());
        });
    ASSERT_TRUE(pressed);
    int written = 0;
    for (const QString& folder : *pressed) {
        const QString order = folder + QStringLiteral("/order.txt");
        if (!entryExists(order))
            continue;
        ++written;
        ASSERT_EQ(contentOf(order), m_form) << folder.toStdString();
    }
    EXPECT_GT(pressed->size(), 20) << "too few presses to tell";
    EXPECT_GT(written, 0) << "no press finished: the kills came too early to tell";
}

namespace {

// What stands beside a missing order.txt: the .part file of a writer at work or of one that was
// killed, of the user or of someone else, or something merely named like one.
struct PartRow {
    const char* name;
    const char* entry;
    enum class Kind { File, Folder, Link } kind = Kind::File;
    enum class Holder { Nobody, TheUser, AnotherUser } holder = Holder::Nobody;
    bool ownedByAnotherUser = false;
    bool old = true; // unchanged for a minute
    bool removed = false;
};

void PrintTo(const PartRow& row, std::ostream* out)
{
    *out << row.name;
}

// The user's own working folder, for presses made as the user.
class UsersFolder : public OrderFormFaults {
protected:
    void SetUp() override
    {
        OrderFormFaults::SetUp();
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        ASSERT_TRUE(OrdinaryUser::letThrough(m_directory.path()));
    }
    enum class Outcome { Opened, Box, Other };
    // Presses the button as the user in `folder`: the form opened alone, the box alone, or
    // anything else (both, neither, a hang).
    Outcome pressAsUser(const QString& folder) const
    {
        const ChildOutcome press = m_user->run(
            [&] {
                const Press done = pressIn(folder);
                if (done.shown.isEmpty() && done.opened == opening(folder + QStringLiteral("/order.txt")))
                    return 0;
                return done.shown == QStringList { errorBox } && done.opened.isEmpty() ? 1 : 2;
            },
            std::chrono::seconds(10));
        EXPECT_EQ(press.ending, ChildOutcome::Ending::Exited) << press.describe();
        return press.exitedWith(0) ? Outcome::Opened : press.exitedWith(1) ? Outcome::Box : Outcome::Other;
    }
    Outcome pressAsUser() const { return pressAsUser(m_directory.path()); }
    QStringList partsLeft() const
    {
        return QDir(m_directory.path())
            .entryList({ QStringLiteral("order.txt.*") },
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::optional<OrdinaryUser> m_user;
};

class OrderFormLeftover : public UsersFolder, public testing::WithParamInterface<PartRow> { };

bool backdate(const QString& path)
{
    const timespec minuteAgo[2] = { { ::time(nullptr) - 60, 0 }, { ::time(nullptr) - 60, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), minuteAgo, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

// A press removes the .part files killed writers of the user left, and nothing else: not the
// file of a writer at work, nor anyone else's file, nor what is not a writer's file.
TEST_P(OrderFormLeftover, APressRemovesOnlyPartsNoLiveWriterHolds)
{
    const PartRow& row = GetParam();
    if ((row.ownedByAnotherUser || row.holder == PartRow::Holder::AnotherUser) && m_user->isThisProcess())
        GTEST_SKIP() << "only the superuser can make another user's file";
    const QString entry = pathOf(QString::fromLatin1(row.entry));
    switch (row.kind) {
    case PartRow::Kind::File:
        ASSERT_TRUE(writeFile(entry, "Ordering Personalized copies"));
        break;
    case PartRow::Kind::Folder:
        ASSERT_TRUE(QDir().mkpath(entry));
        break;
    case PartRow::Kind::Link:
        ASSERT_TRUE(QFile::link(pathOf(QStringLiteral("elsewhere")), entry));
        break;
    }
    ASSERT_TRUE(m_user->handOverTree(m_directory.path()));
    if (row.ownedByAnotherUser) {
        ASSERT_EQ(::lchown(QFile::encodeName(entry).constData(), 0, 0), 0);
    }
    if (row.old) {
        ASSERT_TRUE(backdate(entry));
    }
    std::optional<LockHolder> writer;
    if (row.holder != PartRow::Holder::Nobody) {
        writer.emplace(entry, row.holder == PartRow::Holder::TheUser ? &*m_user : nullptr);
        ASSERT_TRUE(writer->isHolding());
    }

    EXPECT_EQ(pressAsUser(), Outcome::Opened);
    EXPECT_EQ(contentOf(orderPath()), m_form);
    EXPECT_EQ(!entryExists(entry), row.removed);
    EXPECT_EQ(partsLeft().size(), row.removed ? 0 : 1) << partsLeft().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OrderFormLeftover,
    testing::Values(
        PartRow { .name = "PartOfAKilledWriter", .entry = "order.txt.1x2y3z.part", .removed = true },
        PartRow { .name = "PartOfAWriterAtWork", .entry = "order.txt.1x2y3z.part", .holder = PartRow::Holder::TheUser },
        // Made a moment ago by a writer that has not yet locked it.
        PartRow { .name = "PartJustMade", .entry = "order.txt.1x2y3z.part", .old = false },
        PartRow { .name = "AnotherUsersPartAtWork",
                  .entry = "order.txt.1x2y3z.part",
                  .holder = PartRow::Holder::AnotherUser,
                  .ownedByAnotherUser = true },
        PartRow { .name = "AnotherUsersAbandonedPart", .entry = "order.txt.1x2y3z.part", .ownedByAnotherUser = true },
        PartRow { .name = "NoWritersName", .entry = "order.txt.old.copy.part" },
        PartRow { .name = "FolderNamedLikeAPart", .entry = "order.txt.1x2y3z.part", .kind = PartRow::Kind::Folder },
        PartRow { .name = "LinkNamedLikeAPart", .entry = "order.txt.1x2y3z.part", .kind = PartRow::Kind::Link }),
    [](const auto& row) { return std::string(row.param.name); });

// Presses killed at any moment in one folder, as a user clicks on after each crash: once the
// killed writers' files have stood a while, the next press leaves none of them.
TEST_F(UsersFolder, KilledWritersLeaveNoPartsForLong)
{
    ASSERT_TRUE(m_user->handOver(m_directory.path()));
    const std::string form = m_form.toStdString();
    std::mt19937 engine(500);
    int leftBehind = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!m_user->become())
                ::_exit(1);
            for (;;) {
                if (WriteOrderFormIfAbsent(orderPath(), form).result == OrderFormFileResult::Written)
                    ::unlink(QFile::encodeName(orderPath()).constData());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + engine() % 10000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        leftBehind = std::max(leftBehind, static_cast<int>(partsLeft().size()));
    }
    ::unlink(QFile::encodeName(orderPath()).constData());
    std::this_thread::sleep_for(AbandonedPartAfter + std::chrono::milliseconds(500));

    EXPECT_EQ(pressAsUser(), Outcome::Opened);
    EXPECT_EQ(contentOf(orderPath()), m_form);
    EXPECT_EQ(partsLeft(), QStringList()) << "at most " << leftBehind << " parts stood at once";
}

namespace {

// What other users, or the user, may have left as order.txt in a folder everyone writes in.
enum class SharedEntry {
    AnotherUsersFile,
    AnotherUsersLinkToTheUsersSecret,
    AnotherUsersFifo,
    AnotherUsersFolder,
    UsersOwnLinkToTheirSecret,
    UsersOwnForm,
};

struct SharedRow {
    const char* name;
    SharedEntry entry;
    bool opened;
};

void PrintTo(const SharedRow& row, std::ostream* out)
{
    *out << row.name;
}

class OrderFormSharedFolder : public UsersFolder, public testing::WithParamInterface<SharedRow> { };

} // namespace

// Started in a folder everyone may write in (mode 1777, as /tmp), the eyes open order.txt only
// when it is a regular file of the user's; whatever else stands there, left by another user to
// be opened in the user's name, gets the box and stays as it is, and nothing is read through it.
TEST_P(OrderFormSharedFolder, OpensOnlyTheUsersOwnFile)
{
    const SharedRow& row = GetParam();
    const bool byAnotherUser = row.entry != SharedEntry::UsersOwnLinkToTheirSecret
        && row.entry != SharedEntry::UsersOwnForm;
    if (byAnotherUser && m_user->isThisProcess())
        GTEST_SKIP() << "only the superuser can make another user's entries";
    const QString shared = pathOf(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString order = shared + QStringLiteral("/order.txt");
    const QByteArray nativeOrder = QFile::encodeName(order);
    // The user's secret, in a folder of the user's own.
    const QString secret = pathOf(QStringLiteral("home/secret"));
    ASSERT_TRUE(writeFile(secret, "the user's own secret"));
    ASSERT_TRUE(m_user->handOverTree(pathOf(QStringLiteral("home"))));
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);

    switch (row.entry) {
    case SharedEntry::AnotherUsersFile:
        ASSERT_TRUE(writeFile(order, "Send payment to: P.O. Box 13, Nowhere"));
        break;
    case SharedEntry::AnotherUsersLinkToTheUsersSecret:
        ASSERT_TRUE(QFile::link(secret, order));
        break;
    case SharedEntry::AnotherUsersFifo:
        ASSERT_EQ(::mkfifo(nativeOrder.constData(), 0666), 0);
        break;
    case SharedEntry::AnotherUsersFolder:
        ASSERT_TRUE(QDir().mkpath(order));
        break;
    case SharedEntry::UsersOwnLinkToTheirSecret:
        ASSERT_TRUE(QFile::link(secret, order));
        ASSERT_TRUE(m_user->handOver(order));
        break;
    case SharedEntry::UsersOwnForm:
        ASSERT_EQ(pressAsUser(shared), Outcome::Opened);
        ASSERT_EQ(contentOf(order), m_form);
        break;
    }
    struct stat before { };
    ASSERT_EQ(::lstat(nativeOrder.constData(), &before), 0);

    EXPECT_EQ(pressAsUser(shared), row.opened ? Outcome::Opened : Outcome::Box);

    struct stat after { };
    ASSERT_EQ(::lstat(nativeOrder.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(contentOf(secret), QByteArray("the user's own secret"));
}

INSTANTIATE_TEST_SUITE_P(Entries, OrderFormSharedFolder,
                         testing::Values(SharedRow { "AnotherUsersFile", SharedEntry::AnotherUsersFile, false },
                                         SharedRow { "AnotherUsersLinkToTheUsersSecret",
                                                     SharedEntry::AnotherUsersLinkToTheUsersSecret, false },
                                         SharedRow { "AnotherUsersFifo", SharedEntry::AnotherUsersFifo, false },
                                         SharedRow { "AnotherUsersFolder", SharedEntry::AnotherUsersFolder, false },
                                         SharedRow { "UsersOwnLinkToTheirSecret",
                                                     SharedEntry::UsersOwnLinkToTheirSecret, false },
                                         SharedRow { "UsersOwnForm", SharedEntry::UsersOwnForm, true }),
                         [](const auto& row) { return std::string(row.param.name); });

namespace {

// Removes a tree deeper than PATH_MAX, which QDir cannot, one folder at a time.
void removeTree(int parent, const char* name)
{
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        if (DIR* entries = ::fdopendir(folder)) {
            QList<QByteArray> names;
            while (const dirent* entry = ::readdir(entries)) {
                const QByteArray entryName(entry->d_name);
                if (entryName != "." && entryName != "..")
                    names.append(entryName);
            }
            for (const QByteArray& entryName : names) {
                if (::unlinkat(::dirfd(entries), entryName.constData(), 0) != 0)
                    removeTree(::dirfd(entries), entryName.constData());
            }
            ::closedir(entries);
        } else {
            ::close(folder);
        }
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The decoded bytes of a file URL's path.
QByteArray pathBytesOf(const QUrl& url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

struct FolderNameRow {
    const char* name;
    QByteArray folder; // one level below the test's folder
    int repeat; // that many levels, to pass PATH_MAX
};

void PrintTo(const FolderNameRow& row, std::ostream* out)
{
    *out << row.name;
}

class OrderFormUrl : public OrderFormFaults, public testing::WithParamInterface<FolderNameRow> { };

} // namespace

// The desktop opener is handed a URL that names the file written, whatever the folder is
// called: "file:///order.txt" came out for a working folder longer than PATH_MAX, and a name
// that is not UTF-8 ("caf\xe9") turned into one with U+FFFD, which names nothing.
TEST_P(OrderFormUrl, NamesTheFileThatWasWritten)
{
    const FolderNameRow& row = GetParam();
    const QByteArray top = QFile::encodeName(m_directory.path());
    const QString previous = QDir::currentPath();
    ASSERT_EQ(::chdir(top.constData()), 0);
    QByteArray expected = top;
    for (int level = 0; level < row.repeat; ++level) {
        ASSERT_EQ(::mkdir(row.folder.constData(), 0755), 0);
        ASSERT_EQ(::chdir(row.folder.constData()), 0);
        expected += '/' + row.folder;
    }
    expected += "/order.txt";
    RecordingOpener opener;
    RecordingMessageBox messageBox;
    ShowOrderForm(nullptr, SheetServices { [] {}, opener, messageBox });
    struct stat written { };
    const bool wasWritten = ::stat("order.txt", &written) == 0;
    QDir::setCurrent(previous);

    EXPECT_TRUE(wasWritten);
    EXPECT_TRUE(messageBox.m_shown.isEmpty());
    ASSERT_EQ(opener.m_opened.size(), 1);
    const QUrl url = opener.m_opened.front();
    EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("file"));
    EXPECT_EQ(pathBytesOf(url), expected) << url.toEncoded().toStdString();
    // What the desktop's opener receives, decoded as xdg-open does, is that very file.
    EXPECT_EQ(pathBytesOf(QUrl::fromEncoded(url.toEncoded())), expected);
    if (expected.size() < PATH_MAX) {
        struct stat named { };
        ASSERT_EQ(::stat(expected.constData(), &named), 0);
        EXPECT_EQ(named.st_ino, written.st_ino);
    }
    removeTree(AT_FDCWD, (top + '/' + row.folder).constData());
}

INSTANTIATE_TEST_SUITE_P(Folders, OrderFormUrl,
                         testing::Values(FolderNameRow { "Plain", "orders", 1 },
                                         FolderNameRow { "Utf8", "caf\xc3\xa9", 1 },
                                         FolderNameRow { "Latin1", "caf\xe9", 1 },
                                         FolderNameRow { "UrlCharacters", "100% sure #1 ?a=b&c", 1 },
                                         FolderNameRow { "LongerThanPathMax", QByteArray(200, 'd'), 25 }),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace glowerbox
