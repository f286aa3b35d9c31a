// What a toggle keeps of the file it rewrites, as an ordinary user meets it: the file's owner,
// group, permissions, access control list and extended attributes, and every name it has. A
// toggle that cannot keep one of them changes nothing and fails, as on a read-only disk.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString Application = QStringLiteral("Aphorel");
const QByteArray userFile = "; mine\n[Info]\nRandom=0\n";
const QByteArray userFileOn = "; mine\n[Info]\nRandom=-1\n";
// A user of the system other than the one the checks run as; it never logs in.
constexpr uid_t OtherUser = 1; // daemon
constexpr gid_t OtherGroup = 4; // adm

enum Answer { Stored = 10, WriteFailed };

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Everything about a file but its content and its inode.
struct Identity {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t names = 0;
    QByteArray accessControl;
    QMap<QByteArray, QByteArray> attributes;

    bool operator==(const Identity&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Identity& identity)
{
    out << "owner " << identity.owner << ", group " << identity.group << ", mode " << std::oct << identity.mode
        << std::dec << ", " << identity.names << " names, ACL {" << identity.accessControl.toStdString() << "}";
    for (auto attribute = identity.attributes.cbegin(); attribute != identity.attributes.cend(); ++attribute)
        out << ", " << attribute.key().toStdString() << "=" << attribute.value().toStdString();
    return out;
}

Identity identityOf(const QString& path)
{
    const QByteArray name = encoded(path);
    Identity identity;
    struct stat status { };
    if (::stat(name.constData(), &status) != 0)
        return identity;
    identity.owner = status.st_uid;
    identity.group = status.st_gid;
    identity.mode = status.st_mode & 07777;
    identity.names = status.st_nlink;
    if (acl_t acl = acl_get_file(name.constData(), ACL_TYPE_ACCESS)) {
        char* text = acl_to_any_text(acl, nullptr, ',', 0);
        identity.accessControl = text;
        acl_free(text);
        acl_free(acl);
    }
    char list[4096];
    const ssize_t length = ::listxattr(name.constData(), list, sizeof list);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(list + at)) + 1) {
        const QByteArray attribute(list + at);
        // The access control list is compared as such, above.
        if (attribute.startsWith("system.posix_acl"))
            continue;
        char value[1024];
        const ssize_t size = ::getxattr(name.constData(), attribute.constData(), value, sizeof value);
        identity.attributes.insert(attribute, size >= 0 ? QByteArray(value, size) : QByteArray("?"));
    }
    return identity;
}

bool setAccessControl(const QString& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = acl_from_text(text);
    const bool set = acl && acl_set_file(encoded(path).constData(), type, acl) == 0;
    acl_free(acl);
    return set;
}

class SettingsKeeping;

struct KeepingRow {
    const char* name;
    // Puts the user's file in place and makes it the way the row says; false when this system
    // cannot (no ACLs on its file systems, say), which skips the row.
    std::function<bool(SettingsKeeping&)> make;
    bool storable;
    // Rows whose file belongs partly to someone else need the superuser to make them.
    bool needsAnotherUser = false;
};

void PrintTo(const KeepingRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsKeeping : public testing::TestWithParam<KeepingRow> {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.isValid());
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        if (GetParam().needsAnotherUser && m_user->isThisProcess())
            GTEST_SKIP() << "only the superuser can give a file to another user";
        ASSERT_TRUE(OrdinaryUser::letThrough(m_top.path()));
        ASSERT_TRUE(QDir().mkpath(settingsFolder()));
        ASSERT_TRUE(writeFile(iniPath(), userFile));
        ASSERT_EQ(::chmod(encoded(iniPath()).constData(), 0600), 0);
        ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    }
    QString root() const { return m_top.filePath(QStringLiteral("config")); }
    QString settingsFolder() const { return root() + QStringLiteral("/Aphorel"); }
    QString iniPath() const { return settingsFolder() + QStringLiteral("/Aphorel.ini"); }
    QString pathOf(const QString& name) const { return m_top.filePath(name); }
    // The file the toggle rewrites: Aphorel.ini, or where a row's link leads.
    QString target() const { return QFileInfo(iniPath()).canonicalFilePath(); }

    // A second name for the file (or for where its link leads), as `ln` makes it.
    bool addName(const QString& name)
    {
        QDir().mkpath(QFileInfo(name).path());
        m_otherNames.append(name);
        return ::link(encoded(target()).constData(), encoded(name).constData()) == 0
            && m_user->handOver(QFileInfo(name).path());
    }
    // Moves the file elsewhere and leaves a symbolic link to it in its place.
    bool linkTo(const QString& place)
    {
        QDir().mkpath(QFileInfo(place).path());
        return QFile::rename(iniPath(), place) && QFile::link(place, iniPath()) && m_user->handOverTree(m_top.path());
    }

    QTemporaryDir m_top;
    std::optional<OrdinaryUser> m_user;
    QStringList m_otherNames;
};

} // namespace

