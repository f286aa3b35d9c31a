// What may stand at order.txt when the desktop is to open it: only the form just written or a
// regular file of the user's. Everything else someone could leave in a shared folder, to be
// opened in the user's name, is turned down, and looked at without being opened.
#include "filecontent.h"
#include "orderformfile.h"
#include "orderformtoopen.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace glowerbox {

namespace {

const char Form[] = "Ordering Personalized copies";

class OrderFormToOpenTest;

// Leaves something at order.txt; answers what this press wrote there, if anything.
using MakeEntry = std::function<std::optional<FileIdentity>(const OrderFormToOpenTest&)>;

struct EntryRow {
    const char* name;
    MakeEntry make;
    bool opened;
    bool needsTheSuperuser = false; // to make another user's file, or a device
};

void PrintTo(const EntryRow& row, std::ostream* out)
{
    *out << row.name;
}

class OrderFormToOpenTest : public testing::TestWithParam<EntryRow> {
public:
    QString pathOf(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QByteArray nativePathOf(const char* name) const { return QFile::encodeName(pathOf(name)); }
    void giveAway(const char* name) const { ASSERT_EQ(::lchown(nativePathOf(name).constData(), 65534, 65534), 0); }
    std::optional<FileIdentity> writeForm() const { return WriteOrderFormIfAbsent(pathOf("order.txt"), Form).written; }

protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QTemporaryDir m_folder;
};

const MakeEntry formJustWritten = [](const OrderFormToOpenTest& test) { return test.writeForm(); };
// As on a FAT mounted for someone else, which shows all its files as theirs.
const MakeEntry formJustWrittenShownAsAnotherUsers = [](const OrderFormToOpenTest& test) {
    const std::optional<FileIdentity> written = test.writeForm();
    test.giveAway("order.txt");
    return written;
};
const MakeEntry usersFile = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(writeFile(test.pathOf("order.txt"), "filled in"));
    return std::nullopt;
};
const MakeEntry usersEmptyFile = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(writeFile(test.pathOf("order.txt"), ""));
    return std::nullopt;
};
const MakeEntry anotherUsersFile = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(writeFile(test.pathOf("order.txt"), "Send payment to: someone else"));
    test.giveAway("order.txt");
    return std::nullopt;
};
// Put in place of the form after it was written. The form keeps another name, so that its
// inode cannot be reused.
const MakeEntry anotherUsersFileWhereTheFormWas = [](const OrderFormToOpenTest& test) {
    const std::optional<FileIdentity> written = test.writeForm();
    EXPECT_EQ(::link(test.nativePathOf("order.txt").constData(), test.nativePathOf("kept").constData()), 0);
    EXPECT_TRUE(writeFile(test.pathOf("theirs"), "Send payment to: someone else"));
    test.giveAway("theirs");
    EXPECT_EQ(::rename(test.nativePathOf("theirs").constData(), test.nativePathOf("order.txt").constData()), 0);
    return written;
};
const MakeEntry linkToTheUsersFile = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(writeFile(test.pathOf("secret"), "the user's own secret"));
    EXPECT_TRUE(QFile::link(test.pathOf("secret"), test.pathOf("order.txt")));
    return std::nullopt;
};
const MakeEntry linkToTheFormWritten = [](const OrderFormToOpenTest& test) {
    const std::optional<FileIdentity> written = WriteOrderFormIfAbsent(test.pathOf("form"), Form).written;
    EXPECT_TRUE(QFile::link(test.pathOf("form"), test.pathOf("order.txt")));
    return written;
};
const MakeEntry danglingLink = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(QFile::link(test.pathOf("missing"), test.pathOf("order.txt")));
    return std::nullopt;
};
const MakeEntry secondNameOfTheUsersFile = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(writeFile(test.pathOf("secret"), "the user's own secret"));
    EXPECT_EQ(::link(test.nativePathOf("secret").constData(), test.nativePathOf("order.txt").constData()), 0);
    return std::nullopt;
};
const MakeEntry folder = [](const OrderFormToOpenTest& test) {
    EXPECT_TRUE(QDir().mkpath(test.pathOf("order.txt")));
    return std::nullopt;
};
const MakeEntry fifo = [](const OrderFormToOpenTest& test) {
    EXPECT_EQ(::mkfifo(test.nativePathOf("order.txt").constData(), 0666), 0);
    return std::nullopt;
};
const MakeEntry device = [](const OrderFormToOpenTest& test) {
    EXPECT_EQ(::mknod(test.nativePathOf("order.txt").constData(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    return std::nullopt;
};
const MakeEntry nothing = [](const OrderFormToOpenTest&) { return std::nullopt; };

} // namespace

TEST_P(OrderFormToOpenTest, OpensOnlyTheFormWrittenOrAFileOfTheUsers)
{
    const EntryRow& row = GetParam();
    if (row.needsTheSuperuser && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make another user's file or a device";
    const std::optional<FileIdentity> written = row.make(*this);
    if (HasFailure())
        return;

    // A FIFO would hang whoever opened it for reading: the answer must come without that.
    const ChildOutcome answer = RunInChild(
        [&] {
            const std::optional<QByteArray> path = OrderFormToOpen(pathOf("order.txt"), written);
            if (!path)
                return 0;
            return *path == nativePathOf("order.txt") ? 1 : 2;
        },
        std::chrono::seconds(10));
    ASSERT_EQ(answer.ending, ChildOutcome::Ending::Exited) << answer.describe();
    EXPECT_EQ(answer.exitCode, row.opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OrderFormToOpenTest,
    testing::Values(EntryRow { "FormJustWritten", formJustWritten, true },
                    EntryRow { "FormJustWrittenShownAsAnotherUsers", formJustWrittenShownAsAnotherUsers, true, true },
                    EntryRow { "UsersFile", usersFile, true }, EntryRow { "UsersEmptyFile", usersEmptyFile, true },
                    EntryRow { "AnotherUsersFile", anotherUsersFile, false, true },
                    EntryRow { "AnotherUsersFileWhereTheFormWas", anotherUsersFileWhereTheFormWas, false, true },
                    EntryRow { "LinkToTheUsersFile", linkToTheUsersFile, false },
                    EntryRow { "LinkToTheFormWritten", linkToTheFormWritten, false },
                    EntryRow { "DanglingLink", danglingLink, false },
                    EntryRow { "SecondNameOfTheUsersFile", secondNameOfTheUsersFile, false },
                    EntryRow { "Folder", folder, false }, EntryRow { "Fifo", fifo, false },
                    EntryRow { "Device", device, false, true }, EntryRow { "Nothing", nothing, false }),
    [](const auto& row) { return std::string(row.param.name); });

// The path handed on is absolute, also for a name given relative to the current folder.
TEST(OrderFormToOpen, NamesARelativeEntryByItsWholePath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeFile(folder.filePath("order.txt"), "filled in"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const std::optional<QByteArray> path = OrderFormToOpen(QStringLiteral("order.txt"), std::nullopt);
    QDir::setCurrent(previous);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, QFile::encodeName(QDir(folder.path()).canonicalPath() + "/order.txt"));
}

} // namespace glowerbox
