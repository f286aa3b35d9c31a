// The single-copy guard against a private X server: one copy per user and display, whatever
// name reaches the display, freed when its holder dies however it dies, and one winner when
// copies start together. Copies are child processes, as real starts are.
#include "ordinaryuser.h"
#include "x11selectioninstanceguard.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString Program = QStringLiteral("aphorel");

// Takes a selection of that name on the display through a connection kept open until the
// process ends, as any client may.
bool TakeSelection(const QByteArray& displayName, const QByteArray& selectionName)
{
    xcb_connection_t* connection = xcb_connect(displayName.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return false;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(selectionName.size()), selectionName.constData()),
        nullptr);
    if (atom == nullptr)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    const xcb_window_t window = xcb_generate_id(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool taken = owner != nullptr && owner->owner == window;
    std::free(owner);
    return taken;
}

// What a copy that asks answers as its exit code.
enum Answer { Runs = 10, AnotherRuns, CannotAsk };

class SelectionGuard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_session.isRunning()); }
    QByteArray display() const { return m_session.display().toLatin1(); }

    // Asks in a child process, as a second start does.
    int askInAChild(const QByteArray& displayName, const QString& program = Program) const
    {
        const ChildOutcome asked = RunInChild([&] {
            return X11SelectionInstanceGuard(program, displayName).isAnotherCopyRunning() ? AnotherRuns : Runs;
        });
        return asked.ending == ChildOutcome::Ending::Exited ? asked.exitCode : CannotAsk;
    }

    // A copy that keeps running in a child process until killed; its pid, or -1.
    pid_t startHolder(const std::function<bool()>& becomeUser = [] { return true; })
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return -1;
        const QByteArray name = display();
        const pid_t child = ::fork();
        if (child == 0) {
            const bool asked = becomeUser();
            X11SelectionInstanceGuard guard(Program, name);
            const char answer = asked && !guard.isAnotherCopyRunning() && guard.isHolding() ? 'y' : 'n';
            [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 'n';
        const bool holding = child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
        if (child > 0)
            m_children.push_back(child);
        return holding ? child : -1;
    }
    void TearDown() override
    {
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

    XSession m_session;
    std::vector<pid_t> m_children;
};

} // namespace

// ":7", "unix:7", ":7.0" and "unix:7.0" all reach the same server, so the copy that runs there
// counts however the second start names the display.
TEST_F(SelectionGuard, TheDisplayCountsHoweverItIsNamed)
{
    ASSERT_GT(startHolder(), 0);
    const QByteArray number = display().mid(1);
    for (const QByteArray& name : { ":" + number, "unix:" + number, ":" + number + ".0", "unix:" + number + ".0" })
        EXPECT_EQ(askInAChild(name), AnotherRuns) << name.toStdString();
    EXPECT_EQ(askInAChild(display(), QStringLiteral("otherprogram")), Runs) << "another program is not a copy";
}

// A copy killed (or crashed) holds nothing: its connection goes with it.
TEST_F(SelectionGuard, AKilledCopyHoldsNothing)
{
    const pid_t holder = startHolder();
    ASSERT_GT(holder, 0);
    ASSERT_EQ(askInAChild(display()), AnotherRuns);
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    m_children.clear();
    // The server notices the closed connection when it next reads from it.
    EXPECT_TRUE(waitUntil([&] { return askInAChild(display()) == Runs; }, 10s));
}

// Copies started at the same moment: exactly one runs.
TEST_F(SelectionGuard, OfCopiesStartedTogetherOneRuns)
{
    constexpr int Copies = 8;
    int start[2];
    int answers[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(answers), 0);
    const QByteArray name = display();
    for (int copy = 0; copy < Copies; ++copy) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            char go = 0;
            if (::read(start[0], &go, 1) != 1)
                ::_exit(1);
            X11SelectionInstanceGuard guard(Program, name);
            const char answer = guard.isAnotherCopyRunning() ? 'n' : 'y';
            [[maybe_unused]] const auto written = ::write(answers[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        m_children.push_back(child);
    }
    const std::string go(Copies, 'g');
    ASSERT_EQ(::write(start[1], go.data(), go.size()), Copies);
    std::string answered;
    while (answered.size() < Copies) {
        char answer = 0;
        ASSERT_EQ(::read(answers[0], &answer, 1), 1);
        answered += answer;
    }
    for (int end : { start[0], start[1], answers[0], answers[1] })
        ::close(end);
    EXPECT_EQ(std::count(answered.begin(), answered.end(), 'y'), 1) << answered;
}

// Another user on the same display runs a copy of their own.
TEST_F(SelectionGuard, AnotherUsersCopyIsNotThisUsers)
{
    const auto user = OrdinaryUser::find();
    if (!user || user->isThisProcess())
        GTEST_SKIP() << "only the superuser can start a copy as another user";
    ASSERT_GT(startHolder([&] { return user->become(); }), 0);
    EXPECT_EQ(askInAChild(display()), Runs);
}

// Another user's client that took this user's name on a shared display is no copy of this
// user's: it kept every start from running, each ending silently as if a copy ran.
TEST_F(SelectionGuard, AnotherUsersClientHoldingTheNameKeepsNobodyOut)
{
    const auto user = OrdinaryUser::find();
    if (!user || user->isThisProcess())
        GTEST_SKIP() << "only the superuser can connect as another user";
    const QByteArray thisUsersName = "_APHOREL_RUNNING_U" + QByteArray::number(::geteuid());
    const QByteArray name = display();
    ASSERT_GT(startHolder([&] { return user->become() && TakeSelection(name, thisUsersName); }), 0);
    EXPECT_EQ(askInAChild(display()), Runs);
}

// Without an X server the guard sees no copy and holds nothing: the other guards decide.
TEST_F(SelectionGuard, WithoutAnXServerItSeesNoCopy)
{
    X11SelectionInstanceGuard guard(Program, "unix:65000");
    EXPECT_FALSE(guard.isAnotherCopyRunning());
    EXPECT_FALSE(guard.isHolding());
}

} // namespace aphorel
