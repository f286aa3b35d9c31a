/*
 * Tests the INI store against a fresh temporary folder for each test: reads fall back when the
 * key, the file or its readability is missing, and writes put the text under its section in
 * root/Aphorel/Aphorel.ini. Writes also keep other keys, and throw Failure when the path cannot be
 * written. The helpers read and write raw bytes so that the file can be checked apart from the
 * store.
 */
#include "inisettingsstore.h"

#include "failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace aphorel {

namespace {

// A file that cannot be opened gives an empty string, so a missing file never matches the expected
// text.
QString fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString& path, const QByteArray& text)
{
    // The store's file sits in a per-application subfolder, which must exist before it can be
    // opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A fatal assertion here ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class IniSettingsStoreTest : public testing::Test {
protected:
    // Declared before m_store so that the folder exists when the store is built from its path.
    QTemporaryDir m_root;
    IniSettingsStore m_store { m_root.path() };
};

} // namespace

TEST_F(IniSettingsStoreTest, MissingKeyGivesTheFallback)
{
    EXPECT_EQ(m_store.read("Aphorel", "Info", "Random", "0"), "0");
    EXPECT_FALSE(QFile::exists(m_store.filePath("Aphorel"))) << "reading creates nothing";
}

TEST_F(IniSettingsStoreTest, WritesTheTextUnderItsSectionAndReadsItBack)
{
    m_store.write("Aphorel", "Info", "Random", "-1");
    EXPECT_EQ(m_store.filePath("Aphorel"), m_root.filePath("Aphorel/Aphorel.ini"));
    EXPECT_EQ(fileText(m_store.filePath("Aphorel")), "[Info]\nRandom=-1\n");
    EXPECT_EQ(m_store.read("Aphorel", "Info", "Random", "0"), "-1");

    m_store.write("Aphorel", "Info", "Random", "0");
    EXPECT_EQ(fileText(m_store.filePath("Aphorel")), "[Info]\nRandom=0\n");
    // A second store over the same root proves the value came from the file.
    EXPECT_EQ(IniSettingsStore(m_root.path()).read("Aphorel", "Info", "Random", "x"), "0");
}

TEST_F(IniSettingsStoreTest, ReadsWhatAUserWroteByHand)
{
    writeFile(m_store.filePath("Aphorel"), "[Info]\nRandom=yes, please\nOther=1\n");
    // The unquoted comma splits the value into a list, which is read back joined by a bare comma.
    EXPECT_EQ(m_store.read("Aphorel", "Info", "Random", "0"), "yes,please");
    m_store.write("Aphorel", "Info", "Random", "-1");
    EXPECT_EQ(m_store.read("Aphorel", "Info", "Other", "0"), "1") << "other keys survive a write";
}

TEST_F(IniSettingsStoreTest, UnreadableFileGivesTheFallback)
{
    // A folder where the file should be cannot be read (root can read any plain file).
    QDir().mkpath(m_store.filePath("Aphorel"));
    EXPECT_EQ(m_store.read("Aphorel", "Info", "Random", "0"), "0");
}

TEST_F(IniSettingsStoreTest, UnwritableStoreFailsWithoutCrashing)
{
    QDir().mkpath(m_store.filePath("Aphorel"));
    EXPECT_THROW(m_store.write("Aphorel", "Info", "Random", "-1"), Failure);

    // The root is made a plain file only after the store is built, so no folder can be created
    // below it.
    IniSettingsStore blocked(m_root.filePath("plain-file"));
    writeFile(m_root.filePath("plain-file"), "not a folder");
    try {
        blocked.write("Aphorel", "Info", "Random", "-1");
        FAIL() << "a write below a plain file succeeded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), Failure::FileAccess);
    }
    EXPECT_EQ(blocked.read("Aphorel", "Info", "Random", "0"), "0");
}

} // namespace aphorel
