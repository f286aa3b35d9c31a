// Writers at work at the same time, each on a key of its own, as the ordinary user: the store
// never waits for the writers' lock, it answers Busy, so each writer here tries again until its
// write goes through. No writer's change may be lost to another's, and the file stays whole.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "ordinaryuser.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace aphorel {

TEST(ConcurrentWriters, NoWritersChangeIsLost)
{
    constexpr int Writers = 4;
    constexpr int Changes = 60;
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    ASSERT_TRUE(OrdinaryUser::letThrough(top.path()));
    const QString root = top.filePath(QStringLiteral("config"));
    const QString iniPath = root + QStringLiteral("/Aphorel/Aphorel.ini");
    ASSERT_TRUE(writeFile(iniPath, "; mine\n[Info]\nRandom=-1\n"));
    ASSERT_TRUE(user->handOverTree(top.path()));

    std::vector<pid_t> writers;
    for (int writer = 0; writer < Writers; ++writer) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!user->become())
                ::_exit(1);
            IniSettingsStore store(root);
            const QString key = QStringLiteral("Writer%1").arg(writer);
            for (int change = 1; change <= Changes; ++change) {
                try {
                    while (store.write(QStringLiteral("Aphorel"), QStringLiteral("Info"), key, QString::number(change))
                           == SettingsStore::WriteOutcome::Busy)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                } catch (const Failure&) {
                    ::_exit(2);
                }
            }
            ::_exit(0);
        }
        writers.push_back(child);
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }

    const IniSettingsStore store(root);
    for (int writer = 0; writer < Writers; ++writer) {
        EXPECT_EQ(store
                      .read(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Writer%1").arg(writer),
                            QStringLiteral("lost"))
                      .toStdString(),
                  std::to_string(Changes));
    }
    EXPECT_EQ(
        store.read(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"), QStringLiteral("lost")),
        QStringLiteral("-1"));
    EXPECT_TRUE(contentOf(iniPath).startsWith("; mine\n[Info]\n"));
}

} // namespace aphorel
