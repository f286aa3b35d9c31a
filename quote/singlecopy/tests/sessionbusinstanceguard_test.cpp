// One copy per session bus, on a bus of the test's own (dbus-run-session): the copy that runs
// owns the desktop id's name, a second start sees it and hands it the launcher's token, and a
// copy that ended frees the name.
#include "applicationadaptor.h"
#include "sessionbusinstanceguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace aphorel {

namespace {

const QString DesktopId = QStringLiteral("com.example.kestrova.Aphorel");

class SessionBusGuard : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "sessionbusinstanceguard_test";
        static char* argv[] = { name, nullptr };
        static QCoreApplication application(argc, argv);
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs a session bus of its own (run through dbus-run-session)";
    }
};

} // namespace

TEST_F(SessionBusGuard, TheSecondStartSeesTheFirstAndHandsItTheLaunchersToken)
{
    SessionBusInstanceGuard first(DesktopId);
    ASSERT_FALSE(first.isAnotherCopyRunning());
    EXPECT_TRUE(first.isHolding());
    std::optional<ActivationRequest> received;
    first.setActivationHandler([&](const ActivationRequest& request) { received = request; });

    SessionBusInstanceGuard second(DesktopId);
    ASSERT_TRUE(second.isAnotherCopyRunning());
    EXPECT_FALSE(second.isHolding());
    qputenv("XDG_ACTIVATION_TOKEN", "token-of-the-launcher");
    qputenv("DESKTOP_STARTUP_ID", "launcher-1_TIME42");
    // The running copy answers from its event loop, here the test's own.
    std::thread secondStart([&] { second.bringToFront({}); });
    const QDeadlineTimer deadline(30000);
    while (!received && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    secondStart.join();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");

    ASSERT_TRUE(received.has_value()) << "the running copy was not asked";
    EXPECT_EQ(received->activationToken, "token-of-the-launcher");
    EXPECT_EQ(received->startupId, "launcher-1_TIME42");
}

TEST_F(SessionBusGuard, ACopyThatEndedLeavesTheNameFree)
{
    {
        SessionBusInstanceGuard first(DesktopId);
        ASSERT_FALSE(first.isAnotherCopyRunning());
    }
    SessionBusInstanceGuard next(DesktopId);
    EXPECT_FALSE(next.isAnotherCopyRunning());
    EXPECT_TRUE(next.isHolding());
}

// Without a bus the guard cannot tell: it sees no copy, and starts no bus of its own (the bus
// library would start one for the X display).
TEST_F(SessionBusGuard, WithoutABusItSeesNoCopy)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir emptyRuntime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(emptyRuntime.path()));
    qputenv("DISPLAY", ":65000");
    EXPECT_FALSE(SessionBusInstanceGuard::sessionBusAddress().has_value());
    SessionBusInstanceGuard guard(DesktopId);
    EXPECT_FALSE(guard.isAnotherCopyRunning());
    EXPECT_FALSE(guard.isHolding());
    qunsetenv("DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(SessionBusObjectPath, ComesFromTheDesktopId)
{
    EXPECT_EQ(SessionBusInstanceGuard::objectPathFor(DesktopId), QStringLiteral("/com/example/kestrova/Aphorel"));
    EXPECT_EQ(SessionBusInstanceGuard::objectPathFor(QStringLiteral("org.example.my-app")),
              QStringLiteral("/org/example/my_app"));
}

} // namespace aphorel
