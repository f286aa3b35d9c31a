#include "killedpresses.h"

#include "ordinaryuser.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::optional<QStringList> PressesKilledAtRandom(const QString& top, const OrdinaryUser& user, int rounds,
                                                 std::uint32_t seed, std::chrono::microseconds soonest,
                                                 std::chrono::microseconds latest,
                                                 const std::function<void(const QString& folder)>& press)
{
    std::mt19937 engine(seed);
    const auto spread = static_cast<std::uint32_t>((latest - soonest).count()) + 1;
    QStringList pressed;
    for (int round = 0; round < rounds; ++round) {
        const QString roundFolder = top + QStringLiteral("/kills-%1").arg(round);
        const pid_t child = ::fork();
        if (child == -1)
            return std::nullopt;
        if (child == 0) {
            // The user makes the folders, so that they are the user's on any file system.
            if (!user.become() || ::mkdir(QFile::encodeName(roundFolder).constData(), 0755) != 0)
                ::_exit(1);
            for (int count = 0;; ++count) {
                const QString folder = roundFolder + QStringLiteral("/%1").arg(count);
                if (::mkdir(QFile::encodeName(folder).constData(), 0755) != 0)
                    ::_exit(2);
                press(folder);
            }
        }
        std::this_thread::sleep_for(soonest + std::chrono::microseconds(engine() % spread));
        ::kill(child, SIGKILL);
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
            return std::nullopt;
        for (const QString& folder : QDir(roundFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            pressed.append(roundFolder + QLatin1Char('/') + folder);
    }
    return pressed;
}
