#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

// How a check run in a child process ended. A child still running at its deadline is killed:
// for a test that means the code under test hung.
struct ChildOutcome {
    enum class Ending { Exited, Hung, Killed };
    Ending ending = Ending::Killed;
    int exitCode = -1; // when it exited
    int signal = 0; // when something else killed it

    bool exitedWith(int code) const { return ending == Ending::Exited && exitCode == code; }
    std::string describe() const;
};

// Runs `check` in a forked child; its exit code is the check's answer. The child must not
// return into the test: it ends with _exit().
ChildOutcome RunInChild(const std::function<int()>& check,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The user file checks run as. The superuser reads and writes past any permission, so a test
// running as root runs its checks as "nobody" (without root's groups); anyone else is an
// ordinary user already.
class OrdinaryUser {
public:
    // Nothing when running as root and no user "nobody" exists: such tests skip.
    static std::optional<OrdinaryUser> find();

    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }
    bool isThisProcess() const;

    ChildOutcome run(const std::function<int()>& check,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Turns this (forked) process into the user for good; false when it cannot.
    bool become() const;

    // Makes the entry the user's own (when we are root; otherwise it is ours and theirs).
    bool handOver(const QString& path) const;
    // The same for a whole tree, links themselves rather than what they lead to.
    bool handOverTree(const QString& root) const;
    // Lets the user pass through the folder (o+x), as into a test's temporary folder.
    static bool letThrough(const QString& folder);

private:
    OrdinaryUser(uid_t uid, gid_t gid)
        : m_uid(uid)
        , m_gid(gid)
    {
    }
    uid_t m_uid;
    gid_t m_gid;
};