TEST_P(SettingsKeeping, ATogglePutsTheValueIntoTheSameFileOrChangesNothing)
{
    const KeepingRow& row = GetParam();
    if (!row.make(*this))
        GTEST_SKIP() << "cannot make such a file here";
    const QString file = target();
    const Identity before = identityOf(file);

    const ChildOutcome toggle = m_user->run([&] {
        try {
            IniSettingsStore(root()).write(Application, QStringLiteral("Info"), QStringLiteral("Random"),
                                           QStringLiteral("-1"));
            return int(Stored);
        } catch (const Failure&) {
            return int(WriteFailed);
        }
    });

    EXPECT_TRUE(toggle.exitedWith(row.storable ? Stored : WriteFailed)) << toggle.describe();
    EXPECT_EQ(target(), file) << "a link was replaced";
    EXPECT_EQ(identityOf(file), before);
    EXPECT_EQ(contentOf(file), row.storable ? userFileOn : userFile);
    // Every other name sees what the file's own name sees.
    for (const QString& name : m_otherNames)
        EXPECT_EQ(contentOf(name), contentOf(file)) << name.toStdString();
    for (const QString& entry : QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(entry.contains(QStringLiteral(".saving-"))) << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsKeeping,
    testing::Values(
        KeepingRow { "PlainPrivateFile", [](SettingsKeeping&) { return true; }, true },
        // The owning group had nothing; the mask that lets the named user read must not let it in.
        KeepingRow { "AclForANamedUser",
                     [](SettingsKeeping& test) {
                         return setAccessControl(test.iniPath(), "u::rw-,u:daemon:r--,g::---,m::r--,o::---");
                     },
                     true },
        KeepingRow { "AclForANamedGroup",
                     [](SettingsKeeping& test) {
                         return setAccessControl(test.iniPath(), "u::rw-,g::r--,g:adm:rw-,m::rw-,o::---");
                     },
                     true },
        KeepingRow { "ExtendedAttributes",
                     [](SettingsKeeping& test) {
                         const QByteArray name = encoded(test.iniPath());
                         return ::setxattr(name.constData(), "user.origin", "dotfiles", 8, 0) == 0
                             && ::setxattr(name.constData(), "user.xdg.comment", "mine", 4, 0) == 0;
                     },
                     true },
        // A new file there would get the folder's ACL; the user's file has none.
        KeepingRow { "FolderWithADefaultAcl",
                     [](SettingsKeeping& test) {
                         return setAccessControl(test.settingsFolder(), "u::rwx,u:daemon:rwx,g::r-x,m::rwx,o::r-x",
                                                 ACL_TYPE_DEFAULT);
                     },
                     true },
        // A new file there would get the folder's group.
        KeepingRow { "SetgidFolderOfAnotherGroup",
                     [](SettingsKeeping& test) {
                         const QByteArray folder = encoded(test.settingsFolder());
                         return ::chown(folder.constData(), test.m_user->uid(), OtherGroup) == 0
                             && ::chmod(folder.constData(), 02775) == 0;
                     },
                     true, true },
        KeepingRow { "LinkToAFileWithAnAcl",
                     [](SettingsKeeping& test) {
                         return setAccessControl(test.iniPath(), "u::rw-,u:daemon:r--,g::---,m::r--,o::---")
                             && test.linkTo(test.pathOf(QStringLiteral("dotfiles/Aphorel.ini")));
                     },
                     true },
        // The user is no member of the file's group, so a new file could not get it.
        KeepingRow { "FileOfAForeignGroup",
                     [](SettingsKeeping& test) {
                         return ::chown(encoded(test.iniPath()).constData(), test.m_user->uid(), OtherGroup) == 0
                             && ::chmod(encoded(test.iniPath()).constData(), 0660) == 0;
                     },
                     false, true },
        // Writable by the user, but another user's: a new file would be the user's.
        KeepingRow { "AnotherUsersFile",
                     [](SettingsKeeping& test) {
                         return ::chown(encoded(test.iniPath()).constData(), OtherUser, OtherGroup) == 0
                             && ::chmod(encoded(test.iniPath()).constData(), 0666) == 0;
                     },
                     false, true },
        KeepingRow { "LinkToAnotherUsersFile",
                     [](SettingsKeeping& test) {
                         const QString place = test.pathOf(QStringLiteral("shared/Aphorel.ini"));
                         return test.linkTo(place) && ::chown(encoded(place).constData(), OtherUser, OtherGroup) == 0
                             && ::chmod(encoded(place).constData(), 0666) == 0;
                     },
                     false, true },
        // Replacing one name would leave the other with the old value.
        KeepingRow { "SecondNameInTheSameFolder",
                     [](SettingsKeeping& test) { return test.addName(test.settingsFolder() + "/Aphorel.ini.orig"); },
                     false },
        KeepingRow {
            "SecondNameElsewhere",
            [](SettingsKeeping& test) { return test.addName(test.pathOf(QStringLiteral("backup/Aphorel.ini"))); },
            false },
        KeepingRow { "LinkToAFileWithTwoNames",
                     [](SettingsKeeping& test) {
                         return test.linkTo(test.pathOf(QStringLiteral("dotfiles/Aphorel.ini")))
                             && test.addName(test.pathOf(QStringLiteral("dotfiles/old.ini")));
                     },
                     false }),
    [](const auto& row) { return std::string(row.param.name); });

// trusted.* attributes are kept where the writer may read them, by the superuser. An ordinary
// user cannot even list that namespace, so a rewrite of theirs cannot keep one.
TEST(SettingsKeepingAsSuperuser, KeepsTrustedAttributes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can see trusted.* attributes";
    QTemporaryDir top;
    const QString path = top.filePath(QStringLiteral("Aphorel/Aphorel.ini"));
    ASSERT_TRUE(writeFile(path, userFile));
    const QByteArray encodedPath = QFile::encodeName(path);
    if (::setxattr(encodedPath.constData(), "trusted.aphorel-test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "no trusted.* attributes on this file system: " << std::strerror(errno);

    IniSettingsStore(top.path())
        .write(Application, QStringLiteral("Info"), QStringLiteral("Random"), QStringLiteral("-1"));
    EXPECT_EQ(contentOf(path), userFileOn);
    char value[16] = {};
    EXPECT_EQ(::getxattr(encodedPath.constData(), "trusted.aphorel-test", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
}

} // namespace aphorel
