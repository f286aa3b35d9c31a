// The signals a desktop, a terminal or a service manager ends programs with: each ends the event
// loop the way Close does, so that what the viewer does at its end is done, and only while the
// handler's owner lives. Each case runs in a child process of its own, since a signal that is
// not caught ends the whole process.
#include "endingsignals.h"

#include "ordinaryuser.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace aphorel {

namespace {

constexpr int Ended = 17;

struct SignalRow {
    const char* name;
    int number;
};

void PrintTo(const SignalRow& row, std::ostream* out)
{
    *out << row.name;
}

class EndingSignal : public testing::TestWithParam<SignalRow> { };

} // namespace

TEST_P(EndingSignal, EndsTheEventLoopAsCloseDoes)
{
    const int number = GetParam().number;
    const ChildOutcome outcome = RunInChild([number] {
        int argc = 1;
        char name[] = "endingsignals_test";
        char* argv[] = { name, nullptr };
        QCoreApplication application(argc, argv);
        const EndingSignals endings([] { QCoreApplication::exit(Ended); });
        // From the loop, as a desktop logging out sends it; another timer would end it otherwise.
        QTimer::singleShot(0, [number] { ::raise(number); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
        const int code = QCoreApplication::exec();
        return code == Ended && endings.hasArrived() ? 0 : 2;
    });
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome.describe();
}

// Once the object goes, the signal does what it does to any program.
TEST_P(EndingSignal, EndsTheProgramOnceTheObjectIsGone)
{
    const int number = GetParam().number;
    const ChildOutcome outcome = RunInChild([number] {
        int argc = 1;
        char name[] = "endingsignals_test";
        char* argv[] = { name, nullptr };
        QCoreApplication application(argc, argv);
        {
            const EndingSignals endings([] { QCoreApplication::exit(Ended); });
        }
        ::raise(number);
        return 0;
    });
    EXPECT_EQ(outcome.ending, ChildOutcome::Ending::Killed) << outcome.describe();
    EXPECT_EQ(outcome.signal, number);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Values(SignalRow { "Sigterm", SIGTERM }, SignalRow { "Sighup", SIGHUP },
                                         SignalRow { "Sigint", SIGINT }),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace aphorel
